// The old shoe's polishing on the shipped game: polish builds up over time where the polisher
// stays, in steps of whole 1/255ths; a finger held over from before follows without polishing;
// the finish keeps the polisher going until it leaves; a painted leather keeps its colour.
#include <gmock/gmock.h>

#include "core/haptic_manager.h"
#include "platform/physics/physics.h"
#include "steps/oldshoe/leather_work.h"
#include "steps/oldshoe_leather_fixture.h"
#include "steps/oldshoe/painting/paint_mso_mechanics.h"
#include "steps/oldshoe/polishing/polish_mso_mechanics.h"
#include "tools/brushes/polish_tool.h"
#include "ui/color_selection_ui.h"
#include "ui/pages.h"

namespace oldshoe_polishing_test {

using State = polishMSOMechanics::State;
using eng::Vec2;
using Step = gameplayManager::MaleShoeOld;

class PolishingStep : public leather_test::LeatherLevel {
protected:
    static polishMSOMechanics& Polishing() { return *Shoe().gameObject().GetComponentInChildren<polishMSOMechanics>(); }
    static eng::GameObject* Polisher() { return Polishing().polishInstrumentObj.Get(); }
    static polishTool& Brush() { return *Polishing()._polishTool; }
    static bool Working() { return Polishing().myState == State::polish; }
    static Vec2 Grip() { return OnScreen(Polisher()->transform().Position()); }
};

TEST_F(PolishingStep, PolishBuildsUpWhereThePolisherStaysInWholeSteps) {
    Play({Step::polishing});
    ASSERT_TRUE(FramesUntil(Working, 10));
    // The pixel under the polisher's nose, where its rings are centred.
    const eng::Transform& nose = Polisher()->transform();
    eng::physics::RaycastHit hit;
    ASSERT_TRUE(eng::physics::Raycast(nose.Position(), nose.Forward(), hit));
    ASSERT_EQ(hit.gameObject, &Leather());
    const eng::Texture& copy = *Brush().WorkingCopy();
    const int cx = static_cast<int>(hit.textureCoord.x * static_cast<float>(copy.Width()));
    const int cy = static_cast<int>(hit.textureCoord.y * static_cast<float>(copy.Height()));
    const int rim = static_cast<int>(Brush().radiusCast) - 1;  // only the outer ring's first sample lands here

    Press(Grip());  // the press and the first pass in one frame
    EXPECT_EQ(copy.GetPixel8(cx, cy).r, 255) << "every sample of the inner ring falls on the centre";
    // 6 per second for 1/60 s is 25.5/255 a sample, stored as a whole 26.
    EXPECT_EQ(copy.GetPixel8(cx + rim, cy).r, 26);
    Frames(8);
    EXPECT_EQ(copy.GetPixel8(cx + rim, cy).r, 9 * 26);
    const int before = Brush().WorkPixels();
    Frames(1);
    EXPECT_EQ(copy.GetPixel8(cx + rim, cy).r, 255);
    EXPECT_GT(Brush().WorkPixels(), before);
    EXPECT_NE(uiManager::Instance->_progressBarUi->ProgressLabel(), "0%");
    EXPECT_EQ(LeatherLook().GetTexture(leather_work::kMask), Brush().WorkingCopy());
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 60);
}

TEST_F(PolishingStep, AFingerHeldFromBeforeMovesThePolisherWithoutPolishing) {
    Play({Step::polishing});
    Press({540, 300});  // during the shoe's placement
    ASSERT_TRUE(FramesUntil(Working, 10));
    const eng::Vec3 start = Polishing().startInstrPos;
    MoveTo({560, 320});
    Frames(2);
    // With no grab of its own the finger's point is the camera itself, within the window and limits.
    const eng::Vec3 at = Polisher()->transform().Position();
    EXPECT_NE(at, start);
    EXPECT_LE(std::abs(at.x - start.x), 0.25f + 1e-5f);
    EXPECT_GE(at.z, Polishing().xMin - 1e-5f);
    EXPECT_LE(at.z, Polishing().xMax + 1e-5f);
    EXPECT_FALSE(Brush().IsPressed());
    EXPECT_EQ(Brush().WorkPixels(), 0);
    EXPECT_TRUE(All(*Brush().WorkingCopy(), 0));

    Release({560, 320});
    Press(Grip());
    EXPECT_TRUE(Brush().IsPressed());
    EXPECT_TRUE(hapticManager::Instance->longHaptic);
}

TEST_F(PolishingStep, TheFinishLeavesThePolisherWorkingUntilItIsGone) {
    Play({Step::polishing});
    Polishing().winPercent = 0.002f;
    ASSERT_TRUE(FramesUntil(Working, 10));
    const std::shared_ptr<eng::Texture> authoredMask = Polishing().polishMaterial->GetTexture(leather_work::kMask);
    polishTool& polisher = Brush();
    Press(Grip());
    ASSERT_TRUE(FramesUntil([] { return Polishing().myState == State::win; }, 1));

    EXPECT_FALSE(uiManager::Instance->progressBarObj->ActiveInHierarchy());
    EXPECT_FALSE(hapticManager::Instance->longHaptic);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    EXPECT_TRUE(polisher.IsMovingOut());
    EXPECT_TRUE(polisher.IsPressed()) << "not released: it slides out still going";
    EXPECT_TRUE(All(*LeatherLook().GetTexture(leather_work::kMask), 255));
    EXPECT_TRUE(All(*authoredMask, 0));
    Release(Grip());
    ASSERT_TRUE(FramesUntil([] { return Shoe().seqArrNumb == 1; }, 1.1f));
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 60);
}

// A painting earlier in the day leaves its colour, which the polish only makes shine.
TEST_F(PolishingStep, APaintedLeatherKeepsItsColourUnderThePolish) {
    Play({Step::painting, Step::polishing});
    auto& painting = *Shoe().gameObject().GetComponentInChildren<paintMSOMechanics>();
    painting.winPercent = 0.002f;
    ASSERT_TRUE(FramesUntil([&] { return painting.myState == paintMSOMechanics::State::chooseColor; }, 10));
    colorSelectionUI& panel = *uiManager::Instance->_colorSelectionUi;
    panel.PressColor2();
    panel.PressNextButton();
    ASSERT_TRUE(FramesUntil([&] { return painting.myState == paintMSOMechanics::State::paint; }, 10));
    Press(OnScreen(painting.paintInstrumentObj->transform().Position()));
    Release({0, 0});
    ASSERT_TRUE(FramesUntil([] { return Shoe().seqArrNumb == 1; }, 2));

    const eng::Color blue = painting.colorsToSelect[1];
    EXPECT_EQ(LeatherLook().shader, Polishing().polishMaterial->shader);
    EXPECT_EQ(LeatherLook().GetColor("_Color"), blue);
    EXPECT_EQ(LeatherLook().GetColor("_ColorB"), blue);
    EXPECT_NE(Polishing().polishMaterial->GetColor("_Color"), blue);
}

TEST_F(PolishingStep, AnUnpaintedLeatherIsPolishedInItsOwnWornColour) {
    Play({Step::polishing});
    EXPECT_EQ(LeatherLook().GetColor("_Color"), Polishing().polishMaterial->GetColor("_Color"));
    EXPECT_EQ(LeatherLook().GetTexture("_MainTex"), Polishing().polishMaterial->GetTexture("_MainTex"));
}

}  // namespace oldshoe_polishing_test
