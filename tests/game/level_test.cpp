// Level choice, the runner over a sequence, the icon bar, the progress bar and the customer's colours.
#include <gmock/gmock.h>

#include "core/color_manager.h"
#include "game_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "steps/sneaker/tap/tap_sneaker_mechanics.h"

using game_test::GameTest;
using GM = gameplayManager;

// One row per way of choosing a level. The award serves as the level's fingerprint: 40 and 60
// belong to the two authored levels and 7 to the debug level, so the test needs no other mark to
// tell which one was picked.
struct ChoiceCase {
    const char* name;
    // Counts from zero, so 1 is the second authored level and 2 is already past the end.
    int savedLevel;
    bool debug;
    int expectedAward;  // 0: any authored level
};

class LevelChoiceTest : public GameTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoiceTest, PicksTheLevel) {
    const ChoiceCase& c = GetParam();
    WriteSave(R"({"mainLevel":)" + std::to_string(c.savedLevel) + R"(,"money":0})");
    // Written for all rows, but the scene refers to it in the debug row alone; elsewhere an award
    // of 7 would show that it was picked without being asked for.
    WriteAsset("Resources/Levels/Debug.json", Level(7, "male", "[]"));
    std::string scene = game_test::kShopScene;
    // Slips two more fields in front of an existing key of the scene text. The edit is made on a
    // copy, so the shared scene stays as it is for other tests.
    if (c.debug)
        scene.replace(scene.find("\"_levelProgression\""), 0, "\"debugLevel\": true, \"debugLevelSO\": \"Levels/Debug\", ");
    WriteAsset("Scenes/Shop.json", scene);
    // The save, the levels and the scene must all be on disk before this call, since the choice is
    // made while the shop loads.
    LoadShop();
    const int award = levelManager::Instance->curentLevel->moneyAward;
    // Past the end or below zero the choice is not fixed, so either authored award is accepted,
    // but the debug level's is not.
    if (c.expectedAward) EXPECT_EQ(award, c.expectedAward);
    else EXPECT_TRUE(award == 40 || award == 60);

    uiManager::Instance->PressStartButton();
    // The event carries the player's level counted from one, not the level that was picked: a save
    // of 9 reports 10 although one of two levels is played, and -1 reports 0.
    EXPECT_THAT(*eng::files::ReadAll(DataPath("events.jsonl")),
                testing::HasSubstr(R"("level":)" + std::to_string(c.savedLevel + 1)));
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelChoiceTest,
                         testing::Values(ChoiceCase{"ByIndex", 1, false, 60}, ChoiceCase{"Debug", 1, true, 7},
                                         ChoiceCase{"PastTheEnd", 2, false, 0}, ChoiceCase{"FarPastTheEnd", 9, false, 0},
                                         ChoiceCase{"Negative", -1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, AnEmptySequenceFinishesRightAfterStart) {
    WriteAsset("Resources/Levels/L0.json", Level(40, "male", "[]"));
    LoadShop();
    uiManager::Instance->PressStartButton();
    // No frame runs after the start, so the win page has to come up within the button press
    // itself.
    EXPECT_TRUE(uiManager::Instance->winPageObj->ActiveSelf());
    // With no step to end it, the sequence must still finish, and exactly once.
    EXPECT_EQ(std::count(eng::CapturedLog().begin(), eng::CapturedLog().end(), std::string("REPAIR OBJECT Finish Sequence")), 1);
}

TEST_F(GameTest, TheRunnerPreparesEveryStepAndRunsThemInOrderWithTheIconBar) {
    LoadShop();  // level 0: soleDirtCleaning (slot 0, TapA), clean (slot 1, TapB)
    const upPageUI& bar = *uiManager::Instance->_upPageUi;
    ASSERT_EQ(bar.Icons().size(), 2u);
    // These scales hold before the start button is pressed. Starting then raises the first icon to
    // 1.5, and finishing a step drops its icon to 1.0, not back to 1.3.
    EXPECT_FLOAT_EQ(bar.Icons()[0]->transform().LocalScale().x, 1.3f);  // sneaker bars start at 1.3
    EXPECT_FLOAT_EQ(bar.Icons()[1]->transform().LocalScale().x, 1.0f);

    uiManager::Instance->PressStartButton();
    EXPECT_FLOAT_EQ(bar.Icons()[0]->transform().LocalScale().x, 1.5f);
    EXPECT_EQ(Shoe().seqArrNumb, 0);
    // One tap finishes the first step and starts the second, so the number, both scales and the
    // done picture change together.
    Tap();
    EXPECT_EQ(Shoe().seqArrNumb, 1);
    EXPECT_FLOAT_EQ(bar.Icons()[0]->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(bar.Icons()[1]->transform().LocalScale().x, 1.5f);
    // Looks the picture up anew on each call, so it can be used after further taps.
    const auto doneMark = [&](size_t i) { return bar.Icons()[i]->GetComponent<eng::Image>()->picture; };
    // Without this guard a missing sprite could equal an icon with no picture, and the next check
    // would pass for nothing.
    ASSERT_TRUE(bar.doneMechSprite);
    EXPECT_EQ(doneMark(0), bar.doneMechSprite);
    EXPECT_NE(doneMark(1), bar.doneMechSprite);
    Tap();
    // After the last step the number equals the count of steps, one past the last index.
    EXPECT_EQ(Shoe().seqArrNumb, 2);

    std::vector<std::string> steps;
    for (const std::string& line : eng::CapturedLog())
        if (line.starts_with("MECHANICS")) steps.push_back(line);
    // Compares the whole filtered log, so a step that starts twice, or starts before the previous
    // one has finished, fails as well as a missing one.
    EXPECT_THAT(steps, testing::ElementsAre("MECHANICS Start Mechanics TapA", "MECHANICS Finish Mechanics TapA",
                                            "MECHANICS Start Mechanics TapB", "MECHANICS Finish Mechanics TapB"));
    // Finishing the second step must end the sequence one time, not once per step.
    EXPECT_EQ(std::count(eng::CapturedLog().begin(), eng::CapturedLog().end(), std::string("REPAIR OBJECT Finish Sequence")), 1);
}

// Sneaker bars start at fixed scales, old-shoe bars at the bar's own two scales.
TEST_F(GameTest, TheIconBarStartsWithTheFirstStepEnlargedByShoeKind) {
    std::string scene = game_test::kShopScene;
    // The 18 characters replaced are the whole field with its comma. A resting scale of 0.8
    // differs from the sneakers' fixed 1.0; with the scene's own 1 the two kinds would look alike
    // for all icons but the first.
    scene.replace(scene.find("\"allIconScale\": 1,"), 18, "\"allIconScale\": 0.8,");
    WriteAsset("Scenes/Shop.json", scene);
    for (bool old : {false, true}) {
        // The sneaker shop is loaded first, and the level is then changed for the second round,
        // which loads the shop afresh.
        if (old) UseOldShoeLevel(R"(["nailsOut", "painting", "nailsIn"])");
        LoadShop();
        const upPageUI& bar = *uiManager::Instance->_upPageUi;
        ASSERT_GE(bar.Icons().size(), 2u);
        const auto scale = [&](size_t i) { return bar.Icons()[i]->transform().LocalScale().x; };
        // The start button is not pressed here, so these are the scales the bar is built with: 1.3
        // for sneakers, but already the selected 1.5 for old shoes.
        EXPECT_FLOAT_EQ(scale(0), old ? 1.5f : 1.3f) << old;
        for (size_t i = 1; i < bar.Icons().size(); ++i) EXPECT_FLOAT_EQ(scale(i), old ? 0.8f : 1.0f) << old;
    }
}

TEST_F(GameTest, TheTapCountsOnlyAPressSeenWhileWorking) {
    LoadShop();
    eng::Input& input = eng::Engine::Get().GetInput();
    input.QueuePointer({eng::PointerEventKind::Down, {10, 10}});
    // This frame uses up the press before any step is working. Queuing the press after the start
    // would make it a valid one.
    Frames(1);
    uiManager::Instance->PressStartButton();  // the finger is already down
    input.QueuePointer({eng::PointerEventKind::Up, {10, 10}});
    Frames(1);
    // A release alone does not finish the step, because its press came too early.
    EXPECT_EQ(Shoe().seqArrNumb, 0);
    // Both events arrive within a single frame, so the step must not need a frame in which the
    // finger is held.
    Tap();  // press and release in one frame
    EXPECT_EQ(Shoe().seqArrNumb, 1);
    // The step keeps its final state after the runner has moved on to the next one.
    EXPECT_EQ(Shoe().myAllMechanics[0]->gameObject().GetComponent<tapSneakerMechanics>()->myState,
              tapSneakerMechanics::State::win);
}

TEST(ProgressBar, ShowsRoundedPercentHalfToEven) {
    progressBarUI bar;
    // 12.5 lies exactly halfway and goes to the even 12, where ordinary rounding would give 13;
    // 55.5 goes to 56 under both rules. Values outside 0 to 1 are limited in the label, so 1.3
    // reads 100% and -0.2 reads 0%.
    for (auto [prog, label] : {std::pair{0.555f, "56%"}, {0.125f, "12%"}, {1.3f, "100%"}, {-0.2f, "0%"}}) {
        bar.UpdateProgress(prog);
        EXPECT_EQ(bar.ProgressLabel(), label) << prog;
        // The fill amount keeps the given value, even 1.3 or -0.2; the limits apply to the label
        // alone.
        EXPECT_FLOAT_EQ(bar.FillAmount(), prog);
    }
    bar.ResetValues();
    EXPECT_EQ(bar.ProgressLabel(), "0%");
}

TEST(CustomerColours, ThreeSlotsByKind) {
    const std::vector<eng::Color> preset{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    struct Case {
        GM::CharacterType kind;
        int slots[3];
        int untouched;
    };
    // The preset's three colours go to the slots in the order listed: a man's first colour lands
    // in slot 5, a woman's in slot 4. Slot 6 of a woman and slot 4 of a man are passed over.
    for (const Case& c : {Case{GM::CharacterType::male, {5, 6, 7}, 4}, Case{GM::CharacterType::female, {4, 5, 7}, 6}}) {
        Character customer;
        customer.myType = c.kind;
        customer.SetColors(preset);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(customer.SlotColor(c.slots[i]), preset[static_cast<size_t>(i)]);
        // A slot that was passed over still answers, with the default colour.
        EXPECT_EQ(customer.SlotColor(c.untouched), eng::Color());
    }
}

// Two customers cloned from one template whose sleeve wears slot 5: each sleeve shows its own
// customer's colour, and the template's material asset keeps its colour.
TEST_F(GameTest, PresetColoursReachTheCustomersOwnPartsOnly) {
    // Eight separate materials, so that a colour set on one slot cannot show up in another by
    // sharing.
    std::vector<std::shared_ptr<eng::Material>> slots;
    for (int i = 0; i < 8; ++i) slots.push_back(std::make_shared<eng::Material>());
    slots[5]->SetColor(eng::Color(0.5f, 0.5f, 0.5f));
    eng::GameObject& model = *eng::CurrentScene().CreateObject("Customer");
    model.SetActive(false);
    auto& character = *model.AddComponent<Character>();
    eng::GameObject& palette = *eng::CurrentScene().CreateObject("Materials");
    palette.transform().SetParent(&model.transform());
    palette.AddComponent<eng::MeshRenderer>()->SetSharedMaterials(slots);
    eng::GameObject& sleeve = *eng::CurrentScene().CreateObject("Sleeve");
    sleeve.transform().SetParent(&model.transform());
    // The sleeve's second material is the very object in slot 5 of the palette. That shared
    // pointer is what ties the sleeve to the slot.
    sleeve.AddComponent<eng::MeshRenderer>()->SetSharedMaterials({slots[0], slots[5]});
    character.myRenderer = palette.GetComponent<eng::MeshRenderer>();

    auto sleeveColour = [](eng::GameObject& customer) {
        // Child 1 is the sleeve because the palette was attached first, and material 1 is the one
        // from slot 5. Changing the order of attachment above would break this lookup.
        return customer.transform().Child(1)->gameObject().GetComponent<eng::MeshRenderer>()->DrawnMaterial(1)->color();
    };
    const eng::Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    eng::GameObject* first = eng::Instantiate(model);
    // Both clones exist before either is coloured, so a colour written to something they share
    // would reach the other one.
    eng::GameObject* second = eng::Instantiate(model);
    for (auto [customer, colour] : {std::pair{first, red}, {second, blue}}) {
        Character& c = *customer->GetComponent<Character>();
        c.myType = GM::CharacterType::male;
        c.SetValues();
        // Slot 5 takes a man's first colour, so the sleeve shows the colour of the pair; green
        // fills the other two slots and must not appear on it.
        c.SetColors({colour, green, green});
    }
    // Read after both customers are coloured: if they shared a material, the first sleeve would
    // have turned blue by now.
    EXPECT_EQ(sleeveColour(*first), red);
    EXPECT_EQ(sleeveColour(*second), blue);
    EXPECT_EQ(slots[5]->color(), eng::Color(0.5f, 0.5f, 0.5f));
}

TEST_F(GameTest, RandomColoursComeFromPresetsOfTheCustomersOwnKind) {
    WriteAsset("Resources/SO/Colors/A.json", R"({"type": "colorPresetSO", "characterType": "female", "characterColors": [[1,0,0],[1,0,0],[1,0,0]]})");
    // The two presets differ in colour as well as kind, so the returned colour alone tells which
    // preset was used. With a single male preset the random choice has one possible result.
    WriteAsset("Resources/SO/Colors/B.json", R"({"type": "colorPresetSO", "characterType": "male", "characterColors": [[0,1,0],[0,1,0],[0,1,0]]})");
    LoadShop();
    colorManager& colors = *colorManager::Instance;
    EXPECT_TRUE(colors.CheckRandomColor(GM::CharacterType::male));
    EXPECT_EQ(colors.GetRandomColor(GM::CharacterType::male)[0], eng::Color(0, 1, 0));
    eng::files::Delete(AssetPath("Resources/SO/Colors/B.json"));
    // Deleting the file is not enough if its preset is still held in the cache, so the cache is
    // emptied before asking again.
    eng::assets::ClearCache();
    EXPECT_FALSE(colors.CheckRandomColor(GM::CharacterType::male));
}

// The preview aid colours a woman's own material copies but a man's shared materials.
TEST_F(GameTest, ColourPreviewPaintsTheTestCustomersSlotsByKind) {
    const eng::Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), grey(0.5f, 0.5f, 0.5f);
    struct Case {
        // The kind decides both the slots and where the colours end up, so each row names its
        // slots and says whether the shared materials change.
        GM::CharacterType kind;
        bool sharedChanged;
        int slots[3];
    };
    for (const Case& c : {Case{GM::CharacterType::female, false, {4, 5, 7}}, Case{GM::CharacterType::male, true, {5, 6, 7}}}) {
        // New grey materials for each kind, since the man's round changes the shared ones
        // themselves.
        std::vector<std::shared_ptr<eng::Material>> shared;
        for (int i = 0; i < 8; ++i) {
            shared.push_back(std::make_shared<eng::Material>());
            shared.back()->SetColor(grey);
        }
        eng::GameObject& customer = *eng::CurrentScene().CreateObject("Customer");
        auto& renderer = *customer.AddComponent<eng::MeshRenderer>();
        renderer.SetSharedMaterials(shared);
        auto& character = *customer.AddComponent<Character>();
        character.myType = c.kind;
        character.myRenderer = &renderer;
        auto& preview = *eng::CurrentScene().CreateObject("Colors")->AddComponent<colorManager>();
        preview.testCharacter = &character;
        preview.characterColors = {red, green, blue};
        // The character and the colours are set before this frame, in which the preview does its
        // painting.
        Frames(1);

        // Looks where the colours are expected: at the shared list for a man, at the renderer's
        // own copies for a woman.
        const auto& shown = c.sharedChanged ? renderer.SharedMaterials() : renderer.Materials();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[static_cast<size_t>(c.slots[i])]->color(), preview.characterColors[static_cast<size_t>(i)]);
        int untouched = 0;
        for (int s = 0; s < 8; ++s) untouched += shown[static_cast<size_t>(s)]->color() == grey;
        // Eight slots less three painted leaves five grey, which catches paint in a wrong slot as
        // well as in too many.
        EXPECT_EQ(untouched, 5);
        if (!c.sharedChanged) {
            // For a woman the originals must all stay grey, so other users of the same materials
            // keep their look.
            for (const auto& m : shared) EXPECT_EQ(m->color(), grey);
        }
        eng::Destroy(&customer);
        eng::Destroy(&preview.gameObject());
        // A frame runs after the two objects are given up, so they are gone before the next kind
        // is set up.
        Frames(1);
    }
}

TEST_F(GameTest, AFemaleShoeStaysInTheHandAndStartBeginsNoStep) {
    std::string shoe = game_test::kTapShoe;
    // The 20 characters are the whole type field with its value, so just the kind of shoe changes
    // and its steps stay in the prefab.
    shoe.replace(shoe.find("\"myType\": \"sneakers\""), 20, "\"myType\": \"femaleShoes\"");
    WriteAsset("Resources/Prefab/TapShoe.json", shoe);
    LoadShop();
    EXPECT_FALSE(uiManager::Instance->upPanelObj->ActiveSelf());  // no sequence, no icon bar
    EXPECT_TRUE(uiManager::Instance->_upPageUi->Icons().empty());

    uiManager::Instance->PressStartButton();
    Frames(40);
    // The game still goes into play, yet neither a sequence nor a win follows, even after 40
    // frames. An empty sequence behaves differently: it finishes at once and shows the win page.
    EXPECT_EQ(gameManager::Instance->myState, gameManager::State::play);
    EXPECT_FALSE(LogContains("REPAIR OBJECT Start Sequence"));
    EXPECT_FALSE(uiManager::Instance->winPageObj->ActiveSelf());
    // The shoe has not moved to a working place: it still hangs from the customer's left hand.
    EXPECT_EQ(Shoe().transform().Parent(), &levelManager::Instance->myCharacter->leftHand->transform());
}

TEST_F(GameTest, TheRepairedShoeReturnsToTheCustomerAndIsBoxedAtThePayout) {
    LoadShop();
    PlayToWinPage();
    const Character& customer = *levelManager::Instance->myCharacter;
    const eng::Transform& shoe = Shoe().transform();
    // The shoe now hangs from the customer itself, not from a hand, so the place and turn below
    // are local to the customer.
    EXPECT_EQ(shoe.Parent(), &customer.transform());
    EXPECT_NEAR(glm::distance(shoe.LocalPosition(), eng::Vec3(0, 1.2f, -0.3f)), 0, 1e-4f);
    EXPECT_NEAR(shoe.LocalEulerAngles().y, 45, 1e-2f);
    const eng::Transform& camera = gameManager::Instance->myCamObj->transform();
    // The camera is attached to nothing at this point, so its world position can be compared
    // directly.
    EXPECT_EQ(camera.Parent(), nullptr);
    EXPECT_NEAR(glm::distance(camera.Position(), eng::Vec3(0, 1.5f, -3)), 0, 1e-4f);

    WinPage().PressContinueButton();
    Frames(45);  // 0.75 s: the model has reached the box scale and stays there
    // The scale is read on the model inside the shoe, while the journey to the customer moves the
    // shoe itself. The two end at different times, which is why they are checked at 45 and at 60
    // frames.
    EXPECT_NEAR(Shoe().folderModelObject->transform().LocalScale().x, 0.5f, 1e-5f);
    Frames(15);  // 1 s: the shoe is at the customer's hand-over place
    EXPECT_NEAR(glm::distance(shoe.Position(), customer.finShoePlace->transform().Position()), 0, 1e-4f);
}

// A level asking for random colours: the presets are chosen by the customer template's own kind,
// and a kind without presets keeps the template's colours without a word.
TEST_F(GameTest, RandomColoursFollowTheCustomersOwnKindOrLeaveTheTemplatesColours) {
    // The woman's template says it is a man; the level asks for the woman.
    WriteAsset("Resources/Prefab/Characters/CharacterWomanPfb.json", game_test::CustomerTemplate("male"));
    // The level asks for a woman, whose template was just written as a man. Choosing by the
    // level's kind would pick the red preset; choosing by the template's kind picks the green one.
    WriteAsset("Resources/Levels/L0.json", R"({"type": "levelSO", "moneyAward": 40, "objectType": "sneakers",
        "characterType": "female", "randomCharacterColor": true, "shoePrefab": "Prefab/TapShoe",
        "sneakerMechanicsSequence": ["clean"]})");
    const eng::Color green(0, 1, 0);
    struct Case {
        bool malePreset;
        eng::Color firstSlot;  // slot 5 of a man
    };
    // The first round has a preset for men and expects green in slot 5. The second has none left
    // and expects the default colour, although the red preset for women is still there to be taken
    // by mistake.
    for (const Case& c : {Case{true, green}, Case{false, eng::Color()}}) {
        WriteAsset("Resources/SO/Colors/Woman.json", R"({"type": "colorPresetSO", "characterType": "female",
            "characterColors": [[1,0,0],[1,0,0],[1,0,0]]})");
        if (c.malePreset)
            WriteAsset("Resources/SO/Colors/Man.json", R"({"type": "colorPresetSO", "characterType": "male",
                "characterColors": [[0,1,0],[0,1,0],[0,1,0]]})");
        else
            eng::files::Delete(AssetPath("Resources/SO/Colors/Man.json"));
        // The preset files change between rounds, so loaded copies from the round before must not
        // be used again.
        eng::assets::ClearCache();
        // The log is emptied too, or the second round would find the colour messages of the first.
        eng::ClearCapturedLog();
        LoadShop();
        const Character& customer = *levelManager::Instance->myCharacter;
        EXPECT_EQ(customer.SlotColor(5), c.firstSlot) << c.malePreset;
        // Both messages go with colours actually being set, so they must be absent when no preset
        // fits; the check below makes sure that this case passes without a complaint.
        EXPECT_EQ(LogContains("SetCharactersColors"), c.malePreset);
        EXPECT_EQ(LogContains("SET COLOR CHARACTER"), c.malePreset);
        EXPECT_FALSE(LogContains("no random Color"));
    }
}
