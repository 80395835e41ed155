/*
 * Steps the engine frame by frame and checks when clip events fire, how state changes restart or
 * stop a clip, what poses the curves give and which clip files are refused. MakeAnimated builds an
 * object whose Animator plays a clip in state 1, beside a probe that records the time of each
 * event. Tests then change speed, state, time scale or activity and compare counts, times or
 * transforms. The helper components are registered and reflected because events reach their
 * handlers by method name.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "support/engine_fixture.h"

namespace animator_test {

// The step of a plain Frames(n) call; the frame counts and time windows below rest on it.
constexpr float kDt = 1.0f / 60.0f;

// Notes the scaled time of every strike its clip's events deliver.
class StrikeProbe : public eng::Component {
    ENG_TYPE(StrikeProbe, eng::Component)
public:
    std::vector<double> strikes;
    void HitTime() { strikes.push_back(eng::Engine::Get().Time()); }
    static void Reflect(eng::TypeBuilder<StrikeProbe>& t) { t.Method("HitTime", &StrikeProbe::HitTime); }
};
ENG_REGISTER(StrikeProbe)

class StateSwitcher : public eng::Component {
    ENG_TYPE(StateSwitcher, eng::Component)
public:
    int calls = 0;
    // Changes the state from inside event delivery, while the animator is still working through
    // the clip's events.
    void Switch() {
        ++calls;
        gameObject().GetComponent<eng::Animator>()->SetInteger("animInt", 0);
    }
    static void Reflect(eng::TypeBuilder<StateSwitcher>& t) { t.Method("Switch", &StateSwitcher::Switch); }
};
ENG_REGISTER(StateSwitcher)

std::shared_ptr<eng::AnimationClip> MakeClip(float length, bool loop, std::vector<eng::ClipEvent> events = {},
                                             std::vector<eng::ClipCurve> curves = {}) {
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    clip->curves = std::move(curves);
    return clip;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    // object_ and probe_ point at the latest object only and do not own it; they must not be used
    // after the engine shuts down.
    eng::Animator* MakeAnimated(std::shared_ptr<eng::AnimationClip> clip, float stateSpeed = 1) {
        object_ = eng::CurrentScene().CreateObject("Hammer");
        probe_ = object_->AddComponent<StrikeProbe>();
        auto* animator = object_->AddComponent<eng::Animator>();
        // The value of animInt is the index here: 0 has no clip, 1 plays the given one.
        animator->states = {{}, {clip, stateSpeed}};
        animator->SetInteger("animInt", 1);
        return animator;
    }
    eng::GameObject* object_ = nullptr;
    StrikeProbe* probe_ = nullptr;
};

TEST_F(AnimatorTest, EventFiresOncePerLoopPassAtItsTime) {
    struct Case {
        const char* name;
        bool loop;
        float eventTime, stateSpeed, animatorSpeed, seconds;
        int strikes;
    };
    // With the event at 0.5, 3.1 s holds strikes at 0.5, 1.5 and 2.5. Double speed covers 6.2 clip
    // seconds, so 6 strikes; a state speed of 0.5 covers 1.55, so 2. In 2.5 s an event at the
    // start strikes at 0, 1 and 2, one at the end only at 1 and 2.
    const Case cases[] = {
        {"loop", true, 0.5f, 1, 1, 3.1f, 3},
        {"loop at start", true, 0.0f, 1, 1, 2.5f, 3},
        {"loop at end", true, 1.0f, 1, 1, 2.5f, 2},
        {"double speed", true, 0.5f, 1, 2, 3.1f, 6},
        {"state speed", true, 0.5f, 0.5f, 1, 3.1f, 2},
        {"speed zero", true, 0.0f, 1, 0, 3.0f, 0},
        {"one shot at end", false, 1.0f, 1, 1, 3.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Animator* animator = MakeAnimated(MakeClip(1, c.loop, {{c.eventTime, "HitTime"}}), c.stateSpeed);
        animator->speed = c.animatorSpeed;
        const double start = eng::Engine::Get().Time();
        // Adding 0.5 rounds to the nearest frame: 3.1 s is 186 frames, even if the float division
        // lands just below.
        Frames(static_cast<int>(c.seconds / kDt + 0.5f));
        ASSERT_EQ(static_cast<int>(probe_->strikes.size()), c.strikes);
        // The rate is 0 in the speed zero case, but no strikes were recorded then, so the loop
        // never divides by it.
        const float rate = c.stateSpeed * c.animatorSpeed;
        for (size_t i = 0; i < probe_->strikes.size(); ++i) {
            // Each pass adds one clip length of 1 s: at double speed strike 2 is due at (0.5 + 2)
            // / 2 = 1.25 s.
            const double due = start + (c.eventTime + static_cast<double>(i)) / rate;
            // A strike is noticed on the frame that passes it, so it may come up to one frame late
            // but not early; 1e-4 allows for rounding.
            EXPECT_GE(probe_->strikes[i], due - 1e-4) << "strike " << i;
            EXPECT_LT(probe_->strikes[i], due + kDt + 1e-4) << "strike " << i;
        }
        // Ends this case's engine, so its hammer does not keep running beside the next one.
        eng::Engine::Get().Shutdown();
    }
}

TEST_F(AnimatorTest, HaltedAnimatorFiresNothingUntilResumed) {
    eng::Animator* animator = MakeAnimated(MakeClip(1, false, {{0.0f, "HitTime"}, {0.5f, "HitTime"}}));
    // Even the event at time 0 has to wait while the speed is 0.
    animator->speed = 0;
    Frames(60);
    EXPECT_TRUE(probe_->strikes.empty());
    EXPECT_EQ(animator->StateTime(), 0);
    animator->speed = 1;
    // 40 frames are 0.667 s, past both events.
    Frames(40);
    EXPECT_EQ(probe_->strikes.size(), 2u);
}

TEST_F(AnimatorTest, ChangingTheStateRestartsItsClipButRepeatingTheValueDoesNot) {
    eng::Animator* animator = MakeAnimated(MakeClip(1, true, {{0.5f, "HitTime"}}));
    Frames(20);
    animator->SetInteger("animInt", 1);  // the hammer sets this every frame it is over a nail
    // 20 frames are 0.333 s; a restart would have put this back to 0.
    EXPECT_NEAR(animator->StateTime(), 20 * kDt, 1e-4);
    animator->SetInteger("animInt", 0);  // a state without a clip stands still
    Frames(60);
    EXPECT_TRUE(probe_->strikes.empty());
    animator->SetInteger("animInt", 1);
    EXPECT_EQ(animator->StateTime(), 0);
    // 31 frames are 0.517 s, just past the event when counted from the restart.
    Frames(31);
    EXPECT_EQ(probe_->strikes.size(), 1u);
    EXPECT_EQ(animator->GetInteger("animInt"), 1);
    // Parameters other than animInt are simply stored by name, and one that was never set reads as
    // 0.
    animator->SetInteger("mood", 4);
    EXPECT_EQ(animator->GetInteger("mood"), 4);
    EXPECT_EQ(animator->GetInteger("unset"), 0);
}

TEST_F(AnimatorTest, HandlerThatChangesStateStopsTheOldClipsEvents) {
    // Both events pass in one long frame; the first one's handler switches the state away.
    eng::Animator* animator = MakeAnimated(MakeClip(1, false, {{0.1f, "Switch"}, {0.11f, "Switch"}}));
    auto* switcher = object_->AddComponent<StateSwitcher>();
    Frames(1, 0.2f);
    // Would be 2 if the animator went on through the old clip's events after the handler returned.
    EXPECT_EQ(switcher->calls, 1);
    EXPECT_EQ(animator->GetInteger("animInt"), 0);
}

TEST_F(AnimatorTest, ClipPosesTheObjectAndDescendantsByPath) {
    using eng::CurveProperty;
    // A key is a time followed by x, y and z. An empty path means the object itself, and
    // "Arm/Hand" goes down through the children. "Missing" matches nothing: it must be logged
    // without stopping the other curves.
    auto clip = MakeClip(1, false, {},
                         {{"", CurveProperty::Position, {{0, 0, 0, 0}, {1, 2, 0, -4}}},
                          {"Arm", CurveProperty::Euler, {{0, 0, 0, 0}, {0.5f, 0, 90, 0}}},
                          {"Arm/Hand", CurveProperty::Scale, {{0.25f, 1, 1, 1}, {0.75f, 3, 1, 1}}},
                          {"Missing", CurveProperty::Scale, {{0, 2, 2, 2}}}});
    eng::GameObject* root = eng::CurrentScene().CreateObject("Sole");
    eng::GameObject* arm = eng::CurrentScene().CreateObject("Arm", &root->transform());
    eng::GameObject* hand = eng::CurrentScene().CreateObject("Hand", &arm->transform());
    auto* legacy = root->AddComponent<eng::Animation>();
    legacy->clip = clip;

    Frames(15);  // 0.25 s
    // A quarter of the way to x 2 and z -4 gives 0.5 and -1; Arm is halfway through its
    // half-second turn to 90 degrees.
    EXPECT_NEAR(root->transform().LocalPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(root->transform().LocalPosition().z, -1.0f, 1e-4);
    EXPECT_NEAR(arm->transform().LocalEulerAngles().y, 45, 1e-2);
    EXPECT_NEAR(hand->transform().LocalScale().x, 1, 1e-4);  // holds before the first key
    EXPECT_TRUE(LogContains("Missing"));

    Frames(15);  // 0.5 s
    // Halfway between the keys at 0.25 and 0.75: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_NEAR(hand->transform().LocalScale().x, 2, 1e-3);
    Frames(120);  // a one-shot clip holds its last pose
    EXPECT_NEAR(root->transform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(hand->transform().LocalScale().x, 3, 1e-4);
    EXPECT_FALSE(legacy->IsPlaying());

    // Disabled, the legacy animation leaves the pose alone; enabled again, it starts over.
    legacy->SetEnabled(false);
    // A position the clip does not give, so a write by the disabled animation would show.
    root->transform().SetLocalPosition({9, 9, 9});
    Frames(5);
    EXPECT_EQ(root->transform().LocalPosition().x, 9);
    legacy->SetEnabled(true);
    Frames(15);
    // The same value as after the first 15 frames, which shows that the time began at 0 again.
    EXPECT_NEAR(root->transform().LocalPosition().x, 0.5f, 1e-4);
    EXPECT_TRUE(legacy->IsPlaying());
}

TEST_F(AnimatorTest, AnimatorsAdvanceWithScaledTimeAndStopWithTheirObject) {
    eng::Animator* animator = MakeAnimated(MakeClip(1, true, {{0.5f, "HitTime"}}));
    eng::Engine::Get().SetTimeScale(0.5f);
    Frames(60);
    // 60 frames are one second, halved by the time scale.
    EXPECT_NEAR(animator->StateTime(), 0.5, 1e-4);
    object_->SetActive(false);
    Frames(60);
    EXPECT_NEAR(animator->StateTime(), 0.5, 1e-4);
    eng::Destroy(object_);
    Frames(2);  // nothing calls into the destroyed animator
}

TEST_F(AnimatorTest, ClipsLoadFromFilesAndBadOnesNameTheField) {
    WriteAsset("Resources/Anim/Strike.json", R"({"type": "AnimationClip", "length": 0.5, "loop": false,
        "curves": [{"path": "Head", "property": "euler", "keys": [[0, 0, 0, 0], [0.5, 0, 0, -30]]}],
        "events": [{"time": 0.25, "method": "HitTime"}]})");
    auto clip = eng::Load<eng::AnimationClip>("Anim/Strike");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].property, eng::CurveProperty::Euler);
    // Halfway from 0 to -30.
    EXPECT_NEAR(clip->curves[0].Sample(0.25f).z, -15, 1e-4);
    EXPECT_EQ(clip->events[0].method, "HitTime");

    struct Case {
        const char* body;
        const char* field;
    };
    // Each body breaks one rule, such as keys going back in time or a key with three numbers
    // instead of four, and the expected field counts entries from 0.
    const Case cases[] = {
        {R"("length": 0)", "length"},
        {R"("curves": [{"path": "", "property": "position", "keys": [[0.5, 0, 0, 0], [0.2, 1, 1, 1]]}])",
         "curves[0].keys[1]"},
        {R"("curves": [{"path": "", "property": "colour", "keys": [[0, 0, 0, 0]]}])", "curves[0].property"},
        {R"("curves": [{"path": "", "property": "scale", "keys": [[0, 1, 1]]}])", "curves[0].keys[0]"},
        {R"("events": [{"time": 2, "method": "HitTime"}])", "events[0].time"},
        {R"("events": [{"time": 0.5}])", "events[0].method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        WriteAsset("Resources/Anim/Bad.json", std::string(R"({"type": "AnimationClip", )") + c.body + "}");
        // The same path is rewritten for each case, so a cached result could hide the new text.
        eng::assets::ClearCache();
        try {
            eng::assets::LoadOrThrow(eng::AnimationClip::StaticType(), "Anim/Bad");
            // Reached only when the bad clip was accepted, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_EQ(e.Field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos);
        }
    }
}

}  // namespace animator_test
