// Foam and rinse on the shipped sneaker: the opening ignores the finger, the foam phase ends once
// with the whole upper foamed and the shoe swinging back, a press in that swing reports nothing,
// and the rinse brings a sponge of its own onto the clean material.
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "steps/sneaker/foam_clean/foam_clean_sneakers_input.h"
#include "steps/sneaker/foam_clean/foam_clean_sneakers_mechanics.h"
#include "sneaker_step_fixture.h"

namespace sneaker_foam_clean_test {

using State = foamCleanSneakersMechanics::State;
using sneaker_step_test::SneakerStepTest;

class FoamClean : public SneakerStepTest {
protected:
    foamCleanSneakersMechanics& StartFoam(float winPercent) {
        foamCleanSneakersMechanics& step = Start<foamCleanSneakersMechanics>("SO/Levels/Steps/SneakerClean");
        step.winPercent = winPercent;  // given to each sponge as it is bound
        EXPECT_TRUE(RunUntil([&] { return step.myState == State::foam; }));
        return step;
    }
    static eng::GameObject& Upper(const foamCleanSneakersMechanics& step) { return *step.myLeatherObj[0]; }
    static eng::Vec2 SpongeOnScreen(const foamCleanSneakersMechanics& step) {
        return ScreenOf(step.Tool()->transform().Position());
    }
    // The shoe's pose in its anchor, as the opening left it.
    static eng::Quat PlacedRotation() { return Shoe().transform().LocalRotation(); }
};

TEST_F(FoamClean, AFingerDownDuringTheOpeningNeitherMakesNorMovesTheSponge) {
    foamCleanSneakersMechanics& step = Start<foamCleanSneakersMechanics>("SO/Levels/Steps/SneakerClean");
    const eng::Vec2 middle(540, 900);
    Down(middle);
    EXPECT_EQ(step.myState, State::wait);
    eng::Vec2 at = middle;
    ASSERT_TRUE(RunUntil([&] {
        at.x += 3;
        Move(at);
        return step.myState == State::foam;
    }));
    ASSERT_TRUE(step.Tool());
    for (int i = 0; i < 20; ++i) Move(at += eng::Vec2(6, 4));
    // The upright drag waits for a press of its own.
    EXPECT_EQ(step.Tool()->transform().Position(), step.startInstrPos);
    EXPECT_FALSE(step._foamCleanSneakersInput->pressed);
    EXPECT_EQ(step._foamTool->WorkPixels(), 0);
    Up(at);
}

TEST_F(FoamClean, TheFoamPhaseEndsOnceAndTheShoeSwingsBackWhileThePhaseStillTakesTheFinger) {
    foamCleanSneakersMechanics& step = StartFoam(0.001f);
    const eng::Quat placed = PlacedRotation();
    eng::Transform& shoe = Shoe().transform();
    shoe.SetLocalEulerAngles(shoe.LocalEulerAngles() + eng::Vec3(0, 30, 0));  // as a scrub turns it
    eng::GameObject* first = step.Tool();
    foamTool* firstBrush = step._foamTool.Get();
    const std::shared_ptr<eng::Texture> assetMask = step.foamMaterial->GetTexture("_MaskTex");

    // One press: the first pass reaches the fraction.
    const eng::Vec2 on = SpongeOnScreen(step);
    Down(on);
    EXPECT_EQ(step.myState, State::foam);
    EXPECT_TRUE(firstBrush->IsMovingOut());
    EXPECT_FALSE(firstBrush->IsPressed());
    EXPECT_FALSE(step._foamCleanSneakersInput->pressed);
    EXPECT_FALSE(hapticManager::Instance->longHaptic);
    EXPECT_FALSE(uiManager::Instance->progressBarObj->ActiveSelf());
    EXPECT_TRUE(firstBrush->OnFinishFoam.Empty());
    // The whole upper shows foam at once, every part of it; the material's own mask is untouched.
    ASSERT_EQ(MaskOf(Upper(step)), firstBrush->WorkingCopy());
    EXPECT_TRUE(AllOf(*firstBrush->WorkingCopy(), 255));
    for (const auto& part : step.myLeatherObj) EXPECT_EQ(MaskOf(*part), firstBrush->WorkingCopy()) << part->Name();
    EXPECT_TRUE(AllOf(*assetMask, 0));

    // Still foaming while the shoe swings back: a press takes the departing sponge and foams with
    // it, but reports to nobody.
    Up(on);
    Frames(5);
    Down(on);
    for (int i = 0; i < 6; ++i) Move(on + eng::Vec2(20.0f * i, 0));
    EXPECT_EQ(step.myState, State::foam);
    EXPECT_EQ(step.Tool(), first);
    EXPECT_TRUE(firstBrush->IsPressed());
    EXPECT_FALSE(uiManager::Instance->progressBarObj->ActiveSelf());
    Up(on + eng::Vec2(100, 0));

    ASSERT_TRUE(RunUntil([&] { return step.myState == State::clean; }, 40));
    EXPECT_LT(glm::angle(shoe.LocalRotation() * glm::inverse(placed)), glm::radians(0.5f));
    // The rinse: a sponge of its own, the departing one forgotten, the clean material bound.
    ASSERT_TRUE(step.Tool());
    EXPECT_NE(step.Tool(), first);
    EXPECT_EQ(firstBrush->WorkPixels(), 0);
    EXPECT_TRUE(firstBrush->OnProgressChange.Empty());
    EXPECT_EQ(Upper(step).GetComponent<eng::MeshRenderer>()->SharedMaterial(), step.cleanMaterial);
    EXPECT_EQ(MaskOf(Upper(step)), step._foamTool->WorkingCopy());
    EXPECT_TRUE(AllOf(*step._foamTool->WorkingCopy(), 0));
    EXPECT_TRUE(uiManager::Instance->progressBarObj->ActiveSelf());
    EXPECT_EQ(step.startInstrPos, step.Tool()->transform().Position());
}

TEST_F(FoamClean, TheRinseLeavesTheUpperCleanAndFinishesASecondLater) {
    foamCleanSneakersMechanics& step = StartFoam(0.001f);
    const eng::Vec2 on = SpongeOnScreen(step);
    Down(on);
    Up(on);
    ASSERT_TRUE(RunUntil([&] { return step.myState == State::clean && step.Tool(); }, 60));
    foamTool* rinse = step._foamTool.Get();
    Down(SpongeOnScreen(step));
    EXPECT_EQ(step.myState, State::win);
    EXPECT_TRUE(rinse->IsMovingOut());
    EXPECT_TRUE(AllOf(*MaskOf(Upper(step)), 255));
    EXPECT_EQ(Upper(step).GetComponent<eng::MeshRenderer>()->SharedMaterial(), step.cleanMaterial);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    EXPECT_EQ(Shoe().seqArrNumb, 0);
    Frames(62);
    EXPECT_EQ(Shoe().seqArrNumb, 1);
}

}  // namespace sneaker_foam_clean_test
