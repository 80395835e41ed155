// The whole day through the scene wiring: start-up chain, Start, steps, win page, payout, save.
#include <gmock/gmock.h>

#include "core/haptic_manager.h"
#include "game_fixture.h"

using game_test::GameTest;
using GM = gameplayManager;

namespace flow_test {
// Returns only lines closed by a newline; text after the last newline is dropped, so "a\nb" gives
// just "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

TEST_F(GameTest, StartUpChainShowsTheDayAndPutsTheShoeInTheCustomersHand) {
    // mainLevel counts from 0 while the label counts from 1, so a saved 1 shows "DAY 2" and picks
    // the second level of the progression, L1.
    WriteSave(R"({"mainLevel":1,"money":75})");
    LoadShop();

    const startPageUI& start = *uiManager::Instance->_startPageUi;
    EXPECT_TRUE(start.gameObject().ActiveSelf());
    EXPECT_EQ(start.DayLabel(), "DAY 2");
    EXPECT_EQ(start.MoneyLabel(), "75");
    EXPECT_TRUE(uiManager::Instance->dialogBoxObject->ActiveSelf());
    EXPECT_TRUE(uiManager::Instance->upPanelObj->ActiveSelf());

    const Character& customer = *levelManager::Instance->myCharacter;
    EXPECT_EQ(customer.myType, GM::CharacterType::female);  // level 1 asks for the woman
    // Across these tests AnimInt is 1 at start-up, 0 after Start, 2 on the win page and 3 during
    // the payout.
    EXPECT_EQ(customer.AnimInt(), 1);
    const eng::Transform& shoe = Shoe().transform();
    EXPECT_EQ(shoe.Parent(), &customer.leftHand->transform());
    // The offset and the 90 degree turn come from handOffsetPosition and HandOffsetEuler in
    // kTapShoe; they are local to the hand, so the customer's own position does not matter.
    EXPECT_NEAR(glm::distance(shoe.LocalPosition(), eng::Vec3(0.01f, 0.02f, 0.03f)), 0, 1e-5f);
    EXPECT_NEAR(shoe.LocalEulerAngles().y, 90, 1e-3f);

    Frames(31);  // the camera reaches its resting pose in half a second
    const eng::Vec3 camera = gameManager::Instance->myCamObj->transform().Position();
    EXPECT_NEAR(glm::distance(camera, eng::Vec3(0, 1.5f, -3)), 0, 1e-4f);
}

TEST_F(GameTest, AWonDayIsCreditedAndSavedOnceAndReported) {
    WriteSave(R"({"mainLevel":0,"money":120})");
    LoadShop();
    PlayToWinPage();

    EXPECT_TRUE(uiManager::Instance->winPageObj->ActiveSelf());
    // Child 0 of the camera is WinFx, which the scene file starts inactive, so only the win can
    // have switched it on.
    EXPECT_TRUE(gameManager::Instance->myCamObj->transform().Child(0)->gameObject().ActiveSelf());
    EXPECT_EQ(levelManager::Instance->myCharacter->AnimInt(), 2);
    EXPECT_FALSE(uiManager::Instance->upPanelObj->ActiveSelf());
    // The template holds the new heel inactive; finishing the shoe reveals it.
    EXPECT_TRUE(Shoe().heelNewObject->ActiveSelf());
    EXPECT_EQ(Save(), R"({"mainLevel":0,"money":120})");  // the win page saves the unchanged values

    WinPage().PressContinueButton();
    Frames(30);
    // Must not credit the day again: the save below has 120 + 40 = 160, where a second award would
    // make 200.
    WinPage().PressContinueButton();  // a second press while the payout runs
    Frames(100);

    EXPECT_EQ(Save(), R"({"mainLevel":1,"money":160})");
    // The events count days from 1 and carry the money from before the award, hence 120. Exactly
    // two lines are expected, so reloading the scene must not report a new start by itself.
    EXPECT_THAT(Lines(*eng::files::ReadAll(DataPath("events.jsonl"))),
                testing::ElementsAre(R"({"event":"level_start","params":{"level":1}})",
                                     R"({"event":"level_finish","params":{"level":1,"money":120,"win":true}})"));
    EXPECT_EQ(playerManager::Instance->mainLevel, 1);  // the reloaded scene read the new save
    EXPECT_EQ(uiManager::Instance->_startPageUi->DayLabel(), "DAY 2");
}

TEST_F(GameTest, StartBeginsTheFirstStepBeforePlayAndVibratesOnce) {
    LoadShop();
    uiManager::Instance->PressStartButton();

    EXPECT_EQ(gameManager::Instance->myState, gameManager::State::play);
    EXPECT_FALSE(uiManager::Instance->startPageObj->ActiveSelf());
    EXPECT_FALSE(uiManager::Instance->dialogBoxObject->ActiveSelf());
    EXPECT_TRUE(uiManager::Instance->_upPageUi->container->ActiveSelf());
    EXPECT_EQ(levelManager::Instance->myCharacter->AnimInt(), 0);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(eng::haptics::Recorded().size(), 1u);
    EXPECT_EQ(eng::haptics::Recorded()[0].kind, eng::haptics::Pulse::Light);
    // L0 begins with soleDirtCleaning, which is slot 0 and therefore TapA. Counting the entries,
    // rather than looking for one, catches a step that is started twice.
    const int logged = static_cast<int>(std::count(eng::CapturedLog().begin(), eng::CapturedLog().end(),
                                                   std::string("MECHANICS Start Mechanics TapA")));
    EXPECT_EQ(logged, 1);
}

TEST_F(GameTest, AfterPlayStopsStartDoesNothingAndLosingKeepsTheSave) {
    LoadShop();
    uiManager::Instance->PressStartButton();
    levelManager::Instance->LooseLevelFunc();
    // Drops what the first press logged, so the check below sees only the second press.
    eng::ClearCapturedLog();
    uiManager::Instance->PressStartButton();

    EXPECT_FALSE(LogContains("GAMEMANAGER Start Play"));
    // No save was written before loading, so these are the default values from the shop scene,
    // unchanged by the loss.
    EXPECT_EQ(Save(), R"({"mainLevel":0,"money":100})");
    // The loss gives the Failure pulse, so a Light one at the end shows that the second press
    // still vibrates although it starts nothing.
    EXPECT_EQ(eng::haptics::Recorded().back().kind, eng::haptics::Pulse::Light);
    EXPECT_EQ(std::count_if(eng::haptics::Recorded().begin(), eng::haptics::Recorded().end(),
                            [](const auto& p) { return p.kind == eng::haptics::Pulse::Failure; }),
              1);
}

TEST_F(GameTest, PayoutCountsTheMoneyUpOverTwoSeconds) {
    WriteSave(R"({"mainLevel":0,"money":120})");
    LoadShop();
    // An even award gives whole numbers at the halfway point: after one of two seconds 25 of the
    // 50 has moved, so the money reads 120 + 25 = 145 and the award 50 - 25 = 25.
    levelManager::Instance->curentLevel->moneyAward = 50;
    PlayToWinPage();
    WinPage().PressContinueButton();
    Frames(59, 1.0f / 60);  // the press ran the first step; 60 steps make one second
    EXPECT_EQ(WinPage().MoneyLabel(), "145");
    EXPECT_EQ(WinPage().AwardLabel(), "25");
    EXPECT_NEAR(WinPage().RadialAlpha(), 0, 1e-5f);
    EXPECT_EQ(levelManager::Instance->myCharacter->AnimInt(), 3);
    levelManager::Instance->curentLevel->moneyAward = 40;  // the asset is shared by the cache
}

// Both ends of a day report their outcome, give one failure vibration, and stop a long pulse.
TEST_F(GameTest, AWonAndALostDayEachVibrateOnceReportAndStopTheLongPulse) {
    struct Case {
        gameManager::State end;
        const char* finish;
    };
    for (const Case& c : {Case{gameManager::State::win, R"({"event":"level_finish","params":{"level":1,"money":100,"win":true}})"},
                          Case{gameManager::State::loose, R"({"event":"level_finish","params":{"level":1,"money":100,"win":false}})"}}) {
        // Both rounds use the same data folder, so the save and the event file are reset to make
        // each round day 1 with 100 money and no earlier events.
        WriteSave(R"({"mainLevel":0,"money":100})");
        eng::files::Delete(DataPath("events.jsonl"));
        LoadShop();
        uiManager::Instance->PressStartButton();
        hapticManager& haptics = *hapticManager::Instance;
        haptics.ActivateLongHaptic(0.1f);  // a tool held on the shoe
        Frames(3, 0.1f);
        // Forgets the pulses of the Start button and the held tool, so that what is counted below
        // comes from the end of the day alone.
        eng::haptics::ClearRecorded();

        gameManager::Instance->SetState(c.end);
        // One second in steps of 0.1 s, the period of the long pulse: if it were still running, it
        // would add pulses to the single Failure expected.
        Frames(10, 0.1f);
        const auto& pulses = eng::haptics::Recorded();
        ASSERT_EQ(pulses.size(), 1u) << c.finish;
        EXPECT_EQ(pulses[0].kind, eng::haptics::Pulse::Failure);
        EXPECT_FALSE(haptics.longHaptic);
        // Stopping also moves the period away from the 0.1 set above.
        EXPECT_FLOAT_EQ(haptics.Period(), 1000);
        EXPECT_THAT(Lines(*eng::files::ReadAll(DataPath("events.jsonl"))), testing::Contains(std::string(c.finish)));
    }
}

// The shoe's runner does not check for repeats: a step listed twice plays twice.
TEST_F(GameTest, AStepListedTwiceIsPlayedTwice) {
    // Replaces the fixture's L0 and has to come before LoadShop, which loads the level. Both
    // entries lead to the same slot, TapA.
    WriteAsset("Resources/Levels/L0.json", Level(40, "male", R"(["soleDirtCleaning", "soleDirtCleaning"])"));
    LoadShop();
    uiManager::Instance->PressStartButton();
    Tap();
    // seqArrNumb counts finished steps, not distinct ones, so the repeat takes it from 1 to 2.
    EXPECT_EQ(Shoe().seqArrNumb, 1);
    Tap();
    EXPECT_EQ(Shoe().seqArrNumb, 2);
    // The page is already active in the frame of the last tap, so no frames need to pass for the
    // flight back.
    EXPECT_TRUE(uiManager::Instance->winPageObj->ActiveSelf());
}

}  // namespace flow_test
