/*
 * Builds a level in the scene and links it to the game flow. LoadLevel picks the level, moves the
 * camera, creates the customer and puts the shoe in its hand, then subscribes the shoe's runner to
 * the game's start event and itself to the shoe's finish. It needs the UI, game and location
 * objects in place, and the player or colour manager when the choice calls for them. When the last
 * step ends, FinishRepairObject shows the win page; the win itself is recorded later through
 * FinishLevelFunc.
 */
#include "core/level_manager.h"

#include "core/character.h"
#include "core/color_manager.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/location.h"
#include "core/player_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "repair/repair_object.h"
#include "ui/ui_manager.h"

void levelManager::Reflect(eng::TypeBuilder<levelManager>& t) {
    t.Field("debugLevel", &levelManager::debugLevel)
        .Field("_levelProgression", &levelManager::_levelProgression)
        .Field("debugLevelSO", &levelManager::debugLevelSO)
        .Field("myCharacter", &levelManager::myCharacter)
        .Field("myRepairObject", &levelManager::myRepairObject)
        .Field("curentLevel", &levelManager::curentLevel)
        .Method("SetValues", &levelManager::SetValues)
        .Method("LooseLevelFunc", &levelManager::LooseLevelFunc);
}
ENG_REGISTER(levelManager)

namespace {
constexpr const char* kManTemplate = "Prefab/Characters/CharacterManPfb";
constexpr const char* kWomanTemplate = "Prefab/Characters/CharacterWomanPfb";

// A field of the scene's level loader that the level choice needs, as a load error of the scene.
// Checked when the level is chosen rather than when the scene loads: a scene may hold a loader
// that never loads a level.
[[noreturn]] void FailField(const levelManager& loader, const char* field, const std::string& message) {
    throw eng::LoadError(eng::assets::ScenePath(eng::Engine::Get().ActiveSceneName()),
                         eng::ObjectPath(&loader.gameObject()) + "(levelManager)." + field, message);
}
}  // namespace

void levelManager::Awake() {
    Instance = this;
    // A default customer, kept for levels whose kind is neither male nor female; LoadLevel
    // replaces it for those two.
    characterPrefab = eng::LoadPrefab(kManTemplate);
    shoesPrefab = eng::LoadPrefab("Prefab/TestSneakersPfb");
}

// Needs at least one level in the list. The upper bound must be exclusive for the index to fit:
// ten levels give 0 to 9.
std::shared_ptr<levelSO> levelManager::GetRandomLevel() const {
    const auto& levels = _levelProgression->allLevels;
    return levels[static_cast<size_t>(eng::Rng().Range(0, static_cast<int>(levels.size())))];
}

void levelManager::LoadLevel() {
    using GM = gameplayManager;
    // PlayOnly outranks the debug level, which outranks the saved index; the progression is
    // required only in the last case.
    if (playOnly_) {
        curentLevel = playOnly_;
    } else if (debugLevel) {
        curentLevel = debugLevelSO;
        if (!curentLevel) FailField(*this, "debugLevelSO", "is required when debugLevel is set");
    } else {
        const int index = playerManager::Instance->mainLevel;
        if (!_levelProgression) FailField(*this, "_levelProgression", "is required");
        const auto& levels = _levelProgression->allLevels;
        // Past the last authored level a random one is played; the saved index keeps growing. A
        // negative index (only a hand-edited save holds one) names no level either.
        const bool authored = index >= 0 && index < static_cast<int>(levels.size());
        // With ten levels, index 9 plays the last one, while 10 and -1 both draw at random.
        curentLevel = authored ? levels[static_cast<size_t>(index)] : GetRandomLevel();
    }
    const levelSO& level = *curentLevel;

    if (level.characterType == GM::CharacterType::male) characterPrefab = eng::LoadOrThrow<eng::Prefab>(kManTemplate);
    else if (level.characterType == GM::CharacterType::female) characterPrefab = eng::LoadOrThrow<eng::Prefab>(kWomanTemplate);

    uiManager::Instance->ActivateDialogBox(level.objectType);

    const gameManager& game = *gameManager::Instance;
    eng::GameObject& camera = *game.myCamObj;
    const eng::Transform& rest = game._myLocation->defaultCameraObject->transform();
    // Both tweens last equally long, so the camera reaches its place and its angle together.
    eng::tween::Move(camera, rest.Position(), 0.5f, eng::tween::Space::World);
    eng::tween::Rotate(camera, rest.EulerAngles(), 0.5f, eng::tween::Space::World);

    // Can be null here only for a kind that is neither male nor female, when the default template
    // did not load either.
    if (!characterPrefab) characterPrefab = eng::LoadOrThrow<eng::Prefab>(kManTemplate);  // names the missing file
    eng::GameObject* customer = eng::Instantiate(*characterPrefab->Root());
    const eng::Transform& stand = game._myLocation->defaultCharacterObject->transform();
    customer->transform().SetPosition(stand.Position());
    customer->transform().SetRotation(stand.Rotation());
    myCharacter = customer->GetComponent<Character>();
    // Must come before any SetColors below: it makes the material copies that the colours are
    // written to.
    myCharacter->SetValues();

    if (!level.randomCharacterColor) {
        eng::Log("LM no random Color");
        if (level.loadColorPreset) myCharacter->SetColors(level.loadColorPreset->characterColors);
    } else if (colorManager::Instance->CheckRandomColor(myCharacter->myType)) {
        eng::Log("LevelManager SetCharactersColors");
        myCharacter->SetColors(colorManager::Instance->GetRandomColor(myCharacter->myType));
    }

    // Parented to the left hand so that it follows the animation; the offsets below are local to
    // that hand and so are set after the parenting.
    eng::GameObject* shoe = eng::Instantiate(*level.shoePrefab->Root(), &myCharacter->leftHand->transform());
    myRepairObject = shoe->GetComponent<RepairObject>();
    shoe->transform().SetLocalPosition(myRepairObject->handOffsetPosition);
    shoe->transform().SetLocalEulerAngles(myRepairObject->HandOffsetEuler);

    RepairObject& repair = *myRepairObject;
    // The shoe's kind selects the runner and the matching list. The sequence is handed over before
    // the subscription, so it is ready when Start is pressed. CheckLevel has already made sure
    // that the runner component exists.
    if (repair.myType == GM::ROType::maleShoesOld) {
        maleShoeOldRO* oldShoe = shoe->GetComponent<maleShoeOldRO>();
        oldShoe->SetSequence(level.MSOMechanicsSequence);
        gameManager::Instance->OnStartPlayGame.Subscribe(oldShoe, &maleShoeOldRO::StartSequence);
    } else if (repair.myType == GM::ROType::sneakers) {
        SneakerShoeRO* sneaker = shoe->GetComponent<SneakerShoeRO>();
        sneaker->SetSequence(level.sneakerMechanicsSequence);
        gameManager::Instance->OnStartPlayGame.Subscribe(sneaker, &SneakerShoeRO::StartSequence);
    } else {
        return;  // a kind without a runner: the shoe stays in the hand and Start begins no step
    }
    repair.OnFinishSequence.Subscribe(this, &levelManager::FinishRepairObject);
}

// Unsubscribes first, so one shoe finishes once. The game state is left as it is: no report,
// credit or save happens here.
void levelManager::FinishRepairObject() {
    myRepairObject->OnFinishSequence.Unsubscribe(this, &levelManager::FinishRepairObject);
    uiManager::Instance->ActivateWinPage();
    eng::GameObject& camera = *gameManager::Instance->myCamObj;
    // Switches on the camera's first child, if it has one.
    if (camera.transform().ChildCount() > 0) camera.transform().Child(0)->gameObject().SetActive(true);
    // Sets only the animation; the customer's myState changes later, when the stop event calls
    // BecameHappy and the integer becomes 3.
    myCharacter->SetAnimInt(2);
}

// The sum credited is curentLevel's moneyAward, read in gameManager::SetState, and not mon.
void levelManager::FinishLevelFunc(int mon) { gameManager::Instance->SetState(gameManager::State::win); }

void levelManager::LooseLevelFunc() { gameManager::Instance->SetState(gameManager::State::loose); }
