// The glue tools: the downward look that counts only on a glue layer, and the applicator's
// completion, slide and removal.
#include <gtest/gtest.h>

#include "../geometry/glue_layer.h"
#include "core/game_manager.h"
#include "platform/render/particle_system.h"
#include "repair/mechanics.h"
#include "support/engine_fixture.h"
#include "tools/glue/glue_tool.h"
#include "tools/glue/glue_tool2.h"

namespace glue_test {
namespace glue_tools_test {

class GlueToolsTest : public testing_support::EngineTest {};

// The layer spans world x and z 0.8..1.2 at height 2 (sunk a hundredth below); tools stand above.
TEST_F(GlueToolsTest, TheNozzleLiftsOnlyAGlueLayerStraightBelowItsOwnDownAxis) {
    struct Case {
        const char* name;
        eng::Vec3 toolPosition, toolEuler;
        int glueLayer;
        int blockerLayer;  // a plain box between tool and layer on this layer; -1: none
        bool lifts;
    };
    const Case cases[] = {
        {"straight above", {1, 2.3f, 3}, {0, 0, 0}, 24, -1, true},
        {"the layer on another layer", {1, 2.3f, 3}, {0, 0, 0}, 23, -1, false},
        {"a collider on layer 24 without glue in the way", {1, 2.3f, 3}, {0, 0, 0}, 24, 24, false},
        {"a collider of another layer in the way", {1, 2.3f, 3}, {0, 0, 0}, 24, 0, false},
        {"beside the layer", {1.3f, 2.3f, 3}, {0, 0, 0}, 24, -1, false},
        {"beside it, tilted so its down axis meets it", {1.3f, 2.3f, 3}, {0, 0, -40}, 24, -1, true},
        {"upside down", {1, 2.3f, 3}, {180, 0, 0}, 24, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ClearCapturedLog();
        GlueLayer layer;
        layer.object->SetLayer(c.glueLayer);
        layer.glue->SetValues();
        if (c.blockerLayer >= 0) {
            eng::GameObject* box = eng::CurrentScene().CreateObject("Box");
            box->SetLayer(c.blockerLayer);
            box->transform().SetPosition({1, 2.15f, 3});
            box->AddComponent<eng::BoxCollider>()->size = {0.1f, 0.02f, 0.1f};
        }
        eng::GameObject* nozzle = eng::CurrentScene().CreateObject("Nozzle");
        nozzle->transform().SetPosition(c.toolPosition);
        nozzle->transform().SetEulerAngles(c.toolEuler);
        nozzle->AddComponent<glueTool>()->isWorking = true;
        Frames(1);
        EXPECT_EQ(layer.glue->curVert > 0, c.lifts);
        EXPECT_EQ(layer.Moved() > 0, c.lifts);
        EXPECT_EQ(LogContains("RAycGLUE Glue"), c.lifts);
        eng::Engine::Get().Shutdown();
    }
}

// Stands in for the sole-drop step: on the applicator's completion it sends the applicator away.
class DropStep : public Mechanics {
public:
    glueTool2* applicator = nullptr;
    int heard = 0;
    void FinishGlue() {
        ++heard;
        applicator->MoveMeOutAndDestroy();
    }
};

// The shipped applicator: bound (twice) to a layer, it sprays while working, passes the layer's
// completion on once, stops lifting in that same frame, drifts along the camera's right axis for a
// second and is gone.
TEST_F(GlueToolsTest, TheApplicatorReportsCompletionOnceThenSlidesAwayAndIsRemoved) {
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    eng::GameObject* camera = eng::CurrentScene().CreateObject("Cam");
    camera->transform().SetEulerAngles({0, 90, 0});  // its right is world -z
    auto* game = eng::CurrentScene().CreateObject("Game")->AddComponent<gameManager>();
    game->myCamObj = camera;
    GlueLayer layer;
    layer.glue->SetValues();

    eng::GameObject* tool = eng::Instantiate(*eng::LoadPrefab("Prefab/Tools/GlueSprayPfb")->Root());
    tool->transform().SetPosition({0.85f, 2.3f, 3});
    auto* applicator = tool->GetComponent<glueTool2>();
    ASSERT_NE(applicator, nullptr);
    const eng::ParticleSystem* spray = applicator->myParticle->GetComponent<eng::ParticleSystem>();
    EXPECT_FALSE(spray->emitting);
    auto* step = eng::CurrentScene().CreateObject("Step")->AddComponent<DropStep>();
    step->applicator = applicator;
    applicator->SetValues(step, 0.05f, layer.glue);
    applicator->SetValues(step, 0.05f, layer.glue);
    EXPECT_EQ(layer.glue->winCoef, 0.05f);
    EXPECT_EQ(layer.glue->OnGlueMeshFinish.Count(), 1u);
    applicator->OnBlotsFinish.Subscribe(step, &DropStep::FinishGlue);
    applicator->ActivateWork();
    EXPECT_TRUE(spray->emitting);

    int frames = 0;
    while (!step->heard && frames++ < 30) {
        Frames(1);
        tool->transform().TranslateWorld({0.02f, 0, 0});
    }
    ASSERT_EQ(step->heard, 1);
    EXPECT_GE(layer.glue->curVert, 23);  // 0.05 of 441 vertices
    EXPECT_FALSE(applicator->isWorking);
    EXPECT_FALSE(spray->emitting);
    EXPECT_TRUE(applicator->moveOut);
    EXPECT_TRUE(layer.glue->OnGlueMeshFinish.Empty());

    const eng::Handle<eng::GameObject> handle(tool);
    const eng::Vec3 start = tool->transform().Position();
    const int lifted = layer.glue->curVert;
    Frames(30);
    EXPECT_NEAR(glm::distance(tool->transform().Position(), start + eng::Vec3(0, 0, -0.5f)), 0, 1e-4f);
    EXPECT_EQ(layer.glue->curVert, lifted);
    Frames(24);  // 0.9 s after completion
    EXPECT_TRUE(handle);
    Frames(7);
    EXPECT_FALSE(handle);
    EXPECT_EQ(step->heard, 1);
}

}  // namespace glue_tools_test
}  // namespace glue_test
