// The interface: colour panel, hints on the overlay and in the world, the order dialog, the
// developer aids, and the game's own canvas as authored (its hints and its coin pills).
#include <gmock/gmock.h>

#include "devaids/developer_mode.h"
#include "devaids/lr_path.h"
#include "devaids/skip_debug_button.h"
#include "game_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/core/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui/color_selection_ui.h"
#include "ui/pages.h"
#include "ui/tutor_ui.h"

namespace interface_test {

using game_test::GameTest;
using Type = tutorUI::tutorType;

// Stands in for the painting step: records the colour and whether the panel was still up.
class colourReceiver : public eng::Component {
    ENG_TYPE(colourReceiver, eng::Component)
public:
    std::vector<eng::Color> received;
    // Starts false, so a test should also check that something was received before reading this as
    // proof of the order.
    bool panelWasUp = false;
    void Receive(eng::Color c) {
        received.push_back(c);
        // Reads the panel during the callback itself, because a check after PressNextButton could
        // not tell whether hiding came before or after the report.
        panelWasUp = uiManager::Instance->colorSelectionObj->ActiveSelf();
    }
    static void Reflect(eng::TypeBuilder<colourReceiver>&) {}
};
ENG_REGISTER(colourReceiver)

TEST_F(GameTest, ColourPanelShowsThreeColoursMovesTheMarkAndReportsAfterHiding) {
    LoadShop();
    uiManager& ui = *uiManager::Instance;
    colorSelectionUI& panel = *ui._colorSelectionUi;
    auto* painter = eng::CurrentScene().CreateObject("Painter")->AddComponent<colourReceiver>();
    const eng::Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1);
    const eng::Color normal(0.3f, 0.2f, 0.1f, 1);  // the frames' authored colour

    // Four colours go in but three images are compared, so the surplus white must do no harm.
    ui.ActivateColorSelection({red, green, blue, white});
    panel.OnFinishSelectColor.Subscribe(painter, &colourReceiver::Receive);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.allColorsImages[i]->color, (std::array{red, green, blue}[i])) << i;

    // Without a choice the button neither reports nor closes the panel, so the receiver stays
    // empty and the panel remains usable for the presses below.
    panel.PressNextButton();  // nothing picked yet
    EXPECT_TRUE(painter->received.empty());
    EXPECT_TRUE(ui.colorSelectionObj->ActiveSelf());

    // Two picks in a row check that the later one wins and that the mark leaves the third frame.
    // The mark happens to be the same green as the second offered colour, but here it is read from
    // the frames, not from the colour images.
    panel.PressColor3();
    panel.PressColor1();
    EXPECT_EQ(panel.allRamkasImages[0]->color, green);
    EXPECT_EQ(panel.allRamkasImages[1]->color, normal);
    EXPECT_EQ(panel.allRamkasImages[2]->color, normal);
    panel.PressNextButton();
    // Exactly one report is allowed, carrying the first colour; a report for the earlier pick of
    // blue would fail here too.
    EXPECT_THAT(painter->received, testing::ElementsAre(red));
    EXPECT_FALSE(painter->panelWasUp);
}

TEST_F(GameTest, ReopeningTheColourPanelKeepsOneSubscriptionOfTheInterface) {
    LoadShop();
    uiManager& ui = *uiManager::Instance;
    const std::vector<eng::Color> colours(3, eng::Color(1, 0, 0, 1));
    // The panel is never closed between openings, so a subscription added per opening would leave
    // a count of 3 and run the interface's handler three times for one choice.
    for (int opening = 0; opening < 3; ++opening) ui.ActivateColorSelection(colours);
    EXPECT_EQ(ui._colorSelectionUi->OnFinishSelectColor.Count(), 1u);
}

TEST_F(GameTest, TheOrderDialogShowsTheLevelsShoeKind) {
    LoadShop();
    EXPECT_EQ(uiManager::Instance->_dialogBoxUi->dbImage->picture, eng::Load<eng::Texture>("UI/Sneaker"));
    EXPECT_TRUE(uiManager::Instance->dialogBoxObject->ActiveSelf());
}

TEST_F(GameTest, SkipButtonFinishesTheOldShoesStepAndTheNextStartsAtOnce) {
    // The level has three steps, so finishing the first leaves a following step to start, and the
    // sequence does not end here.
    UseOldShoeLevel(R"(["nailsOut", "nailsIn", "painting"])");
    LoadShop();
    uiManager::Instance->PressStartButton();
    RepairObject& old = *levelManager::Instance->myRepairObject;
    ASSERT_EQ(old.seqArrNumb, 0);
    // Cleared after the first step has begun, so the start line looked for below must come from
    // the skip.
    eng::ClearCapturedLog();

    // No frame runs between this press and the checks: the step number, the next step's start and
    // the icons must all change inside the call.
    eng::CurrentScene().CreateObject("Skip")->AddComponent<skipDebugButton>()->PressSkipMechanicsButton();
    EXPECT_EQ(old.seqArrNumb, 1);
    EXPECT_TRUE(LogContains("MECHANICS Start Mechanics TapB"));
    const upPageUI& bar = *uiManager::Instance->_upPageUi;
    // The finished step's icon takes the done picture while the next one grows to the bar's own
    // selected scale, which is read from the bar so that the authored value may change.
    EXPECT_EQ(bar.Icons()[0]->GetComponent<eng::Image>()->picture, bar.doneMechSprite);
    EXPECT_FLOAT_EQ(bar.Icons()[1]->transform().LocalScale().x, bar.selectIconScale);
}

class DeveloperAids : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The switch is not part of the scene, so it is put back by hand; otherwise the last loop
        // round would leave the aids on for later tests.
        devaids::SetEnabled(false);
        EngineTest::TearDown();
    }
};

TEST_F(DeveloperAids, SkipButtonShowsOnlyWhenAidsAreOn) {
    WriteAsset("Scenes/Dev.json", R"({"type": "Scene", "objects": [{"name": "Skip", "components": [{"type": "skipDebugButton"}]}]})");
    for (bool on : {false, true}) {
        // Set before loading, so the button meets the chosen state as its scene comes up. The
        // lookup below has to find the object even when it is switched off, since its result is
        // used in both rounds.
        devaids::SetEnabled(on);
        eng::Engine::Get().LoadSceneNow("Dev");
        EXPECT_EQ(eng::CurrentScene().Find("Skip")->ActiveSelf(), on);
    }
}

TEST_F(DeveloperAids, LineFollowsTheCurveEvenlyFromItsStart) {
    struct Case { int points; std::vector<float> xs; };
    // The spacing is the curve's length divided by the number of points: 8 / 4 = 2 gives 0, 2, 4,
    // 6, and the end at 8 is not reached. One point sits at the start, while zero or a negative
    // number gives an empty line.
    for (const Case& c : {Case{4, {0, 2, 4, 6}}, {1, {0}}, {0, {}}, {-3, {}}}) {
        // The line is authored with a stray point at 9, 9, 9, so the empty cases also prove that
        // old points are removed. The curve's object stands at height 1 while its points lie at
        // height 0, which separates world from local positions.
        WriteAsset("Scenes/Line.json", R"({"type": "Scene", "objects": [
            {"name": "Curve", "position": [0, 1, 0], "components": [{"type": "Path", "points": [[0, 0, 0], [8, 0, 0]], "smooth": false}]},
            {"name": "Line", "components": [{"type": "LineRenderer", "points": [[9, 9, 9]]},
                                            {"type": "LRPath", "linePath": "Curve", "pointNumbers": )" +
                                               std::to_string(c.points) + "}]}]}");
        eng::Engine::Get().LoadSceneNow("Line");
        const auto& line = *eng::CurrentScene().Find("Line")->GetComponent<eng::LineRenderer>();
        std::vector<float> xs;
        for (const eng::Vec3& p : line.points) {
            xs.push_back(p.x);
            EXPECT_FLOAT_EQ(p.y, 1);  // world space
        }
        // Pointwise also compares the lengths, so a missing or surplus point fails even if the
        // others match.
        EXPECT_THAT(xs, testing::Pointwise(testing::FloatNear(1e-4f), c.xs)) << c.points;
    }
}

// The game's own canvas, as authored.
class GameCanvas : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base set-up comes first and the root is changed after it; the prefab is loaded last
        // because its path is looked up under the new root.
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::Instantiate(*eng::LoadPrefab("UI/CanvasPfb")->Root());
    }
};

// The shipped hand template, as the steps will show it.
TEST_F(GameCanvas, WorldHandFadesInGlidesAndFadesOut) {
    tutorUI& tutor = *uiManager::Instance->_tutorUi;
    Frames(1);  // the hint loads its hand template on its first frame
    // The hand travels 2 units in 1 second, so after 0.1 s it is at 0.2 and after 0.9 s at 1.8.
    tutor.ActivateWorldHandTutor({0, 0, 0}, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    eng::GameObject* hand = tutor.HandObject();
    ASSERT_TRUE(hand);
    ASSERT_GT(hand->transform().ChildCount(), 0);
    const auto* sprite = hand->transform().Child(0)->gameObject().GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sprite) << "the hand's first child carries the faded sprite";
    const eng::Color tint = sprite->color;
    struct Moment { int frames; float alpha, x; };
    int done = 0;
    // The alpha values fit a fade of 0.2 s at both ends: half at 0.1 s, full in the middle, and
    // half again with 0.1 s left.
    for (Moment m : {Moment{1, 0.5f, 0.2f}, {5, 1, 1}, {9, 0.5f, 1.8f}}) {
        // Moments are counted from the activation, so just the difference is run: 1, then 4, then
        // 4 frames.
        Frames(m.frames - done, 0.1f);
        done = m.frames;
        EXPECT_NEAR(sprite->color.a, m.alpha, 1e-4f) << m.frames;
        EXPECT_NEAR(hand->transform().Position().x, m.x, 1e-4f) << m.frames;
    }
    // The original alpha is put into the comparison, so a difference can come from red, green or
    // blue alone.
    EXPECT_EQ(eng::Color(sprite->color.r, sprite->color.g, sprite->color.b, tint.a), tint);  // only the alpha changes
    tutor.DisactivateWorldHandTutor();
    // The hand is looked for after a further frame, which gives its removal time to take effect.
    Frames(1);
    EXPECT_FALSE(tutor.HandObject());
    tutor.DisactivateWorldHandTutor();  // with no hand only the flag clears
    EXPECT_FALSE(tutor.worldTutorIsActive);
}

TEST_F(GameCanvas, ASecondWorldHintReplacesTheFirstHand) {
    tutorUI& tutor = *uiManager::Instance->_tutorUi;
    Frames(1);
    tutor.ActivateWorldHandTutor({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, 1);
    // Called with no frame in between, so the first hand is still in place when the second hint
    // asks for its own.
    tutor.ActivateWorldHandTutor({0, 1, 0}, {1, 1, 0}, {1, 1, 1}, 1);
    Frames(1);
    const auto& roots = eng::CurrentScene().Roots();
    // Counts by name among the scene's root objects: 2 would mean that the first hand was left
    // behind, 0 that the second was lost with it.
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](const eng::GameObject* o) { return o->Name() == "HandWorld"; }), 1);
    tutor.DisactivateWorldHandTutor();
    Frames(1);
    // The same reference is read again, so it must show the scene's current roots and not a list
    // taken before the removal.
    EXPECT_TRUE(std::none_of(roots.begin(), roots.end(), [](const eng::GameObject* o) { return o->Name() == "HandWorld"; }));
}

TEST_F(GameCanvas, HintsShowTheirPartsTextAndAMovingHand) {
    tutorUI& tutor = *uiManager::Instance->_tutorUi;
    eng::Animator& hand = *tutor.handAnim;
    // The table goes up to animInt 6 and that number is used as an index into the states below, so
    // at least seven are needed before the loop may run.
    ASSERT_GE(hand.states.size(), 7u);
    struct Case { Type type; bool infinity, back; const char* text; int animInt; bool moves; };
    // The rows run on one hint without a reset, so their order matters. Two rows, tap_move and
    // swipe_up, hide the text's background and keep the words of the row before; moving either row
    // would change its expected text.
    const Case cases[] = {
        {Type::tap_hold, false, true, "TAP AND HOLD", 1, false},
        {Type::tap_move, true, false, "TAP AND HOLD", 0, true},  // the text is left as it was
        {Type::tap_move_LR, false, true, "TAP AND MOVE", 2, true},
        {Type::tap_move_N, false, true, "TAP AND MOVE", 3, true},
        {Type::swipe_down, false, true, "SWIPE DOWN", 4, true},
        {Type::swipe_up, false, false, "SWIPE DOWN", 5, true},
        {Type::swipe_right, false, true, "SWIPE RIGHT", 6, true},
    };
    const auto* handRect = hand.gameObject().GetComponent<eng::RectTransform>();
    // Taken before the first hint, so every row measures its travel from the same resting place,
    // whatever the previous animation left behind.
    const eng::Vec2 rest = handRect->anchoredPosition;
    for (const Case& c : cases) {
        tutor.ActivateTutor(c.type);
        EXPECT_TRUE(tutor.containerObject->ActiveSelf());
        EXPECT_EQ(tutor.infinityObject->ActiveSelf(), c.infinity) << c.animInt;
        EXPECT_EQ(tutor.backObject->ActiveSelf(), c.back) << c.animInt;
        EXPECT_EQ(tutor.backText->text, c.text) << c.animInt;
        EXPECT_EQ(hand.GetInteger("animInt"), c.animInt);
        EXPECT_TRUE(hand.states[static_cast<size_t>(c.animInt)].clip) << c.animInt;
        float travelled = 0;
        for (int f = 0; f < 90; ++f) {
            Frames(1);
            // Keeps the largest distance over the 90 frames, because a looping hand may be back
            // near its start on the last one.
            travelled = std::max(travelled, glm::length(handRect->anchoredPosition - rest));
        }
        // Checks both ways: a moving hint must carry the hand more than 50 units, and the still
        // one must not.
        EXPECT_EQ(travelled > 50, c.moves) << c.animInt;
    }
    tutor.DisactivateTutor();
    EXPECT_FALSE(tutor.containerObject->ActiveSelf());
    EXPECT_FALSE(tutor.tutorIsActive);
}

// Where a drawn figure lies across the screen, with its outline.
std::pair<float, float> FigureSpan(const eng::Text& text) {
    // Works from the text's real width, not its box, so a figure too long for the box gives a span
    // that sticks out. With a box from 100 to 300 and a width of 80, left gives 100 to 180, right
    // 220 to 300 and centre 160 to 240.
    const eng::UiFrame frame = text.gameObject().GetComponent<eng::RectTransform>()->Frame();
    // The outline adds its width on both sides, and the frame's unit turns the text's own measure
    // into the screen measure of the rectangle.
    const float width = (text.Measure(text.text).x + 2 * text.outlineWidth) * frame.unit.x;
    switch (text.alignment) {
        case eng::TextAlign::Left: return {frame.rect.min.x, frame.rect.min.x + width};
        case eng::TextAlign::Right: return {frame.rect.max.x - width, frame.rect.max.x};
        default: return {frame.rect.Center().x - width / 2, frame.rect.Center().x + width / 2};
    }
}

// The money figures: at any value the figure stays inside its pill, clear of the coin, and the
// pill on the screen.
TEST_F(GameCanvas, CoinPillsHoldTheirFigureClearOfTheCoinAtAnyValue) {
    uiManager& ui = *uiManager::Instance;
    // Both pages are switched on together so that one loop can measure all three figures.
    ui.startPageObj->SetActive(true);
    ui.winPageObj->SetActive(true);
    std::vector<const eng::Text*> figures;
    for (const auto* text : {ui._startPageUi->moneyText.Get(), ui._winPageUi->moneyText.Get(), ui._winPageUi->awartText.Get()}) {
        ASSERT_TRUE(text);
        figures.push_back(text);
    }
    // Runs from one digit up to the largest 32-bit signed integer, so both short and very long
    // figures are covered.
    for (const int value : {0, 7, 4096, 99999, 123456789, 2147483647}) {
        ui._startPageUi->SetValues(0, value);
        ui._winPageUi->SetValues(0, value, value);
        Frames(40);  // the win page shows after its wait
        for (const eng::Text* figure : figures) {
            // Relies on the authored layout: the figure is a direct child of its pill, and the
            // coin is another child found by name.
            const eng::Transform& pill = *figure->transform().Parent();
            const eng::UiRect outer = pill.gameObject().GetComponent<eng::RectTransform>()->ScreenRect();
            const eng::UiRect coin = pill.Find("Coin")->gameObject().GetComponent<eng::RectTransform>()->ScreenRect();
            const auto [from, to] = FigureSpan(*figure);
            // The three figures share the checks below, so a failure names the pill, its parent
            // and the text shown.
            SCOPED_TRACE(pill.gameObject().Name() + " of " + pill.Parent()->gameObject().Name() + " at " + figure->text);
            // Together the five checks fix an order from left to right: screen edge, pill edge,
            // coin, figure, pill edge, screen edge. The coin therefore has to be on the figure's
            // left.
            EXPECT_GE(coin.min.x, outer.min.x);
            EXPECT_GE(from, coin.max.x);
            EXPECT_LE(to, outer.max.x);
            EXPECT_GE(outer.min.x, 0);
            EXPECT_LE(outer.max.x, static_cast<float>(eng::screen::Width()));
        }
    }
}

}  // namespace interface_test
