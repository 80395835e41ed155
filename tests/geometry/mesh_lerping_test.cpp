// The mesh morph: its two ends, the blend between them, and the load error for a target whose
// vertices come in another order.
#include <gtest/gtest.h>

#include "geometry/mesh_lerping.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace mesh_lerping_test {

// Two heel blanks from one lathe profile (same vertex order), and meshes that do not fit them.
const char* kFull = R"({"type": "Mesh", "builder": "lathe", "sides": 12, "profile": [[0, 0], [0.04, 0], [0.035, 0.03], [0, 0.03]]})";
const char* kThin = R"({"type": "Mesh", "builder": "lathe", "sides": 12, "profile": [[0, 0], [0.02, 0], [0.03, 0.03], [0, 0.03]]})";
const char* kFewer = R"({"type": "Mesh", "builder": "lathe", "sides": 8, "profile": [[0, 0], [0.02, 0], [0.03, 0.03], [0, 0.03]]})";

class MeshLerpingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteAsset("Resources/Heels/Full.json", kFull);
        WriteAsset("Resources/Heels/Thin.json", kThin);
        WriteAsset("Resources/Heels/Fewer.json", kFewer);
    }
    // A scene with the morphing heel and its target; returns the load error, empty when it loads.
    std::string LoadMorph(const std::string& targetMesh, const std::string& morphFields = R"("targetObject": "#target")") {
        WriteAsset("Scenes/Morph.json", R"({"type": "Scene", "objects": [
          {"name": "Heel", "components": [{"type": "MeshFilter", "mesh": "Heels/Full"}, {"type": "MeshRenderer"},
             {"type": "meshLerping", )" + morphFields + R"(}]},
          {"name": "Target", "id": "target", "components": [{"type": "MeshFilter", "mesh": ")" + targetMesh + R"("}]}]})");
        try {
            eng::Engine::Get().LoadSceneNow("Morph");
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(MeshLerpingTest, MorphsBetweenItsOwnShapeAndTheTargetsClampedAtTheEnds) {
    ASSERT_EQ(LoadMorph("Heels/Thin"), "");
    auto* morph = eng::CurrentScene().FindComponent<meshLerping>();
    const auto full = eng::Load<eng::Mesh>("Heels/Full"), thin = eng::Load<eng::Mesh>("Heels/Thin");
    const eng::Mesh& drawn = *morph->gameObject().GetComponent<eng::MeshFilter>()->DrawnMesh();
    ASSERT_EQ(&drawn, morph->myMesh.get());
    for (const float coef : {0.0f, 1.0f, 0.25f, -1.0f, 2.0f}) {
        SCOPED_TRACE(coef);
        morph->lerpCoef = coef;
        Frames(1);
        const float t = eng::Clamp01(coef);
        for (size_t i = 0; i < full->vertices.size(); ++i) {
            EXPECT_NEAR(glm::distance(drawn.vertices[i], eng::Lerp(full->vertices[i], thin->vertices[i], t)), 0, 1e-6f);
            if (t == 0) {
                EXPECT_NEAR(glm::distance(drawn.normals[i], full->normals[i]), 0, 1e-6f);
            }
            if (t == 1) {
                EXPECT_NEAR(glm::distance(drawn.normals[i], thin->normals[i]), 0, 1e-6f);
            }
        }
    }
    // A coefficient that stays the same sends nothing again.
    const uint64_t version = drawn.Version();
    Frames(2);
    EXPECT_EQ(drawn.Version(), version);
    // The shared assets are left as authored.
    EXPECT_EQ(full->vertices, eng::Load<eng::Mesh>("Heels/Full")->vertices);
}

TEST_F(MeshLerpingTest, ATargetThatDoesNotFitIsALoadErrorNamingTheFileAndField) {
    WriteAsset("Resources/Heels/Shuffled.json", [] {
        // The blank's vertices with its triangles listed in another order.
        const auto thin = eng::Load<eng::Mesh>("Heels/Thin");
        eng::Json doc = {{"type", "Mesh"}, {"vertices", eng::Json::array()}, {"triangles", eng::Json::array()}};
        for (const eng::Vec3& v : thin->vertices) doc["vertices"].push_back({v.x, v.y, v.z});
        for (size_t i = thin->triangles.size(); i >= 3; i -= 3)
            for (size_t k = i - 3; k < i; ++k) doc["triangles"].push_back(thin->triangles[k]);
        return doc.dump();
    }());
    struct Case {
        const char* name;
        std::string target, fields, message;
    };
    const std::string field = "Scenes/Morph.json: objects[0].components[2](meshLerping).targetObject: ";
    const Case cases[] = {
        {"fewer vertices", "Heels/Fewer", R"("targetObject": "#target")", field + "object \"Target\": its mesh has 52 vertices, fewer than the 76"},
        {"another order", "Heels/Shuffled", R"("targetObject": "#target")", field + "object \"Target\": its triangles join"},
        {"no target", "Heels/Thin", R"("lerpCoef": 1)", field + "needs the object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = LoadMorph(c.target, c.fields);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace mesh_lerping_test
