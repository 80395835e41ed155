// The files the game ships, walked as they are: every resource and scene loads (so every
// reference in them resolves), every button calls a method its target has, and every level's
// steps have a slot in its shoe with an anchor in the game scene, and the days offer every step.
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/location.h"
#include "platform/ui/widgets.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"
#include "support/engine_fixture.h"

namespace shipped_assets_test {

namespace fs = std::filesystem;

// Runs the engine fixture on the source asset folder and gives the tests two listings of it: each
// JSON resource with its type, and the prefabs among them.
class ShippedAssets : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base class has done its own setup, so that this root is the one in force
        // when the test body runs.
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    }
    // Resource paths of every JSON file under Resources/, with the kind its "type" names.
    static std::vector<std::pair<std::string, const eng::TypeInfo*>> Resources() {
        std::vector<std::pair<std::string, const eng::TypeInfo*>> out;
        const fs::path root = fs::path(COBBLER_SOURCE_ASSETS) / "Resources";
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".json") continue;
            // Turns a file into the key the loader takes: relative to Resources, without
            // extension, with forward slashes. Resources/SO/Levels/Progression.json becomes
            // SO/Levels/Progression.
            const std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
            const auto text = eng::files::ReadAll(entry.path().string());
            // Parsing without exceptions turns unreadable or malformed text into a value that is
            // not an object. Such a file stays in the list with a null type, so the loading test
            // reports it instead of missing it.
            const eng::Json doc = eng::Json::parse(text.value_or(""), nullptr, false);
            const bool typed = doc.is_object() && doc.contains("type") && doc["type"].is_string();
            out.emplace_back(path, typed ? eng::TypeRegistry::Find(doc["type"].get<std::string>()) : nullptr);
        }
        return out;
    }
    static std::vector<std::shared_ptr<eng::Prefab>> Templates() {
        std::vector<std::shared_ptr<eng::Prefab>> out;
        // A type is compared by the address of its TypeInfo, so the null entries drop out here
        // too.
        for (const auto& [path, type] : Resources())
            if (type == &eng::Prefab::StaticType()) out.push_back(eng::LoadPrefab(path));
        return out;
    }
};

TEST_F(ShippedAssets, EveryResourceAndSceneLoads) {
    // Failures are gathered and checked once at the end, so one run names every broken file and
    // not just the first.
    std::vector<std::string> failures;
    for (const auto& [path, type] : Resources()) {
        if (!type) {
            failures.push_back(path + ": no known \"type\"");
            continue;
        }
        try {
            eng::assets::LoadOrThrow(*type, path);
        } catch (const eng::LoadError& e) {
            failures.push_back(e.what());
        }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(COBBLER_SOURCE_ASSETS) / "Scenes")) {
        try {
            eng::Engine::Get().LoadSceneNow(entry.path().stem().string());
            // Running one frame lets the components' first-frame calls happen as well, so a scene
            // has to start and not merely parse.
            Frames(1);
        } catch (const eng::LoadError& e) {
            failures.push_back(e.what());
        }
    }
    EXPECT_THAT(failures, testing::IsEmpty());
}

TEST_F(ShippedAssets, EveryButtonCallsAMethodItsTargetHas) {
    eng::Engine::Get().LoadSceneNow("Game");
    std::vector<eng::Button*> buttons = eng::CurrentScene().FindComponents<eng::Button>();
    // Buttons inside prefabs are not in the scene yet, so they are collected from each prefab's
    // root.
    for (const auto& prefab : Templates())
        for (eng::Button* b : prefab->Root()->GetComponentsInChildren<eng::Button>(true)) buttons.push_back(b);
    // Guards against an empty pass: with no buttons found, the loop below would check nothing.
    ASSERT_FALSE(buttons.empty());
    for (const eng::Button* b : buttons) {
        // A button wired to nothing is a failure too, not just one wired to a missing method.
        EXPECT_FALSE(b->onClick.Empty()) << b->gameObject().Name();
        for (const eng::WiredCall& call : b->onClick.calls) {
            ASSERT_TRUE(call.target) << b->gameObject().Name();
            EXPECT_TRUE(call.target->HasMethod(call.method)) << b->gameObject().Name() << " -> " << call.method;
        }
    }
}

// The step of value v sits at myAllMechanics[v - 2]; its anchors are the game scene's.
TEST_F(ShippedAssets, EveryLevelsStepsHaveASlotInItsShoeWithAnAnchor) {
    // The scene has to be loaded first: the next line reads the game manager instance and its
    // location from it.
    eng::Engine::Get().LoadSceneNow("Game");
    const myLocation& location = *gameManager::Instance->_myLocation;
    const auto levels = eng::LoadAll<levelSO>("SO");
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        SCOPED_TRACE(level->ResourcePath());
        ASSERT_TRUE(level->shoePrefab);
        const RepairObject* shoe = level->shoePrefab->Root()->GetComponent<RepairObject>();
        ASSERT_TRUE(shoe);
        std::vector<int> values;
        // Only the sequence that belongs to the shoe's type is read. For another type the list
        // stays empty and the level has no steps to check.
        if (shoe->myType == gameplayManager::ROType::sneakers)
            for (auto v : level->sneakerMechanicsSequence) values.push_back(static_cast<int>(v));
        else if (shoe->myType == gameplayManager::ROType::maleShoesOld)
            for (auto v : level->MSOMechanicsSequence) values.push_back(static_cast<int>(v));
        for (int value : values) {
            const int slot = MechanicsIndex(value);
            // Values 0 and 1 give a negative slot. Value 5 gives slot 3, so the shoe needs at
            // least four entries.
            ASSERT_GE(slot, 0) << "wait and finish are not steps";
            ASSERT_LT(slot, static_cast<int>(shoe->myAllMechanics.size())) << value;
            const Mechanics* step = shoe->myAllMechanics[static_cast<size_t>(slot)].Get();
            ASSERT_TRUE(step) << "no step in slot " << slot;
            // The cast to an unsigned type turns a negative anchor into a huge number, so the
            // single upper bound checks below reject it as well.
            const auto anchor = static_cast<size_t>(step->placeArrNumb);
            EXPECT_TRUE(anchor < location.repairPlace.size() && anchor < location.objectPlace.size() &&
                        anchor < location.cameraPlace.size())
                << step->gameObject().Name() << " anchor " << anchor;
            EXPECT_TRUE(step->cameraMechanicsRef) << step->gameObject().Name();
        }
    }
}

// The days a player goes through offer every step of every shoe they bring, to both customers.
TEST_F(ShippedAssets, TheProgressionPlaysEveryStepOfItsShoesToBothCustomersInDaysOfTwoToFiveSteps) {
    const auto progression = eng::Load<levelProgressionSO>("SO/Levels/Progression");
    ASSERT_TRUE(progression);
    // Steps are collected by type name, so the same kind of step in two shoes counts once and
    // playing it in either is enough.
    std::set<std::string> offered, played;
    std::set<gameplayManager::CharacterType> customers;
    for (const auto& level : progression->allLevels) {
        SCOPED_TRACE(level->ResourcePath());
        const RepairObject& shoe = *level->shoePrefab->Root()->GetComponent<RepairObject>();
        for (const auto& step : shoe.myAllMechanics) offered.insert(step->Type().name);
        std::vector<int> values;
        // Both sequences are joined whatever the shoe's type, so the limits of two and five apply
        // to their total.
        for (auto v : level->sneakerMechanicsSequence) values.push_back(static_cast<int>(v));
        for (auto v : level->MSOMechanicsSequence) values.push_back(static_cast<int>(v));
        EXPECT_GE(values.size(), 2u);
        EXPECT_LE(values.size(), 5u);
        // A value without a slot makes at() throw, which fails the test. A negative index becomes
        // huge in the cast and ends the same way.
        for (int v : values) played.insert(shoe.myAllMechanics.at(static_cast<size_t>(MechanicsIndex(v)))->Type().name);
        customers.insert(level->characterType);
    }
    // Played steps are taken from the same shoes as the offered ones, so any difference is a step
    // that no day uses.
    EXPECT_EQ(played, offered);
    EXPECT_EQ(customers.size(), 2u);
}

}  // namespace shipped_assets_test
