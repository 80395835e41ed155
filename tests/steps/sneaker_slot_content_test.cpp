// What the two brush steps of the sneaker need from their content is refused at load, with the
// file and the field named.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace sneaker_slot_content_test {

// Writes a small set of assets and turns a scene made from JSON text into the message of the load
// error it causes.
class SneakerSlotContent : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Masked and Plain differ in what the cases turn on: Masked binds _MaskTex, Plain has no
        // properties at all, so swapping one for the other takes the mask away.
        WriteAsset("Resources/M/Mask.json", R"({"type": "Texture", "procedural": "solid", "width": 4, "height": 4, "color": [0, 0, 0, 1]})");
        WriteAsset("Resources/M/Masked.json", R"({"type": "Material", "shader": "mask", "properties": {"_MaskTex": "M/Mask"}})");
        WriteAsset("Resources/M/Plain.json", R"({"type": "Material", "shader": "lit", "properties": {}})");
        WriteAsset("Resources/M/Quad.json", R"({"type": "Mesh", "builder": "grid"})");
    }
    // Gives an empty string when the scene loads, which then fails both searches in the test; an
    // exception of another type is not caught here.
    std::string LoadError(const std::string& objects) {
        WriteAsset("Scenes/Slot.json", R"({"type": "Scene", "objects": )" + objects + "}");
        try {
            eng::Engine::Get().LoadSceneNow("Slot");
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// The extra fields go last and must start with a comma. A field named again there, such as
// foamMaterial, has to override the valid one before it, so each case spoils one thing.
std::string Foam(const std::string& fields) {
    return R"({"type": "foamCleanSneakersMechanics", "cameraMechanicsRef": "#road", "foamMaterial": "M/Masked",
               "cleanMaterial": "M/Masked")" + fields + "}";
}
std::string Side(const std::string& fields) {
    return R"({"type": "soleSideSneakerMechanics", "cameraMechanicsRef": "#road", "workMaterial": "M/Masked", "dirtMaterial": "M/Plain",
               "roadPath": "#road", "shoePath": "#road", "cubePathObj": "#road")" + fields + "}";
}
// The Road child carries the id that "#road" refers to in both steps. With inShoe the step becomes
// a sibling of Upper, which has a mesh and a renderer but deliberately no collider.
std::string StepIn(const std::string& component, bool inShoe = false) {
    const std::string step = R"({"name": "Step", "components": [)" + component +
                             R"(], "children": [{"name": "Road", "id": "road", "components": [{"type": "Path", "points": [[0, 0, 0], [1, 0, 0]]}]}]})";
    if (!inShoe) return "[" + step + "]";
    return R"([{"name": "Shoe", "children": [{"name": "Upper", "components": [{"type": "MeshFilter", "mesh": "M/Quad"},
               {"type": "MeshRenderer", "materials": ["M/Plain"]}]}, )" + step + "]}]";
}

TEST_F(SneakerSlotContent, MistakesAreLoadErrorsThatNameTheField) {
    const struct {
        const char* what;
        std::string objects;
        std::string mentions;
    } cases[] = {
        {"foam material without a mask", StepIn(Foam(R"(, "foamMaterial": "M/Plain")")),
         "foamMaterial: the material needs a _MaskTex mask"},
        {"a fraction past the whole mask", StepIn(Foam(R"(, "winPercent": 1.5)")), "winPercent: is a fraction"},
        {"a step in a shoe without its upper", StepIn(Foam(""), true), "myLeatherObj: needs the upper's parts"},
        {"a brushed part without a mesh collider", StepIn(Foam(R"(, "myLeatherObj": ["Shoe/Upper"])"), true),
         "myLeatherObj[0]: \"Upper\" is brushed and needs a mesh collider"},
        {"edge material without a mask", StepIn(Side(R"(, "workMaterial": "M/Plain")")),
         "workMaterial: needs a _MaskTex mask to wipe"},
        {"no road", StepIn(Side(R"(, "roadPath": null)")), "roadPath: is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the same Slot scene, so nothing cached from the one before may answer
        // for it.
        eng::assets::ClearCache();
        const std::string error = LoadError(c.objects);
        // The message must hold the scene's full path as well as the field.
        EXPECT_NE(error.find(AssetPath("Scenes/Slot.json")), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace sneaker_slot_content_test
