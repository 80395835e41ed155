// The sole edge on the shipped sneaker: the carrier, and with it the camera and the cleaner,
// travels the road only while the finger is held; the lap ends the step with the whole edge wiped,
// also when the cleaner never touched it.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "steps/sneaker/sole_side/sole_side_sneaker_input.h"
#include "steps/sneaker/sole_side/sole_side_sneaker_mechanics.h"
#include "sneaker_step_fixture.h"

namespace sneaker_sole_side_test {

using State = soleSideSneakerMechanics::State;
using sneaker_step_test::SneakerStepTest;

class SoleSide : public SneakerStepTest {
protected:
    soleSideSneakerMechanics& StartWork() {
        soleSideSneakerMechanics& step = Start<soleSideSneakerMechanics>("SO/Levels/Steps/SneakerSideSoleClean");
        EXPECT_TRUE(RunUntil([&] { return step.myState == State::work; }));
        return step;
    }
    static eng::Vec2 CleanerOnScreen(const soleSideSneakerMechanics& step) { return ScreenOf(step.Tool()->transform().Position()); }
    static eng::Vec3 Carrier(const soleSideSneakerMechanics& step) { return step.cubePathObj->transform().Position(); }
    static void ExpectOnRoad(const soleSideSneakerMechanics& step) {
        EXPECT_LT(glm::distance(Carrier(step), step.roadPath->PointAtDistance(step.MoveTimer())), 1e-5f);
    }
};

TEST_F(SoleSide, TheCarrierTravelsWhileHeldAndWaitsWhereTheFingerLifted) {
    soleSideSneakerMechanics& step = StartWork();
    eng::Transform& carrier = step.cubePathObj->transform();
    EXPECT_EQ(step.Tool()->transform().Parent(), &carrier);
    EXPECT_EQ(gameManager::Instance->myCamObj->transform().Parent(), &carrier);
    EXPECT_EQ(step.MoveTimer(), 0);
    ExpectOnRoad(step);

    const eng::Vec2 on = CleanerOnScreen(step);
    Down(on);
    EXPECT_TRUE(step.isMoving);
    EXPECT_TRUE(step._cleanerTool->IsPressed());
    EXPECT_TRUE(hapticManager::Instance->longHaptic);
    for (int i = 0; i < 30; ++i) Move(on);
    EXPECT_NEAR(step.MoveTimer(), 30 * step.shoeRotateSpeed / 60.0f, 1e-4f);
    ExpectOnRoad(step);

    Up(on);  // the carrier takes this frame's step before the finger's release is read
    const float held = step.MoveTimer();
    EXPECT_NEAR(held, 31 * step.shoeRotateSpeed / 60.0f, 1e-4f);
    EXPECT_FALSE(step.isMoving);
    EXPECT_FALSE(step._cleanerTool->IsPressed());
    EXPECT_FALSE(hapticManager::Instance->longHaptic);
    const eng::Vec3 stopped = Carrier(step);
    Frames(30);
    EXPECT_EQ(step.MoveTimer(), held);
    EXPECT_EQ(Carrier(step), stopped);

    // A new press goes on from there.
    Down(CleanerOnScreen(step));
    Frames(10);
    EXPECT_NEAR(step.MoveTimer(), held + 10 * step.shoeRotateSpeed / 60.0f, 1e-4f);
    ExpectOnRoad(step);
}

TEST_F(SoleSide, TheFingersOffsetSteersTheCleanerAcrossTheEdgeButOnlyItsHeightIsHeld) {
    soleSideSneakerMechanics& step = StartWork();
    ASSERT_TRUE(step.isLimitingControl);
    ASSERT_LT(step.xMin, step.xMax);  // computed round the shoe...
    const eng::Vec2 on = CleanerOnScreen(step);
    Down(on);
    Move(on + eng::Vec2(-900, 1700));
    const eng::Vec3 cleaner = step.Tool()->transform().Position();
    // ...but not applied: the cleaner leaves them, only its height stays near where it began.
    EXPECT_TRUE(cleaner.x < step.xMin || cleaner.x > step.xMax || cleaner.z < step.zMin || cleaner.z > step.zMax);
    EXPECT_LE(std::abs(cleaner.y - step.startInstrPos.y), 0.15f + 1e-5f);
}

TEST_F(SoleSide, TheLapEndsTheStepWithTheWholeEdgeWipedEvenWhenTheCleanerNeverTouchedIt) {
    soleSideSneakerMechanics& step = StartWork();
    eng::GameObject& edge = *Shoe().heelNewObject;
    const std::shared_ptr<eng::Texture> assetMask = step.workMaterial->GetTexture("_MaskTex");
    step.Tool()->transform().SetForward({0, 1, 0});  // up, away from the edge
    step.shoeRotateSpeed = step.shoePath->Length() * 6;  // the lap in ten held frames

    const eng::Vec2 on = CleanerOnScreen(step);
    Down(on);  // the press frame: the carrier starts with the next one
    int held = 0;
    while (step.myState == State::work && held < 20) {
        Move(on);
        ++held;
    }
    EXPECT_EQ(held, 11);  // ten frames of travel, then the frame that finds the lap done
    EXPECT_EQ(step.myState, State::win);
    EXPECT_FALSE(step.isMoving);
    EXPECT_EQ(step.MoveTimer(), 0);
    EXPECT_TRUE(step._cleanerTool->IsMovingOut());
    ASSERT_EQ(MaskOf(edge), step._cleanerTool->WorkingCopy());
    EXPECT_TRUE(AllOf(*MaskOf(edge), 255));
    EXPECT_TRUE(AllOf(*assetMask, 0));  // the mask every such edge starts from
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    Frames(62);
    EXPECT_EQ(Shoe().seqArrNumb, 1);
}

}  // namespace sneaker_sole_side_test
