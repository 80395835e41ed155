/*
 * Takes the old heel off as a state machine: controlHammer, gotoNail and nailOut repeat for the
 * nails in allNails, then come heelDrop and win. The puller's three events drive the nail loop;
 * each handler checks the state, takes itself off and moves on. Once the list is empty,
 * completions called by name turn the shoe and bring the camera to the second view before heelDrop
 * begins. The bin's event then reports the heel and leads to win. SetValues has to find the old
 * heel first, because the drop accepts no other object.
 */
#include "steps/oldshoe/nails_out/nail_out_mso_mechanics.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "repair/repair_object.h"
#include "repair/step_feedback.h"
#include "steps/oldshoe/nails_out/nail_out_mso_input.h"
#include "tools/hammer_out.h"
#include "tools/nail.h"
#include "tools/trash_tool.h"

void nailOutMSOMechanics::Reflect(eng::TypeBuilder<nailOutMSOMechanics>& t) {
    t.Field("intrumentStartOffsetPosition", &nailOutMSOMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &nailOutMSOMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &nailOutMSOMechanics::isLimitingControl)
        .Field("limitBorder", &nailOutMSOMechanics::limitBorder)
        .Field("myOutHammerObject", &nailOutMSOMechanics::myOutHammerObject)
        .Field("_hammerOut", &nailOutMSOMechanics::_hammerOut)
        .Field("allNails", &nailOutMSOMechanics::allNails)
        .Field("myHeel", &nailOutMSOMechanics::myHeel)
        .Field("myState", &nailOutMSOMechanics::myState)
        .Field("controlLimitsPosition", &nailOutMSOMechanics::controlLimitsPosition)
        .Field("xMax", &nailOutMSOMechanics::xMax)
        .Field("xMin", &nailOutMSOMechanics::xMin)
        .Field("zMax", &nailOutMSOMechanics::zMax)
        .Field("zMin", &nailOutMSOMechanics::zMin)
        .Field("dropPlaceArrNumb", &nailOutMSOMechanics::dropPlaceArrNumb)
        .Field("objectDropLocalOffsetPosition", &nailOutMSOMechanics::objectDropLocalOffsetPosition)
        .Field("objectDropLocalOffsetRotation", &nailOutMSOMechanics::objectDropLocalOffsetRotation)
        .Field("cameraDropMechanicsRef", &nailOutMSOMechanics::cameraDropMechanicsRef)
        .Required()
        .Field("trashObject", &nailOutMSOMechanics::trashObject)
        .Field("_trashTool", &nailOutMSOMechanics::_trashTool)
        .Check(&nailOutMSOMechanics::CheckNails);
    PatternMethods(t);
    // MoveToDrop and StartMoveCamDrop pass the first two names as completion strings, so renaming
    // either method means changing the string in both places.
    t.Method("StartMoveCamDrop", &nailOutMSOMechanics::StartMoveCamDrop)
        .Method("FinStartMoveCamDrop", &nailOutMSOMechanics::FinStartMoveCamDrop)
        .Method("WinDel", &nailOutMSOMechanics::WinDel)
        .Method("FinishOutHeel", &nailOutMSOMechanics::FinishOutHeel);
}
ENG_REGISTER(nailOutMSOMechanics)

namespace {

const eng::Vec3 kBinOffset{0.36f, 0, 0};  // from the shoe, close enough for one view of both
const eng::Vec3 kNailOutHintFromHeel{0.1f, 0.1f, 0}, kNailOutHintToBin{-0.15f, 0.2f, 0};
const eng::Vec3 kNailOutHintHandScale{0.2f};
constexpr float kNailOutHintSeconds = 1;

// Looks at direct children only, and counts a trigger only if nail::ObjectBehind leads from it
// back to this very nail. A trigger deeper down, or one that leads to another nail, does not pass.
bool HasContactChild(const eng::GameObject& nailObject) {
    for (const eng::Transform* child : nailObject.transform().Children())
        for (const eng::Collider* c : child->gameObject().GetComponents<eng::Collider>())
            if (c->isTrigger && nail::ObjectBehind(*c) == &nailObject) return true;
    return false;
}

}  // namespace

// The old nails stand in the shoe's heel, which names them for the slot; the puller finds each by
// a trigger on layer 20 below it.
void nailOutMSOMechanics::CheckNails(const nailOutMSOMechanics& step, eng::LoadContext& ctx) {
    eng::FieldScope field(ctx, "allNails");
    // A slot file on its own names nothing beyond itself; in a shoe the step would never end.
    if (step.allNails.empty() && step.transform().Parent()) ctx.Fail("lists no nail: the step would never end");
    for (size_t i = 0; i < step.allNails.size(); ++i) {
        eng::FieldScope item(ctx, i);
        const nail* n = step.allNails[i].Get();
        if (!n) ctx.Fail("is empty");
        if (!HasContactChild(n->gameObject()))
            ctx.Fail("nail \"" + n->gameObject().Name() + "\" has no trigger child on layer 20 for the puller");
    }
}

// Takes the heel from the maleShoeOldRO on the direct parent, then shows the old heel and hides
// the new one. Without such a parent it only logs, and myHeel keeps the value it had.
void nailOutMSOMechanics::SetValues() {
    Mechanics::SetValues();
    const eng::Transform* parent = transform().Parent();
    const maleShoeOldRO* shoe = parent ? parent->gameObject().GetComponent<maleShoeOldRO>() : nullptr;
    if (!shoe) {
        eng::LogWarning("step " + gameObject().Name() + ": not on an old shoe");
        return;
    }
    myHeel = shoe->heelOldObject;
    eng::SetActiveIfSet(myHeel, true);
    eng::SetActiveIfSet(shoe->heelNewObject, false);
}

void nailOutMSOMechanics::StartMechanics() {
    PatternStep::StartMechanics();
    for (const eng::Handle<nail>& n : allNails) {
        if (!n) continue;
        n->gameObject().SetActive(true);
        // The step player's grip test depends on this scale: it takes a nail in the jaws as
        // gripped while its x scale is above half of kOldNailScaleX, that is 0.0125 of 0.025.
        n->transform().SetLocalScale({kOldNailScaleX, kOldNailScaleY, kOldNailScaleX});
    }
}

// Leaving wait for controlHammer is what opens steering, since the input ignores the finger in
// wait.
void nailOutMSOMechanics::FinStartMoveCam() {
    step_pattern::ShowHint(tutorUI::tutorType::tap_move);
    SetState(State::controlHammer);
}

// The state is stored before its entry work runs, so whatever that work calls back into already
// sees the new state. Entry work runs again on each call, even for the same state: controlHammer
// should be entered once per nail, as each entry subscribes the three puller handlers.
void nailOutMSOMechanics::SetState(State s) {
    myState = s;
    switch (s) {
        case State::controlHammer: EnterControlHammer(); break;
        case State::gotoNail: step_feedback::LightHaptic(); break;
        case State::nailOut: step_feedback::MediumHaptic(); break;
        case State::heelDrop: EnterHeelDrop(); break;
        case State::win:
            // Taken off here and not in GetObjectIntTrigger, so that WinDel, which reaches win
            // without a drop, is covered too.
            if (trashTool* bin = _trashTool.Get()) bin->OnTrashObject.Unsubscribe(this, &nailOutMSOMechanics::GetObjectIntTrigger);
            step_feedback::SuccessHaptic();
            FinishLater();
            break;
        case State::wait: break;
    }
}

void nailOutMSOMechanics::EnterControlHammer() {
    // The first puller is made at the start point; after a nail it goes on from where it is.
    if (!myOutHammerObject) {
        const eng::GameObject* puller = PlaceTool();
        _hammerOut = puller ? puller->GetComponent<hammerOut>() : nullptr;
        // Worked out only along with a newly placed puller; the later nails keep the same limits.
        if (isLimitingControl) CalculateControlLimits();
    }
    hammerOut* puller = _hammerOut.Get();
    if (!puller) {
        eng::LogWarning("step " + gameObject().Name() + ": no nail puller");
        return;
    }
    puller->SetState(hammerOut::State::moving);
    // Each handler takes itself off when it runs: one of each per nail.
    puller->OnHammerTriggerCatch.Subscribe(this, &nailOutMSOMechanics::CathInHammerTrigger);
    puller->OnHammerReady.Subscribe(this, &nailOutMSOMechanics::ReadyToWork);
    puller->OnHammerFinish.Subscribe(this, &nailOutMSOMechanics::FinishNail);
}

// The puller has touched a nail. The state check drops touches that come once a nail is taken, and
// gotoNail keeps the finger from steering while the puller flies onto it.
void nailOutMSOMechanics::CathInHammerTrigger() {
    if (myState != State::controlHammer) return;
    if (hammerOut* puller = _hammerOut.Get())
        puller->OnHammerTriggerCatch.Unsubscribe(this, &nailOutMSOMechanics::CathInHammerTrigger);
    SetState(State::gotoNail);
}

// The puller has its grip. Rubbing counts only from here on, because the input calls NailOutUpdate
// in nailOut alone.
void nailOutMSOMechanics::ReadyToWork() {
    if (myState != State::gotoNail) return;
    if (hammerOut* puller = _hammerOut.Get()) puller->OnHammerReady.Unsubscribe(this, &nailOutMSOMechanics::ReadyToWork);
    SetState(State::nailOut);
}

// Strikes the pulled nail off allNails and picks the way on. With three nails, the first two calls
// lead back to controlHammer and the third empties the list and starts the heel drop. An object
// that is null, has no nail or is not listed removes nothing, so the step goes back to steering.
void nailOutMSOMechanics::FinishNail(eng::GameObject* nailObj) {
    if (myState != State::nailOut) return;
    if (hammerOut* puller = _hammerOut.Get()) puller->OnHammerFinish.Unsubscribe(this, &nailOutMSOMechanics::FinishNail);
    step_feedback::StopLongHaptic();
    const nail* pulled = nailObj ? nailObj->GetComponent<nail>() : nullptr;
    // The test of pulled matters: an empty handle in the list also yields null, so a null pulled
    // would match it and erase that entry.
    if (const auto it = std::ranges::find_if(allNails, [pulled](const eng::Handle<nail>& n) { return n.Get() == pulled; });
        pulled && it != allNails.end())
        allNails.erase(it);
    if (allNails.empty()) {
        // OnHammerFinish is already taken off, so rubbing on during the shoe's turn cannot bring
        // the step here a second time.
        MoveToDrop();  // the state stays nailOut until the heel drop begins
        return;
    }
    // A finger still down steers on without a new press.
    if (nailOutMSOInput* input = gameObject().GetComponent<nailOutMSOInput>()) input->StartControlTouch();
    SetState(State::controlHammer);
}

// Starts the shoe's turn and the camera's glide side by side. PlaceShoe is told to leave the
// camera alone because the tweens below move it, 0.5 s against the shoe's 0.3 s. The step goes on
// through PlaceShoe's completion and not through the tweens, so the early return without a camera
// or view skips only the glide.
void nailOutMSOMechanics::MoveToDrop() {
    eng::Camera* camera = step_pattern::SceneCamera();
    if (camera) camera->transform().SetParent(&transform());
    step_pattern::PlaceShoe(*this, {dropPlaceArrNumb, objectDropLocalOffsetPosition, objectDropLocalOffsetRotation},
                            {.positionSeconds = kDropShoeSeconds,
                             .rotationSeconds = kDropShoeSeconds,
                             .moveCamera = false,
                             .completion = "StartMoveCamDrop"});
    const eng::GameObject* view = cameraDropMechanicsRef.Get();
    if (!camera || !view) return;
    eng::tween::Move(camera->gameObject(), view->transform().Position(), 0.5f);
    eng::tween::Rotate(camera->gameObject(), view->transform().EulerAngles(), 0.5f);
}

// The way to heelDrop leads through this view, which is why cameraDropMechanicsRef is a required
// field: without it no approach starts and FinStartMoveCamDrop is not called from here.
void nailOutMSOMechanics::StartMoveCamDrop() {
    if (const eng::GameObject* view = cameraDropMechanicsRef.Get())
        step_pattern::ApproachCamera(*this, *view, {.completion = "FinStartMoveCamDrop"});
}

void nailOutMSOMechanics::FinStartMoveCamDrop() { SetState(State::heelDrop); }

// Swaps the puller for the bin and opens the heel to dragging. It runs after the shoe has been
// placed in its second pose, so the positions read here are the ones the player sees.
void nailOutMSOMechanics::EnterHeelDrop() {
    step_feedback::SuccessHaptic();
    if (hammerOut* puller = _hammerOut.Get()) puller->MoveMeOutAndDestroy();
    const eng::Transform* shoe = transform().Parent();
    // The offset is added along the world axes, so the shoe's rotation does not swing the bin
    // round it: a shoe at (1, 0, 2) puts the bin at (1.36, 0, 2). Without a parent the step's own
    // position serves.
    const eng::Vec3 binAt = (shoe ? shoe->Position() : transform().Position()) + kBinOffset;
    const gameplayManager* catalogue = gameplayManager::Instance.Get();
    trashObject = catalogue ? catalogue->GenerateToolObject(gameplayManager::GameTools::trashTool, binAt, eng::Vec3(0)) : nullptr;
    _trashTool = trashObject ? trashObject->GetComponent<trashTool>() : nullptr;
    if (trashTool* bin = _trashTool.Get()) bin->OnTrashObject.Subscribe(this, &nailOutMSOMechanics::GetObjectIntTrigger);
    else eng::LogWarning("step " + gameObject().Name() + ": no trash bin");
    eng::GameObject* heel = myHeel.Get();
    if (heel) heel->SetLayer(trashTool::kTrashLayer);
    if (heel && trashObject)
        step_feedback::ShowHandHint(heel->transform().Position() + kNailOutHintFromHeel,
                                    trashObject->transform().Position() + kNailOutHintToBin, kNailOutHintHandScale, kNailOutHintSeconds);
}

// Ends the step when the old heel reaches the bin; other objects, and reports outside heelDrop,
// are ignored. Leaving heelDrop at the end also makes a repeated report harmless. Without a bin
// object the push is skipped, but the step is still won.
void nailOutMSOMechanics::GetObjectIntTrigger(eng::GameObject* trigObject) {
    if (myState != State::heelDrop || !trigObject || trigObject != myHeel.Get()) return;
    eng::Transform& heel = trigObject->transform();
    auto* body = trigObject->AddComponent<eng::Rigidbody>();
    if (eng::GameObject* bin = trashObject.Get()) {
        const eng::Vec3 binAt = bin->transform().Position();
        // The bin's height is replaced by the heel's, which keeps the push level. A heel at (0,
        // 0.3, 0) and a bin at (0.36, 0, 0) give (0.36, 0, 0), normalised to (1, 0, 0), so the
        // impulse is (2, 0, 0).
        const eng::Vec3 towards = eng::Vec3(binAt.x, heel.Position().y, binAt.z) - heel.Position();
        // A heel straight above the bin's centre has no level direction, and normalising a zero
        // vector would give NaN; it then just gets no push.
        if (glm::length(towards) > 1e-6f) body->AddForce(glm::normalize(towards) * kHeelImpulse, eng::ForceMode::Impulse);
        // From here the heel hangs under the bin and no longer under the shoe.
        heel.SetParent(&bin->transform());
    }
    SetState(State::win);
}

void nailOutMSOMechanics::FinishOutHeel() {
    if (eng::GameObject* heel = myHeel.Get()) eng::Destroy(heel);
}

// Only the bin is left to send away, as EnterHeelDrop has already dismissed the puller.
void nailOutMSOMechanics::FinishMechanicFunc() {
    if (trashTool* bin = _trashTool.Get()) bin->MoveMeOutAndDestroy();
    FinishMechanics();
}
