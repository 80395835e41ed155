/*
 * Looks up tool prefabs and icons in tables held by the component, and clones a tool at a given
 * pose. Each lookup goes through FindLast, and a miss logs a warning instead of stopping the game.
 * What a miss returns differs: step icons fall back to the table's first record, while tools and
 * shoe icons give null.
 */
#include "repair/gameplay_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

using GM = gameplayManager;

void GM::ShoeIconLinks::Reflect(eng::TypeBuilder<ShoeIconLinks>& t) {
    t.Field("shoeType", &ShoeIconLinks::shoeType).Field("icon", &ShoeIconLinks::icon);
}
void GM::SneakerShoewIconsLinks::Reflect(eng::TypeBuilder<SneakerShoewIconsLinks>& t) {
    t.Field("mechanics", &SneakerShoewIconsLinks::mechanics).Field("icon", &SneakerShoewIconsLinks::icon);
}
void GM::MaleOldShoeNewIconsLinks::Reflect(eng::TypeBuilder<MaleOldShoeNewIconsLinks>& t) {
    t.Field("mechanics", &MaleOldShoeNewIconsLinks::mechanics).Field("icon", &MaleOldShoeNewIconsLinks::icon);
}
void GM::GameToolsLinks::Reflect(eng::TypeBuilder<GameToolsLinks>& t) {
    t.Field("tool", &GameToolsLinks::tool).Field("prefab", &GameToolsLinks::prefab);
}

void GM::Reflect(eng::TypeBuilder<gameplayManager>& t) {
    t.Field("shoesIcons", &GM::shoesIcons)
        .Field("SneakersShoeIcon", &GM::SneakersShoeIcon)
        .Field("MaleShoeOldIcon", &GM::MaleShoeOldIcon)
        .Field("gameToolsPrefabs", &GM::gameToolsPrefabs);
}
ENG_REGISTER(gameplayManager)

namespace {
// Stands for "no match" among real indices, so a table must not grow past 1000 records.
constexpr size_t kNotFound = 1000;

// Scans the whole table; when a key stands more than once, the last record wins.
template <class Record, class Key, class KeyOf>
size_t FindLast(const std::vector<Record>& table, Key key, KeyOf keyOf) {
    size_t found = kNotFound;
    for (size_t i = 0; i < table.size(); ++i)
        if (keyOf(table[i]) == key) found = i;
    return found;
}

// Serves both step tables, whose records share the member names mechanics and icon. The result can
// still be null, when the table is empty or the chosen record has no picture.
template <class Table, class Key>
GM::Picture StepIcon(const Table& table, Key mech) {
    const size_t i = FindLast(table, mech, [](const auto& r) { return r.mechanics; });
    if (i != kNotFound) return table[i].icon;
    eng::LogWarning("No Such Icon");
    return table.empty() ? nullptr : table.front().icon;
}
}  // namespace

eng::GameObject* GM::GenerateToolObject(GameTools tool, const eng::Vec3& position, const eng::Vec3& euler) const {
    const size_t i = FindLast(gameToolsPrefabs, tool, [](const GameToolsLinks& r) { return r.tool; });
    // The index test must stay first, as the later tests use it to read the table. A record
    // without a prefab or root counts as a missing tool.
    if (i == kNotFound || !gameToolsPrefabs[i].prefab || !gameToolsPrefabs[i].prefab->Root()) {
        eng::LogWarning("No Tools");
        return nullptr;
    }
    eng::GameObject* clone = eng::Instantiate(*gameToolsPrefabs[i].prefab->Root());
    clone->transform().SetPosition(position);
    clone->transform().SetEulerAngles(euler);
    return clone;
}

// The enum type picks the table, because equal numbers mean different steps: 2 is nailsOut here
// and soleDirtCleaning for sneakers.
GM::Picture GM::GenerateMechanicsIconSprite(MaleShoeOld mech) const { return StepIcon(MaleShoeOldIcon, mech); }
GM::Picture GM::GenerateMechanicsIconSprite(SneakersMechanics mech) const { return StepIcon(SneakersShoeIcon, mech); }

GM::Picture GM::GenerateShoeIconSprite(ROType type) const {
    const size_t i = FindLast(shoesIcons, type, [](const ShoeIconLinks& r) { return r.shoeType; });
    if (i != kNotFound) return shoesIcons[i].icon;
    eng::LogWarning("No Icon");
    return nullptr;
}
