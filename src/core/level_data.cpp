/*
 * Describes the level, level order and colour preset assets to the loader and rejects bad ones as
 * they load, so that play can rely on them. A level is checked against its shoe prefab: first that
 * its sequences hold only real steps, then that the shoe has the runner and the mechanics for
 * them. Checks report through ctx.Fail and count on it not returning, since the code after a
 * failure uses the very thing that was tested.
 */
#include "core/level_data.h"

#include "repair/mechanics.h"
#include "repair/repair_object.h"

namespace {
using GM = gameplayManager;

constexpr size_t kPresetColors = 3;  // the customer's slots a preset colours

template <class Step>
std::string StepName(Step step) {
    // A value without a name is shown as its number, so an unknown 42 still gives a readable
    // message.
    const char* name = eng::EnumTraits<Step>::Names()->Name(static_cast<int>(step));
    return name ? name : std::to_string(static_cast<int>(step));
}

// wait and finish are states of a shoe, never steps of a level.
template <class Step>
void CheckAreSteps(const std::vector<Step>& sequence, const char* field, eng::LoadContext& ctx) {
    for (size_t i = 0; i < sequence.size(); ++i) {
        // MechanicsIndex gives a negative number for a value that is no step.
        if (MechanicsIndex(sequence[i]) >= 0) continue;
        // The scopes nest, so the error names the list and then the position in it, such as entry
        // 2 of sneakerMechanicsSequence.
        eng::FieldScope list(ctx, field);
        eng::FieldScope item(ctx, i);
        ctx.Fail("\"" + StepName(sequence[i]) + "\" is not a step");
    }
}

// Every listed step has its slot in the shoe's myAllMechanics, so the shoe can run it.
template <class Step>
void CheckHaveSlots(const std::vector<Step>& sequence, const char* field, const RepairObject& shoe,
                    const std::string& shoePath, eng::LoadContext& ctx) {
    for (size_t i = 0; i < sequence.size(); ++i) {
        // Relies on CheckAreSteps having run on the same list: a negative index would turn into a
        // huge slot number here and be reported as past the list.
        const size_t slot = static_cast<size_t>(MechanicsIndex(sequence[i]));
        // Two cases fail: with four entries, slot 4 is past the list, while a null entry in slot 3
        // is empty.
        if (slot < shoe.myAllMechanics.size() && shoe.myAllMechanics[slot]) continue;
        eng::FieldScope list(ctx, field);
        eng::FieldScope item(ctx, i);
        ctx.Fail("\"" + StepName(sequence[i]) + "\" has no step in " + shoePath + " (its myAllMechanics[" +
                 std::to_string(slot) + "] " + (slot < shoe.myAllMechanics.size() ? "is empty)" : "is past the list)"));
    }
}

// Both sequences must hold real steps whatever the shoe, but only the one its kind will run is
// matched against its mechanics. The prefab is used without a null test because shoePrefab is
// marked Required in levelSO::Reflect.
void CheckLevel(const levelSO& level, eng::LoadContext& ctx) {
    CheckAreSteps(level.sneakerMechanicsSequence, "sneakerMechanicsSequence", ctx);
    CheckAreSteps(level.MSOMechanicsSequence, "MSOMechanicsSequence", ctx);
    const std::string& shoePath = level.shoePrefab->ResourcePath();
    const eng::GameObject* root = level.shoePrefab->Root();
    // A prefab without a root ends as a null shoe too, so one test covers both, and past it root
    // is known to exist.
    const RepairObject* shoe = root ? root->GetComponent<RepairObject>() : nullptr;
    auto failShoe = [&](const std::string& message) {
        eng::FieldScope scope(ctx, "shoePrefab");
        ctx.Fail(message);
    };
    if (!shoe) failShoe("the root of " + shoePath + " has no RepairObject");
    // The loader hands the list to the runner of the shoe's own kind: that runner must be there.
    if (shoe->myType == GM::ROType::sneakers) {
        if (!root->GetComponent<SneakerShoeRO>()) failShoe(shoePath + " is a sneaker without a SneakerShoeRO");
        CheckHaveSlots(level.sneakerMechanicsSequence, "sneakerMechanicsSequence", *shoe, shoePath, ctx);
    } else if (shoe->myType == GM::ROType::maleShoesOld) {
        if (!root->GetComponent<maleShoeOldRO>()) failShoe(shoePath + " is an old shoe without a maleShoeOldRO");
        CheckHaveSlots(level.MSOMechanicsSequence, "MSOMechanicsSequence", *shoe, shoePath, ctx);
    }
}
}  // namespace

void colorPresetSO::Reflect(eng::TypeBuilder<colorPresetSO>& t) {
    t.Field("characterType", &colorPresetSO::characterType)
        .Field("characterColors", &colorPresetSO::characterColors)
        .Check([](const colorPresetSO& preset, eng::LoadContext& ctx) {
            // Character::SetColors ignores a list shorter than three, so a short preset would
            // silently leave the customer unpainted. Longer lists pass, and their extra colours go
            // unused.
            if (preset.characterColors.size() >= kPresetColors) return;
            eng::FieldScope scope(ctx, "characterColors");
            ctx.Fail("a preset needs at least " + std::to_string(kPresetColors) + " colours");
        });
}
ENG_REGISTER(colorPresetSO)

void levelSO::Reflect(eng::TypeBuilder<levelSO>& t) {
    t.Field("moneyAward", &levelSO::moneyAward)
        .Field("objectType", &levelSO::objectType)
        .Field("characterType", &levelSO::characterType)
        .Field("randomCharacterColor", &levelSO::randomCharacterColor)
        .Field("loadColorPreset", &levelSO::loadColorPreset)
        .Field("shoePrefab", &levelSO::shoePrefab)
        .Required()
        .Field("sneakerMechanicsSequence", &levelSO::sneakerMechanicsSequence)
        .Field("MSOMechanicsSequence", &levelSO::MSOMechanicsSequence)
        .Check(CheckLevel);
}
ENG_REGISTER(levelSO)

void levelProgressionSO::Reflect(eng::TypeBuilder<levelProgressionSO>& t) {
    t.Field("allLevels", &levelProgressionSO::allLevels).Required();
}
ENG_REGISTER(levelProgressionSO)
