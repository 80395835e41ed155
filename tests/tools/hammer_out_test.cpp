// The nail puller: catching one nail, the flight, the pull by finger movement, the nail's exit.
#include "platform/anim/animator.h"
#include "tool_fixture.h"
#include "tools/hammer_out.h"

namespace tools_test {
namespace hammer_out_test {

using State = hammerOut::State;

class Puller : public ToolTest {
protected:
    // A puller whose small trigger sits at its jaws, flying in 0.2 s and pulling at twice the
    // finger's time: a nail is out after half a second of movement.
    hammerOut* MakePuller(const eng::Vec3& position) {
        eng::GameObject* o = Make("Puller", position);
        KinematicBody(o);
        Box(o, {0.02f, 0.02f, 0.02f}, true);
        auto* puller = o->AddComponent<hammerOut>();
        puller->flyTime = 0.2f;
        puller->workSpeed = 2;
        puller->endPositionOffset = {0, 0.1f, 0};
        puller->endEulerOffset = {0, 0, 30};
        auto* animator = Make("Model", position, o)->AddComponent<eng::Animator>();
        animator->states.resize(2);
        puller->pliersAnim = animator;
        puller->OnHammerTriggerCatch.Subscribe(reports, &Reports::Catch);
        puller->OnHammerReady.Subscribe(reports, &Reports::Ready);
        puller->OnHammerFinish.Subscribe(reports, &Reports::Object);
        return puller;
    }
    static int Grip(const hammerOut& puller) { return puller.pliersAnim->GetInteger("animInt"); }
    // Finger movement for `frames` frames, as the nails-out input reports it.
    static void Rub(hammerOut& puller, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            puller.IncreaseNailWorkProgression();
        }
    }
};

// Waiting, the puller ignores the nail under it; moving, it takes it, flies onto it and grips.
// The pull advances only with finger movement, and past 1 the nail is out: reported, a circle
// where it stood, shrunk away and gone a second later. Movement after that changes nothing.
TEST_F(Puller, FliesOntoTheNailItTouchesAndPullsOnlyWhileTheFingerMoves) {
    hammerOut* puller = MakePuller({0.3f, 0.01f, 0});
    nail* old = MakeNail("Nail", {0.3f, 0, 0});
    old->transform().SetEulerAngles({0, 40, 0});
    const eng::Handle<eng::GameObject> nailObject(&old->gameObject());
    Frames(5);
    EXPECT_TRUE(reports->seen.empty());

    puller->SetState(State::moving);
    Frames(3);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"catch"}));
    EXPECT_EQ(puller->myState, State::gotoNail);
    Frames(15);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"catch", "ready"}));
    EXPECT_EQ(puller->myState, State::working);
    EXPECT_LT(Distance(puller->transform().Position(), {0.3f, 0, 0}), 1e-5f);
    EXPECT_LT(Distance(puller->transform().EulerAngles(), {0, 40, 0}), 1e-3f);
    EXPECT_EQ(Grip(*puller), 1);
    EXPECT_EQ(old->transform().Parent(), &puller->transform());

    Frames(60);  // the finger rests
    EXPECT_EQ(puller->workingProgression, 0);
    EXPECT_LT(Distance(puller->transform().Position(), {0.3f, 0, 0}), 1e-5f);

    Rub(*puller, 15);  // a quarter of a second: half way
    EXPECT_NEAR(puller->workingProgression, 0.5f, 1e-4f);
    EXPECT_LT(Distance(puller->transform().Position(), {0.3f, 0.05f, 0}), 1e-4f);
    EXPECT_LT(Distance(puller->transform().EulerAngles(), {0, 40, 15}), 1e-2f);
    EXPECT_LT(Distance(old->transform().Position(), {0.3f, 0.05f, 0}), 1e-4f) << "the nail rides with the puller";
    EXPECT_TRUE(Circles().empty());

    Rub(*puller, 16);
    EXPECT_EQ(puller->myState, State::fin);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"catch", "ready", "Nail"}));
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_LT(Distance(Circles()[0], {0.3f, 0, 0}), 1e-5f);
    Rub(*puller, 12);  // 0.2 s: shrunk, and no more progress or effects
    EXPECT_LT(glm::length(old->transform().LocalScale()), 1e-5f);
    EXPECT_EQ(Circles().size(), 1u);
    EXPECT_EQ(reports->seen.size(), 3u);
    Frames(50);
    EXPECT_FALSE(nailObject);
}

// Two nails under the puller at once: one is taken, the other waits for the next `moving`. The
// nail just pulled rides on the puller and is not taken again.
TEST_F(Puller, TouchingTwoNailsTakesOneAndTheOtherOnlyAfterIt) {
    hammerOut* puller = MakePuller({0.006f, 0, 0});
    MakeNail("First", {0, 0, 0});
    MakeNail("Second", {0.012f, 0, 0});
    reports->onObject = [puller] { puller->SetState(State::moving); };  // the next nail, as the step asks
    puller->SetState(State::moving);
    Frames(20);
    ASSERT_EQ(reports->seen, (std::vector<std::string>{"catch", "ready"}));
    EXPECT_EQ(puller->myNailObject->Name(), "First");
    Rub(*puller, 31);
    EXPECT_EQ(reports->seen.back(), "First");
    EXPECT_EQ(puller->myState, State::moving);
    Frames(20);  // the pulled nail is still in the jaws
    EXPECT_EQ(reports->Count("catch"), 1);

    puller->transform().SetPosition({0.012f, 0.01f, 0});
    Frames(20);
    EXPECT_EQ(reports->Count("catch"), 2);
    EXPECT_EQ(puller->myNailObject->Name(), "Second");
}

// A puller taken away during its flight leaves the nail where it was; nothing more is reported.
TEST_F(Puller, DestroyedDuringTheFlightLeavesTheNailInPlace) {
    hammerOut* puller = MakePuller({0.3f, 0.01f, 0});
    nail* old = MakeNail("Nail", {0.3f, 0, 0});
    puller->SetState(State::moving);
    Frames(4);
    ASSERT_EQ(puller->myState, State::gotoNail);
    eng::Destroy(&puller->gameObject());
    Frames(30);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"catch"}));
    EXPECT_EQ(old->transform().Parent(), nullptr);
    EXPECT_LT(Distance(old->transform().Position(), {0.3f, 0, 0}), 1e-6f);
}

}  // namespace hammer_out_test
}  // namespace tools_test
