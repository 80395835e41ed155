// The content rules of the sole steps: a slot or a sole that could never work is a load error
// naming its file and field.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/assets.h"
#include "platform/core/object.h"
#include "support/engine_fixture.h"

namespace oldshoe_sole_content_test {

// Each case is a piece of JSON for a prefab's root. Load() writes it out, loads it and turns the
// outcome into text, so a template that loads and one that is refused are compared in the same
// way.
class SoleContent : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteAsset("Resources/Flat.json", R"({"type": "Mesh", "builder": "box", "size": [0.3, 0.1, 0.01]})");
        // Peel and Still differ only in the FinishAnimation event, so swapping one for the other
        // takes away just the end of the peel.
        WriteAsset("Resources/Peel.json", R"({"type": "AnimationClip", "length": 1, "loop": false,
            "events": [{"time": 1, "method": "FinishAnimation"}]})");
        WriteAsset("Resources/Still.json", R"({"type": "AnimationClip", "length": 1, "loop": false})");
    }
    // The load error of a template with this root (it names the file, then the field); empty when it loads.
    std::string Load(const std::string& root) {
        WriteAsset("Resources/Slot.json", R"({"type": "Prefab", "root": )" + root + "}");
        // Every call writes the same Slot name, so without this a prefab cached by an earlier case
        // could be returned instead of the new text.
        eng::assets::ClearCache();
        try {
            eng::assets::LoadOrThrow(eng::Prefab::StaticType(), "Slot");
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// Changes the first match in its own copy of the text. Throwing when there is none keeps a case
// from quietly testing the unbroken template after the template's wording or spacing has changed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" to replace");
    return text.replace(at, from.size(), to);
}

const std::string kSole = R"({"name": "Sole", "components": [{"type": "Animator", "states": [{"clip": "Still"}, {"clip": "Peel"}]},
    {"type": "soleAnim"}]})";
const std::string kGlue = R"({"name": "SoleGlue", "components": [{"type": "glueMSOMechanics", "cameraMechanicsRef": "./View", "myGluePath": "./Path"}],
    "children": [{"name": "View"}, {"name": "Path", "components": [{"type": "Path", "points": [[0, 0, 0], [0.1, 0, 0]]}]}]})";
// Board has to stand before Glue: with Board removed, Glue becomes the table's first child, which
// is the case refused below. The table's collider is accepted though disabled, and the glue's own
// collider doesn't stand in for it.
const std::string kDrop = R"({"name": "SoleDrop", "components": [{"type": "soleDropMsoMechanics", "cameraMechanicsRef": "./View", "dropRefCamera": "./View",
    "mySolePlace": "./Place", "mySoleTable": "./Table", "soleGlueMesh": "./Table/Glue"}],
  "children": [{"name": "View"}, {"name": "Place"},
    {"name": "Table", "components": [{"type": "MeshFilter", "mesh": "Flat"}, {"type": "MeshCollider", "enabled": false}],
     "children": [{"name": "Board"},
       {"name": "Glue", "components": [{"type": "MeshFilter", "mesh": "Flat"}, {"type": "MeshCollider"}, {"type": "glueMesh"}]}]}]})";

TEST_F(SoleContent, ASoleOrASlotThatCouldNeverWorkIsALoadErrorNamingTheField) {
    struct Case {
        const char* what;
        std::string root, error;
    };
    // The index is the component's place on its object. It is 0 for soleAnim too once the Animator
    // before it has been cut out.
    const std::string glueField = "components[0](glueMSOMechanics).myGluePath: ";
    const std::string dropField = "components[0](soleDropMsoMechanics).";
    // A template that loads comes before its broken variants, which shows that the change causes
    // the error. Replacements keep the JSON valid: the glue step's path gives way to a moveSpeed,
    // and the wrong glue reference names View, which exists but has no glueMesh.
    const Case cases[] = {
        {"a sole that peels", kSole, ""},
        {"a sole without its animator", Replaced(kSole, R"({"type": "Animator", "states": [{"clip": "Still"}, {"clip": "Peel"}]},)", ""),
         "components[0](soleAnim): its object needs the Animator"},
        {"a peel that never ends", Replaced(kSole, R"({"clip": "Peel"})", R"({"clip": "Still"})"),
         "no clip of its object's Animator has an event calling FinishAnimation"},
        {"a glue step with its path", kGlue, ""},
        {"a glue step without a path", Replaced(kGlue, R"("myGluePath": "./Path")", R"("moveSpeed": 0.1)"),
         glueField + "is required"},
        {"a path of one point", Replaced(kGlue, R"([[0, 0, 0], [0.1, 0, 0]])", R"([[0, 0, 0]])"), glueField + "the path needs at least two points"},
        {"a sole drop with its table", kDrop, ""},
        {"a sole table nothing can pick up", Replaced(kDrop, R"(, {"type": "MeshCollider", "enabled": false})", ""),
         dropField + "mySoleTable: the sole table needs a mesh collider"},
        {"a sole table with no board under it", Replaced(kDrop, R"({"name": "Board"},)", ""),
         dropField + "mySoleTable: the sole table needs a first child other than its glue layer"},
        {"glue that stays behind when the sole goes", Replaced(kDrop, R"("soleGlueMesh": "./Table/Glue")", R"("soleGlueMesh": "./View")"),
         dropField + "soleGlueMesh: needs a glueMesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = Load(c.root);
        // Comparing with the empty string prints the whole error when a good template is refused.
        // Broken ones need only contain the expected part, so the file name in front doesn't
        // matter.
        if (c.error.empty()) EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace oldshoe_sole_content_test
