// The old shoe's painting on the shipped game: the colour is chosen on the panel before the camera
// comes close, shows in its three places, and a finger only paints from a press in the working
// state; the finish fills the leather in the middle of a stroke.
#include <gmock/gmock.h>

#include "core/haptic_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/widgets.h"
#include "steps/oldshoe/leather_work.h"
#include "steps/oldshoe_leather_fixture.h"
#include "steps/oldshoe/painting/paint_mso_input.h"
#include "steps/oldshoe/painting/paint_mso_mechanics.h"
#include "steps/oldshoe/polishing/polish_mso_mechanics.h"
#include "tools/brushes/paint_tool.h"
#include "ui/color_selection_ui.h"
#include "ui/pages.h"

namespace oldshoe_painting_test {

using State = paintMSOMechanics::State;
using eng::Vec2;

// Each test here begins with a level that lists the painting step alone. The accessors look their
// object up again at each call and keep no pointer, because the gun appears only when the paint
// state begins and a later run brings another one.
class PaintingStep : public leather_test::LeatherLevel {
protected:
    void SetUp() override {
        LeatherLevel::SetUp();
        Play({gameplayManager::MaleShoeOld::painting});
    }
    static paintMSOMechanics& Step() { return *Shoe().gameObject().GetComponentInChildren<paintMSOMechanics>(); }
    static colorSelectionUI& Panel() { return *uiManager::Instance->_colorSelectionUi; }
    // Null until the paint state begins, so tests compare it with nullptr to tell whether the gun
    // has been handed out.
    static eng::GameObject* Gun() { return Step().paintInstrumentObj.Get(); }
    // Dereferenced without a check: call it only after Spraying() has been true.
    static paintTool& Brush() { return *Step()._paintTool; }

    // A tap where a widget of the panel shows, as a finger gives it.
    static void TapWidget(const eng::GameObject& widget) {
        // The point comes from the widget's rectangle on the screen, so a tap still lands after
        // the panel is laid out differently.
        const Vec2 at = widget.GetComponent<eng::RectTransform>()->ScreenRect().Center();
        Press(at);
        Release(at);
    }
    static void ChooseColour(size_t swatch) {
        // A failed ASSERT leaves only this helper, not the test that called it. The tests' own
        // ASSERT on Spraying is what stops them afterwards.
        ASSERT_TRUE(FramesUntil([] { return Step().myState == State::chooseColor; }, 10));
        Frames(1);
        TapWidget(Panel().allRamkasImages.at(swatch)->gameObject());
        // Next is found by its object's name. The return ends the helper at the first match, so
        // FAIL is reached only when no button carries that name.
        for (const eng::Button* button : Panel().gameObject().GetComponentsInChildren<eng::Button>())
            if (button->gameObject().Name() == "NextButton") return TapWidget(button->gameObject());
        FAIL() << "the panel has no Next button";
    }
    static paintMSOInput& Input() { return *Step().gameObject().GetComponent<paintMSOInput>(); }
    static bool Spraying() { return Step().myState == State::paint; }
};

// The state stays chooseColor both while the panel is open and during the camera's approach, so
// the state alone can't tell the two apart. The panel's visibility and the field of view do: 60
// while choosing, below 60 on the way, 50 on arrival.
TEST_F(PaintingStep, TheColourIsChosenBeforeTheCameraComesClose) {
    ASSERT_TRUE(FramesUntil([] { return Step().myState == State::chooseColor; }, 10));
    EXPECT_TRUE(Panel().gameObject().ActiveInHierarchy());
    const eng::Vec3 overview = MainCamera().transform().Position();
    // The player may take their time; a drag over the shoe meanwhile paints nothing.
    Press(OnScreen(Leather().transform().Position()));
    Frames(30);
    MoveTo(OnScreen(Leather().transform().Position()) + Vec2(200, 0));
    Frames(90);
    Release(OnScreen(Leather().transform().Position()));
    EXPECT_EQ(Step().myState, State::chooseColor);
    // Compared exactly, without a tolerance: the camera must not have started to move at all
    // during the drag.
    EXPECT_EQ(MainCamera().transform().Position(), overview);
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 60);
    EXPECT_EQ(Gun(), nullptr);
    // The same texture object as the material's own, so no working copy is on the leather yet.
    // Once painting has begun the mask is the brush's WorkingCopy() instead.
    EXPECT_EQ(LeatherLook().GetTexture(leather_work::kMask), Step().paintMaterial->GetTexture(leather_work::kMask));

    TapWidget(Panel().allRamkasImages.at(2)->gameObject());
    EXPECT_EQ(Step().myState, State::chooseColor) << "a swatch alone picks, Next reports";
    // Taps the same swatch again and then Next. Swatches and colorsToSelect share one index from
    // zero, so 2 is the third of each.
    ChooseColour(2);
    // The panel went before the step heard the colour; the approach runs with no gun yet.
    EXPECT_FALSE(Panel().gameObject().ActiveInHierarchy());
    EXPECT_EQ(Step().selectedColor, Step().colorsToSelect[2]);
    EXPECT_EQ(Step().myState, State::chooseColor);
    EXPECT_EQ(Gun(), nullptr);
    // Only an upper bound, since the camera is somewhere between 60 and 50 when the taps are done.
    EXPECT_LT(MainCamera().fieldOfView, 60);
    ASSERT_TRUE(FramesUntil(Spraying, 1));
    EXPECT_NE(Gun(), nullptr);
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 50);
    EXPECT_LT(glm::distance(MainCamera().transform().Position(), Step().cameraMechanicsRef->transform().Position()), 1e-3f);
}

TEST_F(PaintingStep, TheChosenColourShowsOnTheGunItsMistAndTheLeather) {
    // Read before a colour is chosen, so that the last check can tell whether the choice leaked
    // into the asset.
    const eng::Color untouchedCup = eng::Load<eng::Material>("Materials/Tools/GunPaint")->color();
    ChooseColour(1);
    ASSERT_TRUE(FramesUntil(Spraying, 10));
    // This colour has to differ from the paint material's authored _ColorB, or the check below
    // that the two are unequal fails although nothing was written to the asset.
    const eng::Color chosen = Step().colorsToSelect[1];
    auto* model = Brush().meshObj->GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(model->DrawnMaterial(paintTool::kPaintSlot)->GetColor("_Color"), chosen);
    EXPECT_EQ(Brush().particleEffect->GetComponentInChildren<eng::ParticleSystem>(true)->startColor, chosen);
    EXPECT_EQ(LeatherLook().GetColor("_ColorB"), chosen);
    // The same shader but another _ColorB: the leather wears a copy of the paint material, not the
    // material itself.
    EXPECT_EQ(LeatherLook().shader, Step().paintMaterial->shader);
    // Copies only: the next shoe and the next gun start from the assets as authored.
    EXPECT_NE(Step().paintMaterial->GetColor("_ColorB"), chosen);
    EXPECT_EQ(eng::Load<eng::Material>("Materials/Tools/GunPaint")->color(), untouchedCup);
}

TEST_F(PaintingStep, AFingerDownBeforePaintingBeginsSpraysOnlyFromANewPress) {
    ChooseColour(0);
    const Vec2 held{540, 700};
    Press(held);  // during the approach
    ASSERT_TRUE(FramesUntil(Spraying, 10));
    // Taken once painting has begun with the finger still down, so any later difference comes from
    // the drag.
    const eng::Vec3 start = Gun()->transform().Position();
    for (int i = 1; i <= 20; ++i) {
        MoveTo(held + Vec2(10.0f * i, 5.0f * i));
    }
    // The gun must not even follow the old finger. The polisher differs here: it follows a finger
    // held from before, without polishing.
    EXPECT_EQ(Gun()->transform().Position(), start);
    EXPECT_FALSE(Brush().IsPressed());
    EXPECT_FALSE(hapticManager::Instance->longHaptic);
    EXPECT_EQ(Brush().WorkPixels(), 0);

    // Lifted where the drag ended, at (740, 800), so the release brings no movement of its own.
    Release(held + Vec2(200, 100));
    const Vec2 grip = OnScreen(start);
    // The gun has not moved, so its starting place is still where it can be gripped.
    Press(grip);
    EXPECT_TRUE(Brush().IsPressed());
    EXPECT_TRUE(hapticManager::Instance->longHaptic);
    // Twenty moves of 12 pixels take the finger 240 to the left of the grip.
    for (int i = 1; i <= 20; ++i) {
        MoveTo(grip + Vec2(-12.0f * i, 0));
    }
    EXPECT_NE(Gun()->transform().Position(), start);
    EXPECT_GT(Brush().WorkPixels(), 0);
    EXPECT_EQ(LeatherLook().GetTexture(leather_work::kMask), Brush().WorkingCopy());
}

TEST_F(PaintingStep, ReachingTheTargetMidStrokeFillsTheLeatherAndEndsTheStepOnce) {
    // A fraction of one, so 0.002 is 0.2 percent; the content test below shows that 1.5 is
    // refused.
    Step().winPercent = 0.002f;  // a few hundred pixels: the first pass reaches it
    ChooseColour(0);
    ASSERT_TRUE(FramesUntil(Spraying, 10));
    // Holding the texture itself lets the check after the finish look at the authored pixels,
    // whatever mask the leather shows by then.
    const std::shared_ptr<eng::Texture> authoredMask = Step().paintMaterial->GetTexture(leather_work::kMask);
    paintTool& gun = Brush();
    const Vec2 grip = OnScreen(Gun()->transform().Position());
    Press(grip);

    // No move has been given yet: the pass made by the press alone reaches the target, and all
    // that follows is checked at that same moment.
    EXPECT_EQ(Step().myState, State::win);
    EXPECT_FALSE(uiManager::Instance->progressBarObj->ActiveInHierarchy());
    EXPECT_FALSE(hapticManager::Instance->longHaptic);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    EXPECT_FALSE(gun.IsPressed()) << "the spray stops at once, the finger still down";
    EXPECT_TRUE(gun.IsMovingOut());
    const std::shared_ptr<eng::Texture>& shown = LeatherLook().GetTexture(leather_work::kMask);
    EXPECT_EQ(shown, gun.WorkingCopy());
    // Only about 0.2 percent had to be painted, so a mask that is 255 throughout proves the fill
    // and not the stroke.
    EXPECT_TRUE(All(*shown, 255));
    EXPECT_TRUE(All(*authoredMask, 0)) << "the material's own mask is never written";
    EXPECT_EQ(LeatherLook().GetColor("_ColorB"), Step().colorsToSelect[0]);

    // The stroke goes on and the finger lifts: nothing more happens.
    MoveTo(grip + Vec2(-150, 0));
    Frames(10);
    Release(grip + Vec2(-150, 0));
    Frames(10);
    // Counted again after the rest of the stroke, because a finish reported twice would give a
    // second pulse.
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 1);
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 60);
    // Still on after the win. It goes off only when the shoe moves on to the next place in its
    // sequence, as the last check shows.
    EXPECT_TRUE(Leather().GetComponent<eng::MeshCollider>()->Enabled());
    ASSERT_TRUE(FramesUntil([] { return Shoe().seqArrNumb == 1; }, 1.1f));
    EXPECT_TRUE(All(*LeatherLook().GetTexture(leather_work::kMask), 255));
    EXPECT_FALSE(Leather().GetComponent<eng::MeshCollider>()->Enabled()) << "other steps' rays pass the leather";
}

// A level may list the painting twice: the second run starts from scratch, with a gun of its own.
TEST_F(PaintingStep, ListedTwiceItPaintsTwiceWithANewGun) {
    // Replaces the single painting that SetUp started.
    Play({gameplayManager::MaleShoeOld::painting, gameplayManager::MaleShoeOld::painting});
    Step().winPercent = 0.002f;
    // Starting from null makes the first comparison check that a gun exists at all. Later only the
    // address is compared and never followed, so the old gun may already be gone.
    const eng::GameObject* first = nullptr;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The run number doubles as the swatch, so the two runs choose different colours.
        ChooseColour(static_cast<size_t>(run));
        ASSERT_TRUE(FramesUntil(Spraying, 10));
        EXPECT_NE(Gun(), first);
        EXPECT_FALSE(Input().pressed) << "the finger held at the last finish is no grab";
        first = Gun();
        Press(OnScreen(Gun()->transform().Position()));  // held through the finish into the next run
        ASSERT_EQ(Step().myState, State::win);
        ASSERT_TRUE(FramesUntil([run] { return Shoe().seqArrNumb == run + 1; }, 1.1f));
    }
}

// The content rules of the two leather steps are load errors that name the file and the field.
class LeatherStepContent : public testing_support::EngineTest {};

// Each broken case differs in one field from a case that loads, so the error can only come from
// that field. Keep it so when adding one: a second mistake could be reported in place of the
// intended one.
TEST_F(LeatherStepContent, ABrokenSlotIsRefusedWhenItLoads) {
    WriteAsset("Resources/Mask.json", R"({"type": "Texture", "procedural": "solid", "width": 4, "height": 4, "color": [0, 0, 0, 1]})");
    WriteAsset("Resources/Masked.json", R"({"type": "Material", "shader": "mask", "properties": {"_MaskTex": "Mask"}})");
    WriteAsset("Resources/Plain.json", R"({"type": "Material", "shader": "lit", "properties": {}})");
    const std::string three = R"("colorsToSelect": [[1, 0, 0], [0, 1, 0], [0, 0, 1]])";
    struct Case {
        const char* step;
        std::string fields;
        const char* field;  // in the error; empty: loads
    };
    const Case cases[] = {
        {"paintMSOMechanics", three + R"(, "winPercent": 0.3, "paintMaterial": "Masked")", ""},
        {"paintMSOMechanics", R"("colorsToSelect": [[1, 0, 0], [0, 1, 0]], "winPercent": 0.3, "paintMaterial": "Masked")",
         "colorsToSelect"},
        {"paintMSOMechanics", three + R"(, "winPercent": 0.3)", "paintMaterial"},
        {"paintMSOMechanics", three + R"(, "winPercent": 0.3, "paintMaterial": "Plain")", "paintMaterial"},
        {"paintMSOMechanics", three + R"(, "winPercent": 1.5, "paintMaterial": "Masked")", "winPercent"},
        {"polishMSOMechanics", R"("winPercent": 0.3, "polishMaterial": "Masked")", ""},
        {"polishMSOMechanics", R"("winPercent": 0.3, "polishMaterial": "Plain")", "polishMaterial"},
        {"polishMSOMechanics", R"("winPercent": -0.1, "polishMaterial": "Masked")", "winPercent"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A name of its own for each case, Slot0 to Slot7, ties the error's file to the case and
        // avoids loading one name twice with different contents.
        const std::string name = "Slot" + std::to_string(n++);
        SCOPED_TRACE(name);
        // The View child is there so that cameraMechanicsRef resolves and doesn't fail in place of
        // the field under test.
        WriteAsset("Resources/" + name + ".json",
                   std::string(R"({"type": "Prefab", "root": {"name": "Step", "children": [{"name": "View"}], "components": [{"type": ")") +
                       c.step + R"(", "cameraMechanicsRef": "./View", )" + c.fields + "}]}}");
        const auto load = [&] { return eng::assets::LoadOrThrow(eng::Prefab::StaticType(), name); };
        if (std::string(c.field).empty()) {
            EXPECT_NO_THROW(load());
            continue;
        }
        try {
            load();
            // Reached only when nothing was thrown. It doesn't end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_THAT(e.File(), testing::HasSubstr(name));
            EXPECT_THAT(e.Field(), testing::HasSubstr(c.field));
        }
    }
}

}  // namespace oldshoe_painting_test
