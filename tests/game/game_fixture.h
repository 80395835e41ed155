/*
 * Builds a complete shop out of JSON assets and plays it through the real scene loader, input
 * queue and managers. SetUp writes the scene, templates and levels; a test may then replace some
 * of them or write a save, and LoadShop turns the result into a running day. From there Tap and
 * PlayToWinPage drive the steps, while Shoe and WinPage reach the live objects through the
 * managers' Instance pointers, so they work only after LoadShop. Progress passes from one day to
 * the next through the save file, which the reloaded scene reads again.
 */
#pragma once
// A small shop: every manager wired as in the game, one anchor, a man and a woman, a sneaker
// whose three slots are tap steps, and two levels. Tests write the save file first if they need
// one, then call LoadShop().
#include <string>

#include "core/character.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/my_data.h"
#include "core/player_manager.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "support/engine_fixture.h"
#include "ui/pages.h"
#include "ui/ui_manager.h"
#include "ui/up_page_ui.h"

namespace game_test {

// A "#" reference names an object by its id in this file. Start-up is wired here: Save calls
// SetValues on the player manager, whose own list names the game, the UI and the levels, in that
// order. The pages begin inactive, so a test that finds one active knows that code opened it;
// Tutor alone begins active. WinFx has to stay the camera's first child, because a test looks it
// up as child 0. Tests also repeat numbers from here, such as CamRest's position and the default
// money of 100, so change both together.
inline const char* kShopScene = R"({"type": "Scene", "objects": [
  {"name": "Cam", "id": "cam", "components": [{"type": "Camera"}],
   "children": [{"name": "WinFx", "id": "winFx", "active": false}]},
  {"name": "Location", "id": "loc", "components": [{"type": "myLocation",
     "defaultCameraObject": "#camRest", "defaultCharacterObject": "#stand",
     "repairPlace": ["#rp0"], "cameraPlace": ["#cp0"], "objectPlace": ["#op0"]}],
   "children": [
     {"name": "CamRest", "id": "camRest", "position": [0, 1.5, -3], "euler": [10, 0, 0]},
     {"name": "Stand", "id": "stand", "position": [0, 0, 1]},
     {"name": "RP0", "id": "rp0", "position": [1, 1, 0], "children": [{"name": "OP0", "id": "op0", "position": [0, 0.1, 0]}]},
     {"name": "CP0", "id": "cp0", "position": [1, 1.3, -0.5]}]},
  {"name": "Game", "id": "game", "components": [{"type": "gameManager", "time": 1, "_myLocation": "#loc", "myCamObj": "#cam"}]},
  {"name": "Levels", "id": "levels", "components": [{"type": "levelManager", "_levelProgression": "Levels/Progression"}]},
  {"name": "Player", "id": "player", "components": [{"type": "playerManager", "StartIntits": [
     [{"object": "#game", "method": "SetStartValues"}],
     [{"object": "#ui", "method": "SetStartValues"}],
     [{"object": "#levels", "method": "SetValues"}]]}]},
  {"name": "Save", "components": [{"type": "myDataFunc", "defaultData": "{\"mainLevel\":0,\"money\":100}",
     "StartIntitialization": [{"object": "#player", "method": "SetValues"}]}]},
  {"name": "Haptics", "components": [{"type": "hapticManager"}]},
  {"name": "Catalogue", "components": [{"type": "gameplayManager", "shoesIcons": [{"shoeType": "sneakers", "icon": "UI/Sneaker"}]}]},
  {"name": "Colors", "components": [{"type": "colorManager"}]},
  {"name": "UI", "id": "ui", "components": [{"type": "uiManager", "upPanelObj": "#up", "winPageObj": "#win",
     "startPageObj": "#start", "progressBarObj": "#progress", "colorSelectionObj": "#colors", "dialogBoxObject": "#dialog", "tutorialsObj": "#tutor"}],
   "children": [
     {"name": "Start", "id": "start", "active": false, "components": [{"type": "startPageUI"}]},
     {"name": "Win", "id": "win", "active": false, "components": [{"type": "winPageUI", "particleEffect": "#confetti"}],
      "children": [{"name": "Confetti", "id": "confetti", "active": false}]},
     {"name": "Up", "id": "up", "active": false, "components": [{"type": "upPageUI", "allIconScale": 1, "selectIconScale": 1.5, "container": "#icons", "doneMechSprite": "UI/Done"}],
      "children": [{"name": "Icons", "id": "icons", "active": false}]},
     {"name": "Dialog", "id": "dialog", "active": false, "components": [{"type": "dialogBoxUI", "dbImage": "#shoePicture"}],
      "children": [{"name": "Shoe", "id": "shoePicture", "components": [{"type": "Image"}]}]},
     {"name": "Colors", "id": "colors", "active": false, "components": [{"type": "colorSelectionUI",
        "allColorsImages": ["#s0", "#s1", "#s2"], "allRamkasImages": ["#f0", "#f1", "#f2"]}],
      "children": [
        {"name": "F0", "id": "f0", "components": [{"type": "Image", "color": [0.3, 0.2, 0.1, 1]}]},
        {"name": "F1", "id": "f1", "components": [{"type": "Image", "color": [0.3, 0.2, 0.1, 1]}]},
        {"name": "F2", "id": "f2", "components": [{"type": "Image", "color": [0.3, 0.2, 0.1, 1]}]},
        {"name": "S0", "id": "s0", "components": [{"type": "Image"}]},
        {"name": "S1", "id": "s1", "components": [{"type": "Image"}]},
        {"name": "S2", "id": "s2", "components": [{"type": "Image"}]}]},
     {"name": "Progress", "id": "progress", "active": false, "components": [{"type": "progressBarUI"}]},
     {"name": "Tutor", "id": "tutor", "components": [{"type": "tutorUI"}]}]}
]})";

// The man and the woman differ only in myType, which is how a test tells them apart. kind goes
// into the JSON as it is, so it must be a plain character type name such as "male".
inline std::string CustomerTemplate(const char* kind) {
    return std::string(R"({"type": "Prefab", "root": {"name": "Customer", "components": [{"type": "Character", "myType": ")") +
           kind + R"(", "leftHand": "#hand", "finShoePlace": "#fin"}], "children": [
             {"name": "Hand", "id": "hand", "position": [0.3, 1, 0]}, {"name": "Fin", "id": "fin", "position": [0, 1, -0.5]}]}})";
}

// The order of myAllMechanics matters: a step's index picks its slot, so soleDirtCleaning, index
// 0, plays TapA. With three slots, a level may list only steps whose index is 0 to 2. Each slot is
// a tap step with a camera reference of its own, so one tap finishes it. The hand offsets are
// repeated as expected values in the start-up test.
inline const char* kTapShoe = R"({"type": "Prefab", "root": {"name": "Shoe", "components": [{"type": "SneakerShoeRO",
    "myType": "sneakers", "folderModelObject": "#model", "finishBoxScale": 0.5, "handOffsetPosition": [0.01, 0.02, 0.03],
    "HandOffsetEuler": [0, 90, 0], "winObjectOffsetPosition": [0, 1.2, -0.3], "winObjectOffsetEuler": [0, 45, 0],
    "myAllMechanics": ["#tapA", "#tapB", "#tapC"], "heelNewObject": "#heel"}],
  "children": [
    {"name": "Model", "id": "model"},
    {"name": "Heel", "id": "heel", "active": false},
    {"name": "TapA", "id": "tapA", "components": [{"type": "tapSneakerMechanics", "cameraMechanicsRef": "#refA"}],
     "children": [{"name": "RefA", "id": "refA", "position": [0, 0.2, -0.4]}]},
    {"name": "TapB", "id": "tapB", "components": [{"type": "tapSneakerMechanics", "cameraMechanicsRef": "#refB"}],
     "children": [{"name": "RefB", "id": "refB", "position": [0, 0.2, -0.4]}]},
    {"name": "TapC", "id": "tapC", "components": [{"type": "tapSneakerMechanics", "cameraMechanicsRef": "#refC"}],
     "children": [{"name": "RefC", "id": "refC", "position": [0, 0.2, -0.4]}]}]}})";

class GameTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Keeps pulses in a list that tests can read. The list is shared by the whole process, so
        // it is cleared here to drop what an earlier test left.
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
        eng::analytics::SetOutputFile(DataPath("events.jsonl"));
        WriteAsset("Scenes/Shop.json", kShopScene);
        WriteAsset("Resources/Prefab/Characters/CharacterManPfb.json", CustomerTemplate("male"));
        WriteAsset("Resources/Prefab/Characters/CharacterWomanPfb.json", CustomerTemplate("female"));
        WriteAsset("Resources/Prefab/TapShoe.json", kTapShoe);
        WriteAsset("Resources/UI/UIMechIconPfb.json", R"({"type": "Prefab", "root": {"name": "Icon",
            "components": [{"type": "Image"}, {"type": "mechIconPfb", "myImage": "#picture"}],
            "children": [{"name": "Picture", "id": "picture", "components": [{"type": "Image"}]}]}})");
        WriteAsset("Resources/UI/Done.json", R"({"type": "Texture", "procedural": "solid", "width": 2, "height": 2})");
        WriteAsset("Resources/UI/Sneaker.json", R"({"type": "Texture", "procedural": "solid", "width": 2, "height": 2})");
        // Day 1 is a man's order with two steps and an award of 40, day 2 a woman's with three
        // steps and 60. The different values let a test tell which level was loaded.
        WriteAsset("Resources/Levels/L0.json", Level(40, "male", R"(["soleDirtCleaning", "clean"])"));
        WriteAsset("Resources/Levels/L1.json", Level(60, "female", R"(["clean", "sideSoleClean", "soleDirtCleaning"])"));
        // The saved mainLevel is the position in this list: 0 loads L0 and 1 loads L1.
        WriteAsset("Resources/Levels/Progression.json",
                   R"({"type": "levelProgressionSO", "allLevels": ["Levels/L0", "Levels/L1"]})");
    }
    void TearDown() override {
        // The output file is a setting of the whole process and would outlast this test, so it is
        // reset before the base class cleans up.
        eng::analytics::SetOutputFile("");
        EngineTest::TearDown();
    }

    // customer is put between quotes here, but steps is inserted as it is and must be a whole JSON
    // array, such as ["clean"]. The steps go into the sneaker sequence, so their names must be
    // sneaker steps.
    static std::string Level(int award, const char* customer, const char* steps) {
        return std::string(R"({"type": "levelSO", "moneyAward": )") + std::to_string(award) +
               R"(, "objectType": "sneakers", "characterType": ")" + customer +
               R"(", "shoePrefab": "Prefab/TapShoe", "sneakerMechanicsSequence": )" + steps + "}";
    }
    // The only level becomes an old shoe (the tap shoe as an old-shoe runner) with these steps.
    void UseOldShoeLevel(const char* steps) {
        std::string shoe = kTapShoe;
        // 13 is the length of the replaced name, and 10 on the next line that of "sneakers" with
        // its quotes. Only the first match changes. If kTapShoe no longer held either text, find
        // would return npos and replace would throw, so a renamed type shows up here at once.
        shoe.replace(shoe.find("SneakerShoeRO"), 13, "maleShoeOldRO");
        shoe.replace(shoe.find("\"sneakers\""), 10, "\"maleShoesOld\"");
        WriteAsset("Resources/Prefab/OldTapShoe.json", shoe);
        WriteAsset("Resources/Levels/Old.json", std::string(R"({"type": "levelSO", "moneyAward": 10, "objectType": "maleShoesOld",
            "characterType": "male", "shoePrefab": "Prefab/OldTapShoe", "MSOMechanicsSequence": )") + steps + "}");
        // Takes the place of the two-level list from SetUp, so call this before LoadShop.
        WriteAsset("Resources/Levels/Progression.json", R"({"type": "levelProgressionSO", "allLevels": ["Levels/Old"]})");
        eng::assets::ClearCache();  // a shop loaded earlier in the test holds the old progression
    }
    void WriteSave(const std::string& text) { eng::files::WriteAll(DataPath("myData.json"), text); }
    // A missing file reads as an empty string, so a comparison with the expected save fails
    // without a crash.
    std::string Save() const { return eng::files::ReadAll(DataPath("myData.json")).value_or(""); }

    // Loads the shop and runs the first frame, which reads the save and loads the level.
    void LoadShop() {
        // Loading only builds the scene; the start-up chain runs in the frame after it. Without
        // that frame there would be no customer, shoe or start page to check.
        eng::Engine::Get().LoadSceneNow("Shop");
        Frames(1);
    }
    static void Tap() {
        eng::Input& input = eng::Engine::Get().GetInput();
        // Press and release are queued together and handled within one frame, which is enough to
        // finish a tap step: seqArrNumb has moved on when Tap returns.
        input.QueuePointer({eng::PointerEventKind::Down, {500, 500}});
        input.QueuePointer({eng::PointerEventKind::Up, {500, 500}});
        Frames(1);
    }
    // Expects a sneaker level, since it looks for a SneakerShoeRO. Ask again after the payout
    // instead of keeping the reference, because the scene reload replaces the shoe and the pages.
    static SneakerShoeRO& Shoe() { return *levelManager::Instance->myRepairObject->gameObject().GetComponent<SneakerShoeRO>(); }
    static winPageUI& WinPage() { return *uiManager::Instance->_winPageUi; }
    // Start, one tap per step, then the flight back.
    void PlayToWinPage() {
        // Pressing Start begins the first step, so taps count from here. L0 needs two of them, L1
        // three, and the loop relies on each tap finishing a step.
        uiManager::Instance->PressStartButton();
        while (Shoe().seqArrNumb < Shoe().SequenceLength()) Tap();
        // Gives the shoe time to fly back, so that callers find the win page ready for its
        // continue button.
        Frames(40);
    }
};

}  // namespace game_test
