/*
 * Runs a shoe's repair as a list of step values, one step at a time. SetSequence stores the typed
 * list and hands its integer values to the base, which prepares the steps and shows the icons;
 * StartSequence then starts the first step. From there each step's OnMechanicsFinish drives the
 * runner: FinishMechanicsFunc advances seqArrNumb and starts the next step, until the list is used
 * up and FinishSequence sends shoe and camera to their end poses. The typed list must be stored
 * before SetSequenceValues runs, because the ShowSequence call inside it reads that list.
 */
#include "repair/repair_object.h"

#include "core/character.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/motion/tween.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "repair/mechanics.h"
#include "ui/ui_manager.h"
#include "ui/up_page_ui.h"

void RepairObject::Reflect(eng::TypeBuilder<RepairObject>& t) {
    t.Field("myType", &RepairObject::myType)
        .Field("folderModelObject", &RepairObject::folderModelObject)
        .Field("finishBoxScale", &RepairObject::finishBoxScale)
        .Field("handOffsetPosition", &RepairObject::handOffsetPosition)
        .Field("HandOffsetEuler", &RepairObject::HandOffsetEuler)
        .Field("winObjectOffsetPosition", &RepairObject::winObjectOffsetPosition)
        .Field("winObjectOffsetEuler", &RepairObject::winObjectOffsetEuler)
        .Field("myAllMechanics", &RepairObject::myAllMechanics)
        .Field("heelNewObject", &RepairObject::heelNewObject)
        .Field("soleNewObject", &RepairObject::soleNewObject)
        .Field("seqArrNumb", &RepairObject::seqArrNumb)
        .Method("StartSequence", &RepairObject::StartSequence)
        .Method("ActivateBox", &RepairObject::ActivateBox);
}
ENG_REGISTER(RepairObject)

void SneakerShoeRO::Reflect(eng::TypeBuilder<SneakerShoeRO>& t) {
    t.Field("mechSequence", &SneakerShoeRO::mechSequence).Field("soleDirtObject", &SneakerShoeRO::soleDirtObject);
}
ENG_REGISTER(SneakerShoeRO)

void maleShoeOldRO::Reflect(eng::TypeBuilder<maleShoeOldRO>& t) {
    t.Field("mechSequence", &maleShoeOldRO::mechSequence)
        .Field("leatherObject", &maleShoeOldRO::leatherObject)
        .Field("heelOldObject", &maleShoeOldRO::heelOldObject)
        .Field("nozeObject", &maleShoeOldRO::nozeObject)
        .Field("soleOldObject", &maleShoeOldRO::soleOldObject)
        .Field("soleGlueObject", &maleShoeOldRO::soleGlueObject);
}
ENG_REGISTER(maleShoeOldRO)
ENG_REGISTER(testSneaker)

void RepairObject::Awake() { boxPfb = eng::LoadPrefab("Prefab/BOXPfb"); }

void RepairObject::StartSequence() { eng::Log("REPAIR OBJECT Start Sequence"); }

// Goes from a position to the step value stored there, then through MechanicsIndex to a slot in
// myAllMechanics. Both lookups use at(), so a position or index out of range throws; a negative
// one becomes huge in the cast to size_t and throws too.
Mechanics* RepairObject::StepAt(int position) const {
    const int index = MechanicsIndex(sequence_.at(static_cast<size_t>(position)));
    return myAllMechanics.at(static_cast<size_t>(index)).Get();
}

void RepairObject::SetSequenceValues(std::vector<int> values) {
    sequence_ = std::move(values);
    seqArrNumb = 0;
    // The whole sequence is prepared here, ahead of StartMechanics. An empty sequence skips the
    // loop, and the next StartMechanics goes straight to FinishSequence.
    for (int position = 0; position < SequenceLength(); ++position) StepAt(position)->SetValues();
    ShowSequence();
}

void RepairObject::StartMechanics() {
    // With three steps, indices 0, 1 and 2 each start one; the call after the third finish finds 3
    // >= 3 and ends the sequence.
    if (seqArrNumb >= SequenceLength()) {
        FinishSequence();
        return;
    }
    Mechanics* step = StepAt(seqArrNumb);
    step->StartMechanics();
    // Subscribed after the start, so a step can only report its finish from a later call.
    step->OnMechanicsFinish.Subscribe(this, &RepairObject::FinishMechanicsFunc);
    ShowStepStarted(seqArrNumb);
}

void RepairObject::FinishMechanicsFunc() {
    // Must come before the increment: seqArrNumb still names the finished step here. Afterwards
    // StepAt would return the next step, or throw after the last one, and the finished step would
    // stay subscribed.
    StepAt(seqArrNumb)->OnMechanicsFinish.Unsubscribe(this, &RepairObject::FinishMechanicsFunc);
    seqArrNumb += 1;
    // After the increment the index equals the number of finished steps: 1 once the step at
    // position 0 is done.
    ShowStepsDone(seqArrNumb);
    StartMechanics();
}

void RepairObject::ShowStepStarted(int position) {
    if (uiManager* ui = uiManager::Instance.Get(); ui && ui->_upPageUi) ui->_upPageUi->StartMechanicsUI(position);
}

void RepairObject::ShowStepsDone(int finishedCount) {
    if (uiManager* ui = uiManager::Instance.Get(); ui && ui->_upPageUi) ui->_upPageUi->FinishMechanicsUI(finishedCount);
}

void RepairObject::FinishSequence() {
    eng::Log("REPAIR OBJECT Finish Sequence");
    // Raised before the flight begins, so it marks the end of the last step and not the shoe's
    // arrival.
    OnFinishSequence.Raise();

    const levelManager& level = *levelManager::Instance;
    eng::GameObject& shoe = level.myRepairObject->gameObject();
    // The parent changes first because both tweens below work in local space: the win offsets are
    // relative to the character.
    shoe.transform().SetParent(&level.myCharacter->transform());
    eng::tween::Move(shoe, winObjectOffsetPosition, 0.5f, eng::tween::Space::Local);
    eng::tween::Rotate(shoe, winObjectOffsetEuler, 0.5f, eng::tween::Space::Local);

    const gameManager& game = *gameManager::Instance;
    eng::GameObject& camera = *game.myCamObj;
    // Detached so that no parent's movement carries the camera while it travels to the location's
    // default pose in world space.
    camera.transform().SetParent(nullptr);
    const eng::Transform& rest = game._myLocation->defaultCameraObject->transform();
    eng::tween::Move(camera, rest.Position(), 0.5f, eng::tween::Space::World);
    eng::tween::Rotate(camera, rest.EulerAngles(), 0.5f, eng::tween::Space::World);

    // The repaired shoe always shows its new heel and sole.
    if (eng::GameObject* heel = heelNewObject.Get(); heel && !heel->ActiveSelf()) heel->SetActive(true);
    if (eng::GameObject* sole = soleNewObject.Get(); sole && !sole->ActiveSelf()) sole->SetActive(true);
}

void RepairObject::ActivateBox() {
    // The box depends on the prefab having loaded; the model is rescaled either way.
    if (boxPfb && boxPfb->Root()) {
        eng::GameObject* box = eng::Instantiate(*boxPfb->Root(), &transform());
        box->transform().SetLocalPosition({-0.024f, 0.068f, 0});
        box->transform().SetLocalEulerAngles({0, 0, 0});
        box->transform().SetLocalScale({1, 1, 1});
    }
    StartRoutine(changeModelScale(eng::Vec3(finishBoxScale), 0.5f));
}

// Writes one interpolated scale per frame, starting from the scale the folder has when the routine
// begins. With time 0.5 and frames of 0.125 s, the fractions are 0.25, 0.5, 0.75 and 1, after
// which the loop ends.
eng::Routine RepairObject::changeModelScale(eng::Vec3 targetScale, float time) {
    eng::GameObject* folder = folderModelObject.Get();
    if (!folder) co_return;
    const eng::Vec3 startScale = folder->transform().LocalScale();
    // The timer lives on the shoe and is never reset: the model shrinks once per shoe.
    while (timer < time) {
        timer += eng::DeltaTime();
        folder->transform().SetLocalScale(eng::Lerp(startScale, targetScale, timer / time));
        co_await eng::WaitFrame();
    }
}

// Keeps order and repeats, so position n in the runner is entry n of the typed list that the icons
// are generated from.
template <class Step>
static std::vector<int> ToValues(const std::vector<Step>& sequence) {
    std::vector<int> values;
    for (Step s : sequence) values.push_back(static_cast<int>(s));
    return values;
}

void SneakerShoeRO::SetSequence(const std::vector<gameplayManager::SneakersMechanics>& sequence) {
    mechSequence = sequence;
    SetSequenceValues(ToValues(sequence));
}

void maleShoeOldRO::SetSequence(const std::vector<gameplayManager::MaleShoeOld>& sequence) {
    mechSequence = sequence;
    SetSequenceValues(ToValues(sequence));
}

// The base version only logs; the run itself begins with the StartMechanics call here.
void SneakerShoeRO::StartSequence() {
    RepairObject::StartSequence();
    StartMechanics();
}
void maleShoeOldRO::StartSequence() {
    RepairObject::StartSequence();
    StartMechanics();
}

static void HideUpperPanel() {
    if (uiManager* ui = uiManager::Instance.Get())
        eng::SetActiveIfSet(ui->upPanelObj, false);
}
void SneakerShoeRO::FinishSequence() {
    RepairObject::FinishSequence();
    HideUpperPanel();
}
void maleShoeOldRO::FinishSequence() {
    RepairObject::FinishSequence();
    HideUpperPanel();
}

// Returns the manager, or null when there is none, so that ShowSequence can go on from the panel
// to the icon bar with one lookup.
static uiManager* ShowUpperPanel() {
    uiManager* ui = uiManager::Instance.Get();
    if (ui)
        eng::SetActiveIfSet(ui->upPanelObj, true);
    return ui;
}
void SneakerShoeRO::ShowSequence() {
    if (uiManager* ui = ShowUpperPanel(); ui && ui->_upPageUi) ui->_upPageUi->GenerateIcons(mechSequence);
}
void maleShoeOldRO::ShowSequence() {
    if (uiManager* ui = ShowUpperPanel(); ui && ui->_upPageUi) ui->_upPageUi->GenerateIcons(mechSequence);
}

// Position counts from 0, whereas ShowStepsDone receives a count that is 1 after the first step.
void testSneaker::ShowStepStarted(int position) {
    eng::Log("SNEAKERSTARTMECH start " + std::to_string(position));
    eng::Log("SNEAKERSTARTMECH end ");
}
void testSneaker::ShowStepsDone(int finishedCount) { eng::Log("SNEAKER FINISHMECHFUNC " + std::to_string(finishedCount)); }
