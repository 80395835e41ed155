/*
 * Writes small JSON assets to disk through the fixture, loads them with the engine and checks what
 * comes out: the error text of a broken scene, the state after a reload, the order of a folder
 * load and the paths that are refused. The scene tests share the engine singleton, so they look at
 * its current scene after a load. The record test at the end needs no engine and works on strings
 * alone.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "platform/render/camera.h"
#include "test_components.h"

namespace loading_test {

class Loading : public testing_support::EngineTest {};

// Pastes the text in as it is, so the argument must be a whole JSON list with its brackets: "[]"
// gives {"type": "Scene", "objects": []}.
std::string SceneWith(const std::string& objects) { return R"({"type": "Scene", "objects": )" + objects + "}"; }

// A broken file stops loading with an error that names the file and the field.
TEST_F(Loading, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::string text;
        std::string field;  // expected in the message after the file name
    };
    // Indexes in the expected paths count from 0. The component's type follows its index in
    // brackets once it is known, so the row with type "Nope" has no such part. The missing asset
    // row stops after "prefab: " and leaves the wording of the reason open.
    const Case cases[] = {
        {"not JSON", "{\"type\": \"Scene\", ", "not valid JSON"},
        {"unknown top member", R"({"type": "Scene", "objects": [], "extra": 1})", "extra: unknown member of a scene"},
        {"unknown component", SceneWith(R"([{"name": "a", "components": [{"type": "Nope"}]}])"),
         "objects[0].components[0].type: unknown component type \"Nope\""},
        {"unknown field", SceneWith(R"([{"name": "a", "components": [{"type": "Camera", "fov": 50}]}])"),
         "objects[0].components[0](Camera).fov: unknown field of Camera"},
        {"wrong value type", SceneWith(R"([{"name": "a", "components": [{"type": "Camera", "fieldOfView": "wide"}]}])"),
         "objects[0].components[0](Camera).fieldOfView: expected a number"},
        {"short vector", SceneWith(R"([{"name": "a", "position": [1, 2]}])"), "objects[0].position: expected a list of 3 numbers"},
        {"unknown object member", SceneWith(R"([{"name": "a", "colour": 1}])"), "objects[0].colour: unknown member of an object"},
        {"missing reference", SceneWith(R"([{"name": "a", "components": [{"type": "Recorder", "target": "b/c"}]}])"),
         "objects[0].components[0](Recorder).target: no object \"b/c\""},
        {"wired call to a missing method",
         SceneWith(R"([{"name": "a", "components": [{"type": "Recorder", "onPoke": [{"object": "a", "method": "Kick"}]}]}])"),
         "objects[0].components[0](Recorder).onPoke[0]: no component of \"a\" has a method \"Kick\""},
        {"deep child", SceneWith(R"([{"name": "a", "children": [{"name": "b", "layer": 40}]}])"),
         "objects[0].children[0].layer: a layer is 0..31"},
        {"missing asset", SceneWith(R"([{"name": "a", "components": [{"type": "TemplateHolder", "prefab": "Prefab/None"}]}])"),
         "objects[0].components[0](TemplateHolder).prefab: "},
        {"path outside the assets", SceneWith(R"([{"name": "a", "components": [{"type": "TemplateHolder", "prefab": "../secret"}]}])"),
         "objects[0].components[0](TemplateHolder).prefab: resource \"../secret\": a resource path is relative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row overwrites the same file, so the loop also relies on a load reading the file
        // again instead of reusing an earlier result.
        WriteAsset("Scenes/Broken.json", c.text);
        try {
            eng::Engine::Get().LoadSceneNow("Broken");
            // Not fatal, so the remaining rows still run when one broken scene loads.
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix. The field may then stand anywhere in the message.
            EXPECT_EQ(message.rfind(AssetPath("Scenes/Broken.json") + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

TEST_F(Loading, ReloadStartsTheSceneOverFromItsFile) {
    WriteAsset("Scenes/Small.json", SceneWith(R"([{"name": "cam", "components": [{"type": "Camera", "fieldOfView": 50}]}])"));
    auto& engine = eng::Engine::Get();
    engine.LoadSceneNow("Small");
    auto* cam = engine.GetScene().FindComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    // Two changes that the file does not hold, a field of 20 instead of 50 and an additional
    // object. Both must be gone after the reload.
    cam->fieldOfView = 20;
    engine.GetScene().CreateObject("extra");
    const eng::Handle<eng::Camera> old(cam);
    // The request is carried out by the frame that follows, not by this call. After that frame the
    // raw pointer cam must not be used, which is why the camera is looked up again below.
    engine.RequestSceneLoad("Small");
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.GetScene().Find("extra"), nullptr);
    EXPECT_FLOAT_EQ(engine.GetScene().FindComponent<eng::Camera>()->fieldOfView, 50);
    EXPECT_EQ(engine.ActiveSceneName(), "Small");
}

// The file in the subfolder tells the two possible orders apart: by file name it is a, b, c, while
// by whole path sub/a would come last.
TEST_F(Loading, LoadAllReturnsAssetsOfAKindSortedByFileName) {
    WriteAsset("Resources/Templates/b.json", R"({"type": "Prefab", "root": {"name": "B"}})");
    WriteAsset("Resources/Templates/sub/a.json", R"({"type": "Prefab", "root": {"name": "A"}})");
    WriteAsset("Resources/Templates/c.json", R"({"type": "Prefab", "root": {"name": "C"}})");
    const auto all = eng::LoadAll<eng::Prefab>("Templates");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Root()->Name(), "A");
    EXPECT_EQ(all[1]->Root()->Name(), "B");
    EXPECT_EQ(all[2]->Root()->Name(), "C");
    EXPECT_EQ(all[1]->ResourcePath(), "Templates/b");
    EXPECT_EQ(eng::Load<eng::Prefab>("Templates/b"), all[1]);  // cached: the same shared asset
}

TEST_F(Loading, ResourcePathsStayInsideTheResourceFolder) {
    // The rule is about form, not only about where a path ends up: "a//b" and "./a" would stay
    // inside the folder and are still refused.
    const std::pair<const char*, bool> cases[] = {
        {"Prefab/BOXPfb", true}, {"SO/Colors", true}, {"../x", false}, {"a/../../x", false},
        {"/etc/passwd", false}, {"a//b", false}, {"C:/x", false}, {"a\\b", false}, {"", false}, {"./a", false}};
    for (auto [path, safe] : cases) EXPECT_EQ(eng::assets::IsSafeResourcePath(path), safe) << path;

    // A scene name is held to the same rule: a path to a real scene file elsewhere is refused.
    WriteAsset("Resources/Elsewhere.json", SceneWith(R"([{"name": "intruder"}])"));
    // The file exists and is a well-formed scene, so a load that did reach it would leave
    // "intruder" in the current scene. The next check looks for exactly that.
    EXPECT_THROW(eng::Engine::Get().LoadSceneNow(AssetPath("Resources/Elsewhere.json")), eng::LoadError);
    EXPECT_EQ(eng::Engine::Get().GetScene().Find("intruder"), nullptr);
}

struct SaveRecord {
    ENG_RECORD(SaveRecord)
    int mainLevel = 0;
    int money = 0;
    // The names given here are the keys in the JSON text, so changing one changes what can be read
    // back from text written earlier.
    static void Reflect(eng::TypeBuilder<SaveRecord>& t) { t.Field("mainLevel", &SaveRecord::mainLevel).Field("money", &SaveRecord::money); }
};

TEST(Records, CompactJsonInDeclarationOrderAndLenientReads) {
    SaveRecord r;
    r.mainLevel = 3;
    r.money = 450;
    EXPECT_EQ(eng::ToJson(r), R"({"mainLevel":3,"money":450})");

    struct Case {
        const char* text;
        bool ok;
        int level, money;
    };
    // The flag tells only whether the text is a JSON object. Missing or mistyped members still
    // give true, while "[1,2]" is valid JSON and gives false.
    const Case cases[] = {
        {R"({"money":5})", true, 0, 5},                       // a missing member reads 0
        {R"({"mainLevel":2,"money":7,"extra":true})", true, 2, 7},  // extra members are ignored
        {R"({"mainLevel":"x","money":1})", true, 0, 1},       // a member of the wrong type reads as missing
        {"not json", false, 0, 0},
        {"[1,2]", false, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh record for each row keeps values from the row before out of the result: the
        // second row reads level 2, and the third expects 0.
        SaveRecord read;
        EXPECT_EQ(eng::FromJson(c.text, read), c.ok) << c.text;
        EXPECT_EQ(read.mainLevel, c.level) << c.text;
        EXPECT_EQ(read.money, c.money) << c.text;
    }
}

}  // namespace loading_test
