// The nails-out step on the shipped shoe: which nail the puller takes, what pulls it, and what
// counts as the old heel in the bin.
#include "nail_steps_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "steps/oldshoe/nails_out/nail_out_mso_input.h"
#include "steps/oldshoe/nails_out/nail_out_mso_mechanics.h"
#include "steps/step_player.h"
#include "tools/hammer_out.h"
#include "tools/nail.h"
#include "tools/trash_tool.h"

namespace nail_steps_test {
namespace oldshoe_nails_out_test {

using State = nailOutMSOMechanics::State;

class NailsOut : public NailStepTest {
protected:
    void SetUp() override {
        NailStepTest::SetUp();
        PlayLevel("SO/Levels/Steps/OldShoeNailsOut", [] { return Step().myState == State::controlHammer; });
    }
    static nailOutMSOMechanics& Step() { return StepOfShoe<nailOutMSOMechanics>(); }
    static hammerOut& Puller() { return *Step()._hammerOut; }
    // The nails still in the heel.
    static std::vector<nail*> InHeel() { return Step().myHeel->GetComponentsInChildren<nail>(); }
    // The puller hovering at its height over a point of the heel.
    static void HoverOver(const eng::Vec3& point) {
        eng::Transform& t = Puller().transform();
        t.SetPosition({point.x, t.Position().y, point.z});
    }
    // Hovers over the nail and waits for the grip; the finger is then down at `finger`.
    void Grip(const nail& n, const eng::Vec2& finger) {
        HoverOver(n.transform().Position());
        ASSERT_TRUE(Until([] { return Step().myState == State::nailOut; }));
        Pointer(eng::PointerEventKind::Down, finger);
        Frames(1, kFrame);
    }
    // Plays the step as the autoplay does until `done`.
    bool PlayUntil(const std::function<bool()>& done) {
        std::unique_ptr<autoplay::StepPlayer> player = autoplay::CreateStepPlayer(Step());
        for (int attempt = 0; attempt < 60 && !done(); ++attempt) {
            if (!Until([&] { return player->Ready(Step()) || done(); })) return false;
            if (done()) break;
            Frames(30);  // a look, as a person takes
            if (std::optional<autoplay::Gesture> next = player->Next(Step())) Perform(next);
        }
        return done();
    }
};

// Over two nails at once the puller takes one; the other stays in the heel until the puller is
// steered over it after the first is out.
TEST_F(NailsOut, OfTwoNailsTouchedAtOnceTheFirstIsPulledAndTheOtherWaits) {
    const std::vector<nail*> nails = InHeel();
    ASSERT_EQ(nails.size(), 6u);
    const eng::Handle<nail> first(nails[0]), second(nails[1]);
    HoverOver(0.5f * (first->transform().Position() + second->transform().Position()));
    int catches = 0;
    State last = Step().myState;
    const auto watch = [&] {
        if (Step().myState == State::gotoNail && last != State::gotoNail) ++catches;
        last = Step().myState;
    };
    for (int i = 0; i < 60; ++i, watch()) Frames(1, kFrame);
    ASSERT_EQ(Step().myState, State::nailOut);
    const eng::GameObject* taken = Puller().myNailObject.Get();
    ASSERT_TRUE(taken == &first->gameObject() || taken == &second->gameObject());
    const eng::Handle<nail> other = taken == &first->gameObject() ? second : first;

    const eng::Vec2 finger = PixelOf(Puller().transform().Position()) + eng::Vec2(100, -200);
    Pointer(eng::PointerEventKind::Down, finger);
    for (int i = 0; i < 90 && Step().allNails.size() == 6; ++i, watch()) Rub(finger, 1, 20);
    Pointer(eng::PointerEventKind::Up, finger);
    for (int i = 0; i < 30; ++i, watch()) Frames(1, kFrame);
    EXPECT_EQ(Step().allNails.size(), 5u);
    EXPECT_EQ(catches, 1);
    EXPECT_TRUE(other->transform().IsChildOf(&Step().myHeel->transform())) << "still in the heel";

    HoverOver(other->transform().Position());
    for (int i = 0; i < 30; ++i, watch()) Frames(1, kFrame);
    EXPECT_EQ(catches, 2);
    EXPECT_EQ(Puller().myNailObject.Get(), &other->gameObject());
}

// Only frames in which the finger moved while the puller grips pull, however little it moved; a
// resting finger pulls nothing, and movement during the flight onto the nail counts at most as
// the one frame in which the grip finds the finger away from where it was last seen.
TEST_F(NailsOut, OnlyFramesOfMovementWhileGrippingPull) {
    struct Case {
        const char* name;
        float pixels;      // to and fro each frame while gripping
        bool rubInFlight;  // the finger also moves during the flight onto the nail
        float minFrames, maxFrames;
    } cases[] = {{"resting", 0, false, 0, 0}, {"one pixel", 1, false, 20, 20}, {"forty pixels", 40, false, 20, 20},
                 {"moved in flight, then rests", 0, true, 0, 1}};
    std::vector<nail*> nails = InHeel();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const eng::Vec2 finger = PixelOf(nails[i]->transform().Position()) + eng::Vec2(100, -200);
        if (c.rubInFlight) {
            HoverOver(nails[i]->transform().Position());
            Pointer(eng::PointerEventKind::Down, finger);
            Frames(1, kFrame);
            for (int f = 0; f < 60 && Step().myState != State::nailOut; ++f) Rub(finger, 1, 30);
            ASSERT_EQ(Step().myState, State::nailOut);
            Pointer(eng::PointerEventKind::Move, finger);  // where the last counted movement left it
        } else {
            Grip(*nails[i], finger);
        }
        Rub(finger, 20, c.pixels);
        const float perFrame = kFrame * Puller().workSpeed;
        EXPECT_GE(Puller().workingProgression, c.minFrames * perFrame - 1e-4f);
        EXPECT_LE(Puller().workingProgression, c.maxFrames * perFrame + 1e-4f);
        // Out, for the next case.
        for (int f = 0; f < 120 && Step().myState == State::nailOut; ++f) Rub(finger, 1, 5);
        Pointer(eng::PointerEventKind::Up, finger);
        Frames(1, kFrame);
        ASSERT_EQ(Step().myState, State::controlHammer);
    }
}

// In the heel drop only the old heel itself in the bin's trigger wins: a press on nothing picks
// nothing up, the heel let go beside the bin goes back with a light pulse, another thing on the
// bin's layer that falls in is ignored; once won, the heel leaving and coming back counts no more.
TEST_F(NailsOut, OnlyTheOldHeelInTheBinWinsAndOnlyOnce) {
    ASSERT_TRUE(PlayUntil([] { return Step().myState == State::heelDrop; }));
    eng::GameObject& heel = *Step().myHeel;
    const nailOutMSOInput& input = *Step().gameObject().GetComponent<nailOutMSOInput>();
    eng::GameObject& bin = *Step().trashObject;
    const eng::Vec3 heelAt = heel.transform().Position();

    Pointer(eng::PointerEventKind::Down, {60, 60});  // bare counter
    Frames(2);
    EXPECT_FALSE(input.isDroping);
    Pointer(eng::PointerEventKind::Up, {60, 60});
    Frames(1, kFrame);

    Pointer(eng::PointerEventKind::Down, PixelOf(heelAt));
    Frames(1, kFrame);
    ASSERT_TRUE(input.isDroping);
    EXPECT_NEAR(heel.transform().Position().y, heelAt.y + nailOutMSOInput::kHeelLift, 1e-4f);
    const int light = Pulses(eng::haptics::Pulse::Light);
    Pointer(eng::PointerEventKind::Move, PixelOf(heelAt) + eng::Vec2(-120, 0));
    Frames(2);
    Pointer(eng::PointerEventKind::Up, PixelOf(heelAt) + eng::Vec2(-120, 0));
    Frames(1, kFrame);
    EXPECT_LT(glm::distance(heel.transform().Position(), heelAt), 1e-5f);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Light), light + 1);

    eng::GameObject* other = eng::CurrentScene().CreateObject("Rag");
    other->SetLayer(trashTool::kTrashLayer);
    other->transform().SetPosition(bin.transform().Position() + eng::Vec3(0, 0.35f, 0));
    other->AddComponent<eng::BoxCollider>()->size = eng::Vec3(0.04f);
    other->AddComponent<eng::Rigidbody>();
    Frames(40);
    EXPECT_EQ(Step().myState, State::heelDrop);

    const eng::Vec3 lifted = heelAt + eng::Vec3(0, nailOutMSOInput::kHeelLift, 0);
    const eng::Vec3 binAt = bin.transform().Position();
    Perform(autoplay::LevelDragWorld(heelAt, lifted, {{binAt.x, lifted.y, binAt.z}}, 0.6f,
                                     eng::Vec2(nailOutMSOInput::kHeelNudge, 0)));
    ASSERT_EQ(Step().myState, State::win);
    EXPECT_EQ(heel.transform().Parent(), &bin.transform());
    ASSERT_TRUE(heel.GetComponent<eng::Rigidbody>());

    // Out of the bin and back in before it leaves.
    heel.GetComponent<eng::Rigidbody>()->isKinematic = true;
    heel.transform().SetPosition(binAt + eng::Vec3(0.4f, 0.2f, 0));
    Frames(2);
    heel.transform().SetPosition(binAt + eng::Vec3(0, 0.2f, 0));
    Frames(2);
    EXPECT_EQ(heel.GetComponents<eng::Rigidbody>().size(), 1u);
    EXPECT_EQ(Step().myState, State::win);
    Frames(60);
    EXPECT_EQ(Count("MECHANICS Finish Mechanics NailsOut"), 1);
    EXPECT_TRUE(Step()._trashTool->moveOut) << "the bin leaves with the heel";
}

// A puller taken away while it grips a nail leaves a finger that rubs on harmless.
TEST_F(NailsOut, APullerDestroyedWhileGrippingLeavesTheFingerHarmless) {
    const eng::Vec2 finger = PixelOf(InHeel()[0]->transform().Position()) + eng::Vec2(100, -200);
    Grip(*InHeel()[0], finger);
    eng::Destroy(&Puller().gameObject());
    Rub(finger, 30, 10);
    Pointer(eng::PointerEventKind::Up, finger);
    Frames(2);
    EXPECT_FALSE(Step()._hammerOut);
    EXPECT_EQ(Step().myState, State::nailOut);
}

}  // namespace oldshoe_nails_out_test
}  // namespace nail_steps_test
