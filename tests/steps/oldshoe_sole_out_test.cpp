// Sole removal on the shipped old shoe: the peel clip moves only on frames in which the held
// finger has moved down, at double speed, and the sole is gone at the clip's end.
#include <gtest/gtest.h>

#include "core/haptic_manager.h"
#include "game/game_fixture.h"
#include "platform/anim/animator.h"
#include "steps/oldshoe/sole_out/sole_out_mechanics.h"
#include "steps/shipped_step.h"

namespace oldshoe_sole_out_test {

using Step = soleOutMSOMechanics;

// Both tests begin while the shoe is still being placed, so each must wait for the soleOut state
// before it expects a swipe to count.
class SoleOut : public steps_test::ShippedStep {
protected:
    void SetUp() override {
        ShippedStep::SetUp();
        Play("SO/Levels/Steps/OldShoeSoleOut");
    }
    // Throws when the shoe's current step is not this one, so it is of use only until the step
    // hands over.
    static Step& S() { return Running<Step>(); }
    static eng::Animator& Clip() { return *S().mySoleAnim; }
};

TEST_F(SoleOut, TheClipMovesAtDoubleSpeedOnlyOnFramesTheFingerMovesDown) {
    // A swipe during the shoe's placement does nothing: the step is not working yet.
    Press({540, 1200});
    MoveTo({540, 900});
    Release({540, 900});
    ASSERT_TRUE(FramesUntil([] { return S().myState == Step::State::soleOut; }, 2));
    EXPECT_EQ(Clip().StateTime(), 0);
    const eng::Vec3 restPose = S().mySole->transform().LocalPosition();

    // One row is one frame: a single pointer event, then the clip time that frame adds (not the
    // total) and whether the long haptic is on after it.
    struct Frame {
        const char* what;
        eng::Vec2 finger;
        bool released;
        float clipStep;
        bool pulsing;
    };
    // The step is the same however far the finger went: the rows moving down 20, 30 and 10 pixels
    // all expect this one value.
    const float peel = Step::kPeelSpeed * steps_test::kFrame;
    // Order matters, since each row is judged against the finger position of the row before.
    // Screen y grows upwards, so 1200 to 1180 is down. The move from 1170 to 1160 counts although
    // 1150 was reached earlier: the last frame decides, not the lowest point so far. The final row
    // drops 20 pixels but lifts the finger in the same frame, which adds nothing.
    const Frame frames[] = {
        {"held still", {540, 1200}, false, 0, false},
        {"down", {540, 1180}, false, peel, true},
        {"further down", {545, 1150}, false, peel, true},
        {"held still again", {545, 1150}, false, 0, false},
        {"up", {545, 1170}, false, 0, false},
        {"sideways", {600, 1170}, false, 0, false},
        {"down after going up", {600, 1160}, false, peel, true},
        {"let go while moving down", {600, 1140}, true, 0, false},
    };
    Press({540, 1200});
    EXPECT_EQ(Clip().StateTime(), 0) << "the press itself moves nothing";
    EXPECT_EQ(S().mySole->transform().LocalPosition(), restPose) << "the clip starts at the sole's own pose";
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        const double before = Clip().StateTime();
        (f.released ? Release : MoveTo)(f.finger);
        EXPECT_NEAR(Clip().StateTime() - before, f.clipStep, 1e-5);
        EXPECT_EQ(hapticManager::Instance->longHaptic, f.pulsing);
    }
    EXPECT_EQ(S().myState, Step::State::soleOut);
}

TEST_F(SoleOut, TheSoleIsGoneAtTheClipsEndAndTheStepEndsHalfASecondLater) {
    ASSERT_TRUE(FramesUntil([] { return S().myState == Step::State::soleOut; }, 2));
    // Held by reference because S() looks up the running step anew on each call, and the checks
    // below go on after the shoe has moved past this one.
    Step& step = S();
    eng::GameObject& sole = *step.mySole;
    // Swipe after swipe down the screen until the clip has run out.
    bool off = false;
    // Bounded at 20 swipes of 15 moves, 300 frames in all, so a clip that never ends fails the
    // assertion below instead of looping for ever. Each swipe runs from 1400 down to 1400 - 30 *
    // 15 = 950, where it is released.
    for (int swipe = 0; swipe < 20 && !off; ++swipe) {
        Press({540, 1400});
        for (int frame = 1; frame <= 15 && !off; ++frame) {
            MoveTo({540, 1400 - 30.0f * frame});
            off = !sole.ActiveSelf();
        }
        // Skipped once the sole is off, so the finger is still down below and the long haptic must
        // have been ended by the clip's end, not by a release.
        if (!off) Release({540, 950});
    }
    ASSERT_TRUE(off);
    EXPECT_EQ(step.myState, Step::State::win);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    EXPECT_FALSE(hapticManager::Instance->longHaptic);

    // 27 frames are 0.45 s and the 5 after them make 0.53 s, which brackets the half second.
    Frames(27, steps_test::kFrame);
    EXPECT_EQ(Shoe().seqArrNumb, 0) << "finishes after half a second, not before";
    Frames(5, steps_test::kFrame);
    EXPECT_EQ(Shoe().seqArrNumb, 1);
    EXPECT_FALSE(sole.ActiveSelf());
}

// A shoe whose old sole could never come off (none, or one without its peel) is a load error
// naming the shoe's template and field, not a step that waits for ever.
class SoleOutShoe : public game_test::GameTest {
protected:
    // The argument is a JSON fragment with its own leading comma, spliced in after the mechanics
    // list; an empty one omits the field. Returns the error's file and field, or an empty string
    // when the load succeeds.
    std::string LoadError(const std::string& oldSole) {
        WriteAsset("Resources/Peel.json", R"({"type": "AnimationClip", "length": 1, "loop": false,
            "events": [{"time": 1, "method": "FinishAnimation"}]})");
        std::string slots;
        for (int i = 0; i < 10; ++i) slots += std::string(i ? ", " : "") + "\"#out\"";
        WriteAsset("Resources/Prefab/OutShoe.json", R"({"type": "Prefab", "root": {"name": "Shoe", "components": [
            {"type": "maleShoeOldRO", "myType": "maleShoesOld", "folderModelObject": "#model", "myAllMechanics": [)" +
                                                        slots + "]" + oldSole + R"(}],
          "children": [{"name": "Model", "id": "model"},
            {"name": "Sole", "id": "sole", "components": [{"type": "Animator", "states": [{"clip": "Peel"}, {"clip": "Peel"}]},
                                                            {"type": "soleAnim"}]},
            {"name": "Bare", "id": "bare"},
            {"name": "SoleOut", "id": "out", "components": [{"type": "soleOutMSOMechanics", "cameraMechanicsRef": "#ref"},
                                                             {"type": "soleOutMSOInput"}],
             "children": [{"name": "Ref", "id": "ref"}]}]}})");
        WriteAsset("Resources/Levels/Out.json", R"({"type": "levelSO", "moneyAward": 10, "characterType": "male",
            "shoePrefab": "Prefab/OutShoe", "objectType": "maleShoesOld", "MSOMechanicsSequence": ["soleOut"]})");
        WriteAsset("Resources/Levels/Progression.json", R"({"type": "levelProgressionSO", "allLevels": ["Levels/Out"]})");
        // Every call rewrites the same asset paths, so what an earlier call cached must not be
        // served again.
        eng::assets::ClearCache();
        std::string error;
        try {
            LoadShop();
        } catch (const eng::LoadError& e) {
            error = e.File() + " " + e.Field();
        }
        eng::Engine::Get().Shutdown();
        return error;
    }
};

TEST_F(SoleOutShoe, AnOldSoleThatCouldNeverComeOffIsALoadError) {
    // The control case: the same shoe loads with a proper sole, so the two errors below come from
    // the field alone.
    EXPECT_EQ(LoadError(R"(, "soleOldObject": "#sole")"), "");
    EXPECT_EQ(LoadError(""), "Prefab/OutShoe soleOldObject");
    EXPECT_EQ(LoadError(R"(, "soleOldObject": "#bare")"), "Prefab/OutShoe soleOldObject");
}

}  // namespace oldshoe_sole_out_test
