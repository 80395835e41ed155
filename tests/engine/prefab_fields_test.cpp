// A copy of a template has its components' fields set by the file that holds the copy, so a
// reference can name an object beside the copy that the template itself cannot see.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "test_components.h"

namespace prefab_fields_test {

using enginetest::Recorder;

class PrefabFields : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteAsset("Resources/Prefab/Slot.json", R"({"type": "Prefab", "root": {"name": "Slot",
            "components": [{"type": "Recorder", "label": "slot", "target": "./Inner"}],
            "children": [{"name": "Inner"}]}})");
    }
    static std::string Scene(const std::string& slot) {
        return R"({"type": "Scene", "objects": [{"name": "Shoe", "children": [{"name": "Upper"}, {"name": "Toe"}, )" + slot +
               "]}]}";
    }
};

TEST_F(PrefabFields, AreSetOnTheCopyAndResolvedInTheHoldingFile) {
    WriteAsset("Scenes/Shop.json",
               Scene(R"({"prefab": "Prefab/Slot", "name": "Set", "fields": {"Recorder": {"others": ["Shoe/Upper", "Shoe/Toe"], "hits": 3}}},
                        {"prefab": "Prefab/Slot", "name": "Plain"})"));
    eng::Engine::Get().LoadSceneNow("Shop");
    const eng::Scene& scene = eng::CurrentScene();
    const Recorder* set = scene.Find("Shoe/Set")->GetComponent<Recorder>();
    ASSERT_EQ(set->others.size(), 2u);
    EXPECT_EQ(set->others[0].Get(), scene.Find("Shoe/Upper"));
    EXPECT_EQ(set->others[1].Get(), scene.Find("Shoe/Toe"));
    EXPECT_EQ(set->hits, 3);
    // What the file does not set stays as the template has it, pointing into this copy.
    EXPECT_EQ(set->target.Get(), scene.Find("Shoe/Set/Inner"));
    // The template and its other copies are not touched.
    const Recorder* plain = scene.Find("Shoe/Plain")->GetComponent<Recorder>();
    EXPECT_TRUE(plain->others.empty());
    EXPECT_EQ(plain->hits, 0);
}

TEST_F(PrefabFields, MistakesNameTheFileAndTheField) {
    const struct {
        const char* what;
        std::string slot;
        std::string field;
    } cases[] = {
        {"not a copy", R"({"name": "Own", "fields": {"Recorder": {"hits": 1}}})",
         "children[2].fields: only a copy of a template has fields to set"},
        {"no such component", R"({"prefab": "Prefab/Slot", "fields": {"Camera": {"fieldOfView": 50}}})",
         "children[2].fields.Camera: the copy's root has no Camera"},
        {"unknown field", R"({"prefab": "Prefab/Slot", "fields": {"Recorder": {"hitz": 1}}})",
         "children[2].fields.Recorder.hitz: unknown field of Recorder"},
        {"missing object", R"({"prefab": "Prefab/Slot", "fields": {"Recorder": {"target": "Shoe/Heel"}}})",
         "children[2].fields.Recorder.target: no object \"Shoe/Heel\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAsset("Scenes/Broken.json", Scene(c.slot));
        try {
            eng::Engine::Get().LoadSceneNow("Broken");
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace prefab_fields_test
