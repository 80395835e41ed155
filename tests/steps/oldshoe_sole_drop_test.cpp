// Sole drop on the shipped old shoe: glue sprayed over the new sole by the applicator, then the
// sole carried to the shoe, back where it was when let go too early, into its place once it
// reaches the drop zone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "geometry/glue_mesh.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "steps/gestures.h"
#include "steps/oldshoe/sole_drop/sole_drop_input.h"
#include "steps/oldshoe/sole_drop/sole_drop_mechanics.h"
#include "steps/shipped_step.h"
#include "tools/glue/glue_tool2.h"
#include "tools/trash_tool.h"
#include "ui/tutor_ui.h"

namespace oldshoe_sole_drop_test {

using Step = soleDropMsoMechanics;

class SoleDrop : public steps_test::ShippedStep {
protected:
    void SetUp() override {
        ShippedStep::SetUp();
        Play("SO/Levels/Steps/OldShoeSoleDrop");
        ASSERT_TRUE(FramesUntil([] { return S().myState == Step::State::glue; }, 2));
        Frames(1, steps_test::kFrame);
    }
    static Step& S() { return Running<Step>(); }
    static soleDropMsoInput& Input() { return *S()._soleDropMsoInput; }
    static eng::Vec2 OnScreen(const eng::Vec3& world) {
        const std::optional<eng::Vec2> pixel = autoplay::ScreenPointOf(world);
        if (!pixel) throw std::runtime_error("not on the screen");
        return *pixel;
    }
    static const eng::Transform& Table() { return S().mySoleTable->transform(); }
    static tutorUI& Hints() { return *uiManager::Instance->_tutorUi; }

    // The glue layer reports itself complete, as a full spray would make it, and the camera comes
    // to the drop view.
    static void FinishGlue() {
        S()._glueTool2->FinishGlue();
        ASSERT_EQ(S().myState, Step::State::drop);
        Frames(35, steps_test::kFrame);
    }
    // Press on the sole, carry it a share of the way to its place, and let go.
    static void Carry(float share) {
        const eng::Vec3 from = Table().Position();
        const eng::Vec3 to = glm::mix(from, S().mySolePlace->transform().Position(), share);
        const std::optional<autoplay::Gesture> carry = autoplay::LevelDragWorld(from, from + soleDropMsoInput::kLift, {to}, 0.5f);
        ASSERT_TRUE(carry);
        for (const auto& e : carry->events) Finger(e.pointer.kind, e.pointer.position);
    }
};

TEST_F(SoleDrop, TheApplicatorLiftsTheSolesGlueOnlyWhileTheFingerIsDown) {
    eng::GameObject& applicator = *S().myInstrument;
    const glueTool2& tool = *S()._glueTool2;
    const glueMesh& glue = *S()._glueMesh;
    EXPECT_EQ(glue.winCoef, S().winPercent);
    const eng::ParticleSystem& spray = *tool.myParticle->GetComponent<eng::ParticleSystem>();

    // A release with no drag still stops it.
    const eng::Vec2 onTool = OnScreen(applicator.transform().Position());
    Press(onTool);
    EXPECT_TRUE(tool.isWorking);
    EXPECT_TRUE(spray.emitting);
    EXPECT_FALSE(Hints().tutorIsActive) << "the first touch takes the hint away";
    Release(onTool);
    EXPECT_FALSE(tool.isWorking);
    EXPECT_FALSE(spray.emitting);
    EXPECT_FALSE(Input().pressed);

    // A stroke along the sole: the spray, as the shipped can is held, lands on the glue.
    const int before = glue.curVert;
    const eng::Vec3 from = applicator.transform().Position();
    const std::optional<autoplay::Gesture> stroke = autoplay::LevelDragWorld(
        from, from, {from + eng::Vec3(0.12f, 0, 0.03f)}, 0.6f, step_pattern::kLevelNudge);
    ASSERT_TRUE(stroke);
    for (const auto& e : stroke->events) Finger(e.pointer.kind, e.pointer.position);
    EXPECT_GT(glue.curVert, before + 50);
    EXPECT_EQ(applicator.transform().Position().y, from.y) << "the level drag keeps the can's height";
    const int after = glue.curVert;
    Frames(10, steps_test::kFrame);
    EXPECT_EQ(glue.curVert, after) << "nothing more once the finger is up";
    EXPECT_EQ(S().myState, Step::State::glue);
}

TEST_F(SoleDrop, TheGluedSoleBecomesDraggableAndAMissedTouchPicksNothing) {
    // A finger still down when the glue is done does not pick the sole up.
    Press(OnScreen(S().myInstrument->transform().Position()));
    FinishGlue();
    EXPECT_FALSE(Input().isDroping);
    Release(OnScreen(Table().Position()));
    const eng::GameObject& table = *S().mySoleTable;
    EXPECT_EQ(table.Layer(), Step::kDraggedLayer);
    EXPECT_FALSE(table.transform().Child(0)->gameObject().ActiveSelf()) << "the sole leaves its table";
    EXPECT_NE(table.GetComponent<dropObject>(), nullptr);
    EXPECT_TRUE(Hints().worldTutorIsActive);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);

    const eng::Vec3 resting = Table().Position();
    Press({40, 1880});  // the corner of the counter
    EXPECT_FALSE(Input().isDroping);
    EXPECT_TRUE(Hints().worldTutorIsActive);
    Release({40, 1880});
    EXPECT_EQ(Table().Position(), resting);
}

TEST_F(SoleDrop, TheSoleLetGoBeforeTheDropZoneGoesBackAndInsideItGlidesIntoPlace) {
    FinishGlue();
    Step& step = S();
    const eng::Vec3 resting = Table().Position();
    const eng::Transform& place = step.mySolePlace->transform();
    struct Case {
        const char* what;
        float share;  // of the way from the table to the sole's place
        Step::State after;
    };
    for (const Case& c : {Case{"let go halfway", 0.3f, Step::State::drop}, Case{"over the shoe", 1.0f, Step::State::move}}) {
        SCOPED_TRACE(c.what);
        const int lightBefore = Pulses(eng::haptics::Pulse::Light);
        Carry(c.share);
        EXPECT_EQ(step.myState, c.after);
        if (c.after == Step::State::drop) {
            EXPECT_LT(glm::distance(Table().Position(), resting), 1e-6f) << "back where it was picked up";
            EXPECT_EQ(Pulses(eng::haptics::Pulse::Light), lightBefore + 2);  // picked up, put back
            EXPECT_FALSE(Hints().worldTutorIsActive);
        }
    }
    // Once in the zone the finger has no say: the sole glides on and stays on the shoe.
    const eng::Vec3 gliding = Table().Position();
    Press(OnScreen(gliding));
    MoveTo(OnScreen(resting));
    Release(OnScreen(resting));
    EXPECT_GT(glm::distance(Table().Position(), resting), 0.05f);
    ASSERT_TRUE(FramesUntil([&] { return step.myState == Step::State::fin; }, 0.6f));
    EXPECT_LT(glm::distance(Table().Position(), place.Position()), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(Table().Rotation(), place.Rotation())), 0.9999f);
    EXPECT_EQ(Table().Parent(), &Shoe().transform());
    EXPECT_EQ(step.mySoleTable->GetComponent<dropObject>(), nullptr);
    EXPECT_FALSE(step.soleGlueMesh->ActiveSelf());
    Frames(27, steps_test::kFrame);
    EXPECT_EQ(Shoe().seqArrNumb, 0) << "finishes half a second after, not before";
    ASSERT_TRUE(FramesUntil([] { return Shoe().seqArrNumb == 1; }, 0.1f));
}

// A level that lists the step twice: its second drop phase starts with nothing in hand.
class SoleDropTwice : public SoleDrop {
protected:
    void SetUp() override {
        ShippedStep::SetUp();
        using Kind = gameplayManager::MaleShoeOld;
        Play(WithSteps("SO/Levels/Steps/OldShoeSoleDrop", {Kind::soleDrop, Kind::soleDrop}));
        ASSERT_TRUE(FramesUntil([] { return S().myState == Step::State::glue; }, 2));
        Frames(1, steps_test::kFrame);
    }
};

TEST_F(SoleDropTwice, AFingerHeldIntoTheSecondDropPhaseDoesNotCarryTheSole) {
    FinishGlue();
    Carry(1.0f);  // the release comes while the sole glides into its place
    ASSERT_TRUE(FramesUntil([] { return Shoe().seqArrNumb == 1 && S().myState == Step::State::glue; }, 3));
    Frames(1, steps_test::kFrame);

    const eng::Vec3 resting = Table().Position();
    Press(OnScreen(S().myInstrument->transform().Position()));
    FinishGlue();  // with the finger still down
    const int light = Pulses(eng::haptics::Pulse::Light);
    MoveTo(OnScreen(S().mySolePlace->transform().Position()));
    EXPECT_FALSE(Input().isDroping);
    EXPECT_LT(glm::distance(Table().Position(), resting), 1e-6f) << "the sole stays on its table";
    Release(OnScreen(S().mySolePlace->transform().Position()));
    EXPECT_LT(glm::distance(Table().Position(), resting), 1e-6f);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Light), light) << "nothing was picked up, so nothing is put back";
}

}  // namespace oldshoe_sole_drop_test
