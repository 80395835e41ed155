// The hammer and the nails it drives: strikes from the animation's event, two to flush.
#include "platform/anim/animator.h"
#include "platform/render/material.h"
#include "tool_fixture.h"
#include "tools/hammer_in.h"

namespace tools_test {
namespace hammer_in_test {

using eng::haptics::Pulse;

class Hammer : public ToolTest {
protected:
    // A hammer whose trigger hangs under its head, with the animated child that strikes a quarter
    // second into each half-second loop (so every 0.25 s at the hammer's speed of 2).
    hammerIn* MakeHammer(const eng::Vec3& position) {
        eng::GameObject* o = Make("Hammer", position);
        KinematicBody(o);
        Box(o, {0.014f, 0.1f, 0.014f}, true)->center = {0, -0.04f, 0};
        auto* hammer = o->AddComponent<hammerIn>();
        hammer->workSpeed = 2;
        eng::GameObject* swing = Make("Swing", position, o);
        auto* animator = swing->AddComponent<eng::Animator>();
        auto loop = std::make_shared<eng::AnimationClip>();
        loop->length = 0.5f;
        loop->events = {{0.25f, "HitTime"}};
        animator->states = {{}, {loop, 1}};
        swing->AddComponent<hammerInAnim>();
        hammer->myAnim = animator;
        return hammer;
    }
    // A new nail 3 cm above its hole, which is turned 20 degrees about z.
    nail* MakeNewNail(const std::string& name, const eng::Vec3& position) {
        eng::GameObject* hole = Make(name + "Hole", position - eng::Vec3(0, 0.03f, 0));
        hole->transform().SetEulerAngles({0, 0, 20});
        nail* n = MakeNail(name, position, 2, hole);
        n->OnFinishSpike.Subscribe(reports, &Reports::Nail);
        return n;
    }
    static void Work(hammerIn& hammer) {
        hammer.SetState(hammerIn::State::moving);
        hammer.StartPressed();
    }
    static int AnimInt(const hammerIn& hammer) { return hammer.myAnim->GetInteger("animInt"); }
    static int Strikes() { return Pulses(Pulse::Success); }
    // Frames until `strikes` strikes have come, at most `seconds`.
    static void UntilStrikes(int strikes, float seconds = 2) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && Strikes() < strikes; ++i) Frames(1);
    }
    static float Depth(const nail& n) { return n.transform().Position().y; }
};

// Held over a new nail with the finger down, the hammer hammers: the first strike drives the
// nail half way to its hole's pose, the second home, where it disappears, shows the circle and
// reports itself once.
TEST_F(Hammer, TwoStrikesDriveANailHome) {
    hammerIn* hammer = MakeHammer({0, 0.02f, 0});
    nail* n = MakeNewNail("Nail", {0, 0, 0});
    Work(*hammer);
    Frames(3);
    EXPECT_EQ(AnimInt(*hammer), 1);
    EXPECT_TRUE(n->isCatched);
    EXPECT_EQ(hammer->myNail.Get(), n);

    UntilStrikes(1);
    ASSERT_EQ(Strikes(), 1);
    EXPECT_NEAR(Depth(*n), -0.015f, 1e-5f);
    EXPECT_NEAR(n->transform().EulerAngles().z, 10, 1e-3f);
    EXPECT_TRUE(reports->seen.empty());
    UntilStrikes(2);
    ASSERT_EQ(Strikes(), 2);
    EXPECT_NEAR(Depth(*n), -0.03f, 1e-5f);
    EXPECT_NEAR(n->transform().EulerAngles().z, 20, 1e-3f);
    EXPECT_EQ(n->myRender->GetMaterial().color(), eng::Color(0, 0, 0, 0));
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"Nail"}));
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_LT(Distance(Circles()[0], {0, -0.03f, 0}), 1e-5f);
}

// No hammering unless the hammer is steered, the finger is down and the nail still needs strikes.
// A nail already home that stays the hammer's nail while the loop still runs (nobody stopped it)
// is struck again and reports itself again: the step is the one that ignores that repeat.
TEST_F(Hammer, HammersOnlyASteeredPressedHammerOverANailThatNeedsStrikes) {
    struct Case {
        const char* name;
        bool steered, pressed;
        int spikeTimes;
    } cases[] = {
        {"finger up", true, false, 2},
        {"not steered yet", false, true, 2},
        {"nail already home", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hammerIn* hammer = MakeHammer({0, 0.02f, 0});
        nail* n = MakeNewNail("Nail", {0, 0, 0});
        n->spikeTimes = c.spikeTimes;
        if (c.steered) hammer->SetState(hammerIn::State::moving);
        hammer->pressed = c.pressed;
        Frames(120);
        EXPECT_EQ(AnimInt(*hammer), 0);
        EXPECT_EQ(Strikes(), 0);
        EXPECT_NEAR(Depth(*n), 0, 1e-6f);
        ResetScene();
    }

    hammerIn* hammer = MakeHammer({0, 0.02f, 0});
    nail* n = MakeNewNail("Nail", {0, 0, 0});
    n->spikeTimes = 1;
    Work(*hammer);
    UntilStrikes(2);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"Nail", "Nail"}));
    EXPECT_EQ(Circles().size(), 2u);
    EXPECT_NEAR(Depth(*n), -0.03f, 1e-5f);
}

// Lifting the finger after one strike stops the hammering with the nail half way; pressing again
// over it needs one strike more. Leaving the nail lets it go; coming back catches it again from
// where it stands.
TEST_F(Hammer, LiftingOrLeavingKeepsTheNailWhereItIs) {
    hammerIn* hammer = MakeHammer({0, 0.02f, 0});
    nail* n = MakeNewNail("Nail", {0, 0, 0});
    Work(*hammer);
    UntilStrikes(1);
    hammer->EndPressed();
    EXPECT_EQ(AnimInt(*hammer), 0);
    Frames(90);
    EXPECT_EQ(Strikes(), 1);

    hammer->transform().SetPosition({0.2f, 0.02f, 0});
    Frames(2);
    EXPECT_FALSE(n->isCatched);
    EXPECT_EQ(hammer->myNail.Get(), nullptr);
    hammer->transform().SetPosition({0, 0.02f, 0});
    hammer->StartPressed();
    UntilStrikes(2);
    EXPECT_NEAR(Depth(*n), -0.03f, 1e-5f);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"Nail"}));
}

// A strike that comes while the hammer has no nail gives its vibration and moves nothing.
TEST_F(Hammer, AStrikeWithoutANailOnlyVibrates) {
    hammerIn* hammer = MakeHammer({0.5f, 0.02f, 0});
    nail* n = MakeNewNail("Nail", {0, 0, 0});
    Work(*hammer);
    Frames(2);
    hammer->gameObject().transform().Child(0)->gameObject().SendMessage("HitTime");
    EXPECT_EQ(Strikes(), 1);
    EXPECT_NEAR(Depth(*n), 0, 1e-6f);
    EXPECT_EQ(n->spikeTimes, 2);
}

// Two nails under the hammer: each is driven home and reported once. The one finished first
// stays under the hammer but does not take the strikes from the other.
TEST_F(Hammer, TwoNailsUnderTheHammerAreEachDrivenOnce) {
    hammerIn* hammer = MakeHammer({0.006f, 0.02f, 0});
    nail* first = MakeNewNail("First", {0, 0, 0});
    nail* second = MakeNewNail("Second", {0.012f, 0, 0});
    // What the nails-in step does with a nail that is home: stop the hammer and forget the nail.
    reports->onNail = [hammer] {
        hammer->myAnim->SetInteger("animInt", 0);
        hammer->myNail = nullptr;
    };
    Work(*hammer);
    UntilStrikes(6, 4);
    EXPECT_NEAR(Depth(*first), -0.03f, 1e-5f);
    EXPECT_NEAR(Depth(*second), -0.03f, 1e-5f);
    EXPECT_EQ(reports->Count("First"), 1);
    EXPECT_EQ(reports->Count("Second"), 1);
    EXPECT_EQ(Strikes(), 4);
}

// A hammer taken away after one strike leaves the nail half way, and a new hammer finishes it with
// one more; a nail taken away from under the hammer leaves it without a nail.
TEST_F(Hammer, ADestroyedHammerOrNailLeavesTheOtherConsistent) {
    hammerIn* hammer = MakeHammer({0, 0.02f, 0});
    nail* n = MakeNewNail("Nail", {0, 0, 0});
    Work(*hammer);
    UntilStrikes(1);
    eng::Destroy(&hammer->gameObject());
    Frames(30);
    EXPECT_NEAR(Depth(*n), -0.015f, 1e-5f);
    EXPECT_EQ(n->spikeTimes, 1);

    hammerIn* next = MakeHammer({0, 0.02f, 0});
    Work(*next);
    UntilStrikes(2);
    EXPECT_NEAR(Depth(*n), -0.03f, 1e-5f);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"Nail"}));

    nail* other = MakeNewNail("Other", {0.3f, 0, 0});
    next->transform().SetPosition({0.3f, 0.02f, 0});
    Frames(3);
    ASSERT_EQ(next->myNail.Get(), other);
    eng::Destroy(&other->gameObject());
    Frames(2);
    EXPECT_EQ(next->myNail.Get(), nullptr);
    EXPECT_EQ(AnimInt(*next), 0);
    next->gameObject().transform().Child(0)->gameObject().SendMessage("HitTime");
    EXPECT_EQ(Strikes(), 3);
}

}  // namespace hammer_in_test
}  // namespace tools_test
