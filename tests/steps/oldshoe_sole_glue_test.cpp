// Sole gluing on the shipped old shoe: the nozzle runs its path only while a finger is down, the
// camera riding on it, and the step ends at the path's end.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "geometry/glue_mesh.h"
#include "platform/motion/path.h"
#include "steps/oldshoe/sole_glue/sole_glue_mechanics.h"
#include "steps/shipped_step.h"
#include "tools/glue/glue_tool.h"

namespace oldshoe_sole_glue_test {

using Step = glueMSOMechanics;

class SoleGlue : public steps_test::ShippedStep {
protected:
    void SetUp() override {
        ShippedStep::SetUp();
        Play("SO/Levels/Steps/OldShoeSoleGlue");
    }
    static Step& S() { return Running<Step>(); }
    static bool Working() { return S().myState == Step::State::work; }
    static const eng::Transform& Nozzle() { return S().glueInstrumentobj->transform(); }
    static eng::Vec2 Thumb() { return {800, 300}; }
};

TEST_F(SoleGlue, TheNozzleRunsOnlyWhileTheFingerIsDownAndStopsWhereItWasLifted) {
    // A finger put down before the work begins and kept there starts nothing.
    Press(Thumb());
    ASSERT_TRUE(FramesUntil(Working, 2));
    Frames(10, steps_test::kFrame);
    EXPECT_EQ(S().distance, 0);
    EXPECT_FALSE(S().working);
    Release(Thumb());

    const eng::Path& path = *S().myGluePath;
    EXPECT_LT(glm::distance(Nozzle().Position(), path.PointAtDistance(0)), 1e-5f);
    const eng::Transform* camera = &gameManager::Instance->myCamObj->transform();
    EXPECT_EQ(camera->Parent(), &Nozzle()) << "the camera rides on the nozzle";
    const eng::Vec3 cameraFromNozzle = Nozzle().InverseTransformPoint(camera->Position());

    struct Stretch {
        const char* what;
        bool fingerDown;
        int frames;
    };
    const Stretch stretches[] = {{"held", true, 30}, {"lifted", false, 20}, {"held again", true, 15}};
    float travelled = 0;
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.what);
        (s.fingerDown ? Press : Release)(Thumb());
        Frames(s.frames - 1, steps_test::kFrame);
        // The press frame's advance has already run when the press is read; the release frame's too.
        if (s.fingerDown) travelled += static_cast<float>(s.frames - 1) * steps_test::kFrame * S().moveSpeed;
        else travelled += steps_test::kFrame * S().moveSpeed;
        EXPECT_NEAR(S().distance, travelled, 1e-4f);
        EXPECT_EQ(S()._glueTool->isWorking, s.fingerDown);
        EXPECT_LT(glm::distance(Nozzle().Position(), path.PointAtDistance(S().distance)), 1e-5f);
        EXPECT_LT(glm::distance(Nozzle().InverseTransformPoint(camera->Position()), cameraFromNozzle), 1e-4f);
    }
}

TEST_F(SoleGlue, TheRunLaysGlueAlongThePathAndTheNozzleIsGoneBeforeTheShoeGoesBack) {
    ASSERT_TRUE(FramesUntil(Working, 2));
    Step& step = S();
    const glueMesh& glue = *step._glueMesh;
    EXPECT_TRUE(glue.gameObject().ActiveInHierarchy());
    const eng::Handle<eng::GameObject> nozzle = step.glueInstrumentobj;
    ASSERT_TRUE(nozzle);
    Press(Thumb());
    ASSERT_TRUE(FramesUntil([&] { return step.myState == Step::State::win; }, 10));
    EXPECT_GT(step.distance, step.myGluePath->Length());
    EXPECT_GT(glue.curVert, 0) << "the nozzle looks down onto the shoe's glue layer";
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    const float endedAt = step.distance;
    Frames(10, steps_test::kFrame);
    EXPECT_EQ(step.distance, endedAt) << "the run stops at the path's end";

    // The line laid, the nozzle leaves at once without taking the camera along, and is gone by
    // the time the step is over and the shoe goes back (the win page comes after that).
    const eng::GameObject& camera = *gameManager::Instance->myCamObj;
    EXPECT_FALSE(camera.transform().Parent());
    EXPECT_TRUE(glue.gameObject().ActiveSelf()) << "the glue stays in sight while the nozzle leaves";
    ASSERT_TRUE(FramesUntil([] { return Shoe().seqArrNumb == 1; }, 1.1f));
    EXPECT_FALSE(glue.gameObject().ActiveSelf());
    EXPECT_TRUE(FramesUntil([&] { return !nozzle; }, 2 * steps_test::kFrame));
    EXPECT_FALSE(camera.IsDestroyPending());
}

}  // namespace oldshoe_sole_glue_test
