/*
 * Drives tweens through real engine frames and checks where they leave an object's transform and
 * which completions arrive. The fixture gives each test a moving object and a separate listener
 * whose counter is reached by method name. Time advances only through the Frames helper, by 0.1 s
 * a frame unless told otherwise, so the durations are chosen to end after a known number of
 * frames. Easing alone is tested without the fixture, since it needs no scene.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"

namespace tween_test {

using eng::Vec3;
namespace tween = eng::tween;

// Counts the completions that reach it by method name.
class CompletionCounter : public eng::Component {
    ENG_TYPE(CompletionCounter, eng::Component)
public:
    int first = 0, second = 0;
    void First() { ++first; }
    void Second() { ++second; }
    // OnComplete(listener, "First") finds its method by the names given here, so they must match
    // the strings the tests pass.
    static void Reflect(eng::TypeBuilder<CompletionCounter>& t) {
        t.Method("First", &CompletionCounter::First).Method("Second", &CompletionCounter::Second);
    }
};
ENG_REGISTER(CompletionCounter)

class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        object = eng::CurrentScene().CreateObject("Mover");
        listener = eng::CurrentScene().CreateObject("Listener");
        counter = listener->AddComponent<CompletionCounter>();
    }
    // The scaled-time test ends at a scale of 0.5; were that to stay, later tests would run at
    // half speed and miss their frame counts.
    void TearDown() override {
        eng::Engine::Get().SetTimeScale(1);
        eng::Engine::Get().Shutdown();
    }
    static void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) eng::Engine::Get().RunFrame(dt);
    }
    eng::GameObject* object = nullptr;
    eng::GameObject* listener = nullptr;
    CompletionCounter* counter = nullptr;
};

TEST(TweenEase, Values) {
    struct Case {
        tween::Ease ease;
        float t, expected;
    };
    // InOutQuad is 2t² up to the middle and 1 - 2(1 - t)² after it: 0.25 gives 0.125 and 0.75
    // gives 0.875. Times outside 0 to 1 count as the nearer end.
    const Case cases[] = {
        {tween::Ease::InOutQuad, 0, 0},      {tween::Ease::InOutQuad, 0.25f, 0.125f},
        {tween::Ease::InOutQuad, 0.5f, 0.5f}, {tween::Ease::InOutQuad, 0.75f, 0.875f},
        {tween::Ease::InOutQuad, 1, 1},      {tween::Ease::InOutQuad, -1, 0},
        {tween::Ease::InOutQuad, 2, 1},      {tween::Ease::Linear, 0.25f, 0.25f},
        {tween::Ease::Linear, 1.5f, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, c.t), c.expected) << "t=" << c.t << " ease=" << int(c.ease);
}

TEST_F(TweenTest, MoveEasesAndLandsExactlyOnTheTarget) {
    // No ease is named, so this also fixes the default as InOutQuad: 8 * 0.125 = 1 and -4 * 0.125
    // = -0.5.
    tween::Move(*object, {8, 0, -4}, 1.0f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(object->transform().Position().x, 1.0f) << "a quarter of the time, an eighth of the way";
    EXPECT_FLOAT_EQ(object->transform().Position().z, -0.5f);

    // Frames of 0.1 s do not add up to 1 exactly; the last step must still land on the target.
    const Vec3 target{1.3f, -2.7f, 0.9f};
    tween::Move(*object, target, 0.7f, tween::Space::World, tween::Ease::Linear).OnComplete(listener, "First");
    // 0.6 s of 0.7 is short of the end. Two more frames pass it however the sums of 0.1 round, and
    // the position is then compared exactly.
    Frames(6);
    EXPECT_EQ(counter->first, 0);
    EXPECT_NE(object->transform().Position(), target);
    Frames(2);
    EXPECT_EQ(object->transform().Position(), target);
    EXPECT_EQ(counter->first, 1);
    EXPECT_EQ(tween::RunningCount(), 0);
}

TEST_F(TweenTest, SameKindReplacesAndTheReplacedCompletionNeverComes) {
    tween::Move(*object, {5, 0, 0}, 0.5f).OnComplete(listener, "First");
    tween::Scale(*object, {2, 2, 2}, 0.3f).OnComplete(listener, "Second");  // another kind: untouched
    Frames(1);
    const tween::Tween replacement = tween::Move(*object, {0, 3, 0}, 0.5f).OnComplete(listener, "Second");
    Frames(10);
    EXPECT_EQ(counter->first, 0);
    // One call comes from the scale and one from the replacing move. Had the replaced move also
    // finished, First would have been counted.
    EXPECT_EQ(counter->second, 2);
    EXPECT_FALSE(replacement.IsRunning());
    EXPECT_EQ(object->transform().Position(), Vec3(0, 3, 0));
    EXPECT_EQ(object->transform().LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, ACompletionSeesEveryTweenOfItsFrameAtItsEnd) {
    // The completion belongs to the first tween made; the rotation made after it ends in the
    // same frame and must already stand at its end when the completion looks.
    eng::Quat seen{};
    tween::Move(*object, {1, 0, 0}, 0.5f).OnComplete([&] { seen = object->transform().Rotation(); });
    tween::Rotate(*object, {0, 90, 0}, 0.5f);
    Frames(10);
    // A quaternion and its negative are the same turn, hence the absolute value; 1 means the two
    // rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(seen, object->transform().Rotation())), 1.0f, 1e-6f);
}

TEST_F(TweenTest, LocalAndWorldSpaceUnderATurnedParent) {
    eng::GameObject* parent = eng::CurrentScene().CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 45, 0});
    object->transform().SetParent(&parent->transform(), false);
    eng::GameObject* other = eng::CurrentScene().CreateObject("Other");
    other->transform().SetParent(&parent->transform(), false);

    tween::Move(*object, {0, 0, 2}, 0.2f, tween::Space::Local);
    tween::Rotate(*object, {0, 90, 0}, 0.2f, tween::Space::World);
    // Under a parent turned by 45 degrees, a world target of 90 leaves a local angle of 45, while
    // a local target of 90 gives 45 + 90 = 135 in the world.
    tween::Rotate(*other, {0, 90, 0}, 0.2f, tween::Space::Local);
    Frames(3);
    EXPECT_EQ(object->transform().LocalPosition(), Vec3(0, 0, 2));
    EXPECT_NEAR(object->transform().EulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(object->transform().LocalEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(other->transform().EulerAngles().y, 135, 1e-3);
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    // From 350 to 10 is 20 degrees through 0. The long way would be 340 degrees and face -z at the
    // halfway point.
    object->transform().SetEulerAngles({0, 350, 0});
    tween::Rotate(*object, {0, 10, 0}, 1.0f, tween::Space::World, tween::Ease::Linear);
    Frames(1, 0.5f);
    const Vec3 forward = object->transform().Forward();  // halfway through 0, not through 180
    EXPECT_NEAR(forward.x, 0, 1e-5);
    EXPECT_NEAR(forward.z, 1, 1e-5);
}

TEST_F(TweenTest, RunsOnScaledTime) {
    // Ten frames are a full second, twice the tween's duration, yet at scale 0 none of it reaches
    // the tween.
    eng::Engine::Get().SetTimeScale(0);
    tween::Move(*object, {1, 0, 0}, 0.5f).OnComplete(listener, "First");
    Frames(10);
    EXPECT_EQ(object->transform().Position(), Vec3(0));
    eng::Engine::Get().SetTimeScale(0.5f);
    Frames(9);  // 0.45 s of the 0.5
    EXPECT_EQ(counter->first, 0);
    Frames(2);
    EXPECT_EQ(counter->first, 1);
}

TEST_F(TweenTest, KilledOrWithTheirObjectGoneNoCompletionComes) {
    eng::GameObject* doomed = eng::CurrentScene().CreateObject("Doomed");
    tween::Move(*doomed, {1, 0, 0}, 0.3f).OnComplete(listener, "First");
    tween::Move(*object, {1, 0, 0}, 0.3f).OnComplete(listener, "First");
    tween::Scale(*object, {3, 3, 3}, 0.3f).OnComplete([&] { ++counter->second; });
    Frames(1);
    eng::Destroy(doomed);
    // Must stop both the move and the scale, as it names no kind.
    tween::KillTweensOf(*object);
    Frames(5);
    EXPECT_EQ(counter->first, 0);
    EXPECT_EQ(counter->second, 0);
    EXPECT_EQ(tween::RunningCount(), 0);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenOfTheSameKind) {
    // The new move starts while the old one of the same kind is just ending, so clearing away the
    // finished tween must not take its successor with it. The successor has gained no time in that
    // frame, hence the position (1, 0, 0) below.
    tween::Move(*object, {1, 0, 0}, 0.2f).OnComplete([&] {
        tween::Move(*object, {1, 2, 0}, 0.2f).OnComplete(listener, "Second");
    });
    Frames(2);
    EXPECT_EQ(object->transform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(tween::RunningCount(), 1) << "the chained tween survives its maker's end";
    Frames(2);
    EXPECT_EQ(object->transform().Position(), Vec3(1, 2, 0));
    EXPECT_EQ(counter->second, 1);
}

}  // namespace tween_test
