/*
 * Runs the step that sets a new heel on the shoe and nails it down. StartMoveCamera sends the heel
 * gliding in, and FinStartMoveCam opens the drag. The trigger's report then starts the settling
 * tween, whose end moves the shoe to its hammering pose, and the end of that move makes the nails
 * and brings the hammer. Each nail reports to FinishSpikingNail, and the fin state follows when as
 * many are driven as there are holes. myState decides which reports and input count; nailHolesBusy
 * and allReadyNails keep the tally and are reset together at each start.
 */
#include "steps/oldshoe/nails_in/nail_in_mso_mechanics.h"

#include "platform/anim/animator.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "repair/repair_object.h"
#include "repair/step_feedback.h"
#include "tools/hammer_in.h"
#include "tools/nail.h"
#include "tools/trash_tool.h"

void nailInMSOMechanics::Reflect(eng::TypeBuilder<nailInMSOMechanics>& t) {
    t.Field("intrumentStartOffsetPosition", &nailInMSOMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &nailInMSOMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &nailInMSOMechanics::isLimitingControl)
        .Field("limitBorder", &nailInMSOMechanics::limitBorder)
        .Field("myInHammerObject", &nailInMSOMechanics::myInHammerObject)
        .Field("_hammerIn", &nailInMSOMechanics::_hammerIn)
        .Field("myHeel", &nailInMSOMechanics::myHeel)
        .Field("nailHoles", &nailInMSOMechanics::nailHoles)
        .Required()
        .Field("allReadyNails", &nailInMSOMechanics::allReadyNails)
        .Field("myState", &nailInMSOMechanics::myState)
        .Field("controlLimitsPosition", &nailInMSOMechanics::controlLimitsPosition)
        .Field("xMax", &nailInMSOMechanics::xMax)
        .Field("xMin", &nailInMSOMechanics::xMin)
        .Field("zMax", &nailInMSOMechanics::zMax)
        .Field("zMin", &nailInMSOMechanics::zMin)
        .Field("dropPlaceArrNumb", &nailInMSOMechanics::dropPlaceArrNumb)
        .Field("objectDropLocalOffsetPosition", &nailInMSOMechanics::objectDropLocalOffsetPosition)
        .Field("objectDropLocalOffsetRotation", &nailInMSOMechanics::objectDropLocalOffsetRotation)
        .Field("cameraDropMechanicsRef", &nailInMSOMechanics::cameraDropMechanicsRef)
        .Required()
        .Field("heelStartDropOffset", &nailInMSOMechanics::heelStartDropOffset)
        .Field("heelPlaceObj", &nailInMSOMechanics::heelPlaceObj)
        .Required()
        .Field("_trashTool", &nailInMSOMechanics::_trashTool)
        .Field("blockDrop", &nailInMSOMechanics::blockDrop)
        .Check(&nailInMSOMechanics::CheckHeelPlace);
    PatternMethods(t);
    // The tween and the shoe's move call these two by name when they end, so the strings here must
    // match those given in MoveHeelToHisPlace and MoveToControl.
    t.Method("FinMoveHeel", &nailInMSOMechanics::FinMoveHeel).Method("StartCamControl", &nailInMSOMechanics::StartCamControl);
}
ENG_REGISTER(nailInMSOMechanics)

namespace {

constexpr float kHeelGlideInOffsets = 4;  // the heel glides in from this many offsets away
constexpr float kHeelSeconds = 0.5f;
const eng::Vec3 kHintFromHeel{-0.2f, 0.1f, 0}, kHintToPlace{-0.3f, 0.1f, 0};
const eng::Vec3 kHintHandScale{0.2f};
constexpr float kHintSeconds = 1;

bool HasKinematicBody(const eng::GameObject& o) {
    const auto* body = o.GetComponent<eng::Rigidbody>();
    return body && body->isKinematic;
}

bool HasTrigger(const eng::GameObject& o) {
    for (const eng::Collider* c : o.GetComponents<eng::Collider>())
        if (c->isTrigger) return true;
    return false;
}

}  // namespace

// Load rules for the place the heel is dropped on: it must share the heel's later parent, report
// what enters it, and be able to meet the heel physically.
void nailInMSOMechanics::CheckHeelPlace(const nailInMSOMechanics& step, eng::LoadContext& ctx) {
    const eng::GameObject* place = step.heelPlaceObj.Get();
    if (!place) return;  // required, reported as such
    eng::FieldScope field(ctx, "heelPlaceObj");
    // Its local pose is the heel's pose under the step's object.
    if (place->transform().Parent() != &step.transform()) ctx.Fail("must be a direct child of the step's object");
    if (!place->GetComponent<trashTool>()) ctx.Fail("needs a trashTool that reports the heel");
    // Neither the dragged heel nor a bare trigger has a body: without one the two never meet.
    if (!HasTrigger(*place) || !HasKinematicBody(*place)) ctx.Fail("needs a trigger collider and a kinematic body");
}

void nailInMSOMechanics::SetValues() {
    Mechanics::SetValues();
    nailPrefab = eng::LoadPrefab(kNailTemplate);
    if (!nailPrefab || !nailPrefab->Root()) eng::LogWarning(std::string("step ") + gameObject().Name() + ": no " + kNailTemplate);
    const eng::Transform* parent = transform().Parent();
    const RepairObject* shoe = parent ? parent->gameObject().GetComponent<RepairObject>() : nullptr;
    // Replaces whatever the content put in this field. Without a RepairObject on the parent it
    // becomes null, and the later methods pass over the heel.
    myHeel = shoe ? shoe->heelNewObject : nullptr;
    const eng::GameObject* place = heelPlaceObj.Get();
    _trashTool = place ? place->GetComponent<trashTool>() : nullptr;
}

// Until this runs the list is empty and HoleBusy answers false for every index.
void nailInMSOMechanics::Start() { nailHolesBusy.assign(nailHoles.size(), false); }

void nailInMSOMechanics::StartMechanics() {
    // A new run drives every hole again.
    nailHolesBusy.assign(nailHoles.size(), false);
    allReadyNails.clear();
    blockDrop = false;
    Mechanics::StartMechanics();
    const eng::Transform* parent = transform().Parent();
    const maleShoeOldRO* shoe = parent ? parent->gameObject().GetComponent<maleShoeOldRO>() : nullptr;
    if (eng::GameObject* heel = myHeel.Get()) {
        // Hidden until StartMoveCamera has put it at the start of its glide, so it is not seen
        // standing in its final spot.
        heel->SetActive(false);
        if (auto* render = heel->GetComponent<eng::MeshRenderer>()) render->SetEnabled(true);
        // A heel turned on the lathe rides as its first child; the plain heel takes its place.
        if (heel->transform().ChildCount() > 0) heel->transform().Child(0)->gameObject().SetActive(false);
    }
    if (eng::GameObject* old = shoe ? shoe->heelOldObject.Get() : nullptr) old->SetActive(false);
    step_pattern::PlaceShoe(*this, {dropPlaceArrNumb, objectDropLocalOffsetPosition, objectDropLocalOffsetRotation},
                            {.positionSeconds = kHeelDropSeconds});
}

void nailInMSOMechanics::StartMoveCamera() {
    if (eng::GameObject* heel = myHeel.Get()) {
        eng::Transform& t = heel->transform();
        // Read before the heel is moved, since both ends of the glide are measured from it. With
        // an offset of 0.1 on x the heel starts 0.4 away and stops 0.1 away, covering three
        // offsets in half a second.
        const eng::Vec3 own = t.LocalPosition();
        t.SetLocalPosition(own + heelStartDropOffset * kHeelGlideInOffsets);
        heel->SetActive(true);
        heel->SetLayer(trashTool::kTrashLayer);
        eng::tween::Move(*heel, own + heelStartDropOffset, kHeelSeconds, eng::tween::Space::Local);
    }
    if (const eng::GameObject* view = cameraDropMechanicsRef.Get()) step_pattern::ApproachCamera(*this, *view, {});
}

void nailInMSOMechanics::FinStartMoveCam() {
    eng::GameObject* place = heelPlaceObj.Get();
    if (place) place->SetActive(true);
    // This subscription lasts until the step enters control; GetObjOnTrashTrigger does the sorting
    // of what is reported.
    if (trashTool* target = _trashTool.Get()) target->OnTrashObject.Subscribe(this, &nailInMSOMechanics::GetObjOnTrashTrigger);
    if (const eng::GameObject* heel = myHeel.Get(); heel && place)
        step_feedback::ShowHandHint(heel->transform().Position() + kHintFromHeel,
                                    place->transform().Position() + kHintToPlace, kHintHandScale, kHintSeconds);
    // A report that came before this line would be dropped, because GetObjOnTrashTrigger accepts
    // one only in this state.
    myState = State::heelDrop;  // the set-up above is the state's whole entry
    const eng::Transform* parent = transform().Parent();
    const maleShoeOldRO* shoe = parent ? parent->gameObject().GetComponent<maleShoeOldRO>() : nullptr;
    if (eng::GameObject* old = shoe ? shoe->heelOldObject.Get() : nullptr) old->SetActive(false);
}

void nailInMSOMechanics::GetObjOnTrashTrigger(eng::GameObject* trashObj) {
    // Only the new heel counts; another object that enters the trigger changes nothing.
    if (myState != State::heelDrop || !trashObj || trashObj != myHeel.Get()) return;
    MoveHeelToHisPlace();
    blockDrop = true;  // the finger's later release leaves the heel settling
}

void nailInMSOMechanics::MoveHeelToHisPlace() {
    eng::GameObject* heel = myHeel.Get();
    const eng::GameObject* place = heelPlaceObj.Get();
    if (!heel || !place) return;
    // Comes before the tweens: the place is a direct child of this object, so its local pose fits
    // the heel only once the heel has the same parent.
    heel->transform().SetParent(&transform());
    const eng::Transform& target = place->transform();
    // Only the move reports its end. The turn below takes the same kHeelSeconds, so both are done
    // when FinMoveHeel goes on to the shoe.
    eng::tween::Move(*heel, target.LocalPosition(), kHeelSeconds, eng::tween::Space::Local)
        .OnComplete(&gameObject(), "FinMoveHeel");
    eng::tween::Rotate(*heel, target.LocalEulerAngles(), kHeelSeconds, eng::tween::Space::Local);
}

// Takes the shoe from the drop pose to the step's own anchor. The placing is told to leave the
// camera alone, as the camera is attached to the step instead.
void nailInMSOMechanics::MoveToControl() {
    step_pattern::PlaceShoe(*this, step_pattern::StepAnchor(*this), {.moveCamera = false, .completion = "StartCamControl"});
    // From here on the camera rides with the shoe.
    step_pattern::RideCameraOnStep(*this, 0.5f);
}

// The nails wait for the end of the shoe's move because GenerateNails copies each hole's world
// pose once and gives the nail no parent: a hole that still moved would leave its nail behind.
void nailInMSOMechanics::StartCamControl() {
    GenerateNails();
    FinCamControl();
}

void nailInMSOMechanics::GenerateNails() {
    if (!nailPrefab || !nailPrefab->Root()) return;
    for (const eng::Handle<eng::GameObject>& hole : nailHoles) {
        if (!hole) continue;
        const eng::Transform& at = hole->transform();
        eng::GameObject* made = eng::Instantiate(*nailPrefab->Root());
        // A hole's up axis points into the heel, so going against it brings the nail out. For a
        // hole at height 1 whose up points straight down, the nail starts at 1.03.
        made->transform().SetPosition(at.Position() - at.Up() * kNewNailStandOut);
        made->transform().SetRotation(at.Rotation());
        nail* n = made->GetComponent<nail>();
        if (!n) continue;
        n->spikeTimes = kNewNailStrikes;
        // The link by which FreeHoleOf later finds which hole this nail has filled.
        n->myPlace = hole;
        n->OnFinishSpike.Subscribe(this, &nailInMSOMechanics::FinishSpikingNail);
    }
}

void nailInMSOMechanics::FinCamControl() {
    // EnterControl drops the subscription as well, so entering control straight through SetState
    // also ends the heel's reports.
    if (trashTool* target = _trashTool.Get()) target->OnTrashObject.Unsubscribe(this, &nailInMSOMechanics::GetObjOnTrashTrigger);
    SetState(State::control);
}

void nailInMSOMechanics::SetState(State s) {
    // Stored before the entry work, so whatever that work calls already sees the new state.
    myState = s;
    switch (s) {
        case State::control: EnterControl(); break;
        case State::fin: EnterFin(); break;
        case State::wait:
        // heelDrop needs no entry here because FinStartMoveCam does its set-up and sets myState
        // directly.
        case State::heelDrop:
        case State::spike: break;
    }
}

void nailInMSOMechanics::EnterControl() {
    eng::SetActiveIfSet(heelPlaceObj, false);
    if (trashTool* target = _trashTool.Get()) target->OnTrashObject.Unsubscribe(this, &nailInMSOMechanics::GetObjOnTrashTrigger);
    // The hammer is looked up on the tool just placed, replacing any handle from an earlier run.
    // With no hammer the step only logs a warning and carries on.
    const eng::GameObject* tool = PlaceTool();
    _hammerIn = tool ? tool->GetComponent<hammerIn>() : nullptr;
    if (hammerIn* hammer = _hammerIn.Get()) hammer->SetState(hammerIn::State::moving);
    else eng::LogWarning("step " + gameObject().Name() + ": no hammer");
    if (isLimitingControl) CalculateControlLimits();
    step_pattern::ShowHint(tutorUI::tutorType::tap_move);
}

std::optional<size_t> nailInMSOMechanics::FreeHoleOf(const nail& driven) const {
    // A hole matches when the nail was made for it and it is not yet marked busy. The nail of hole
    // 2 gives 2 on its first report; once that hole is marked, the same nail gives nothing.
    for (size_t i = 0; i < nailHoles.size(); ++i)
        if (nailHoles[i] && nailHoles[i] == driven.myPlace && !HoleBusy(i)) return i;
    return std::nullopt;
}

void nailInMSOMechanics::FinishSpikingNail(nail* myNail) {
    // Comes before the filter, so striking a nail that is already home is still felt.
    step_feedback::FailHaptic();
    const std::optional<size_t> hole = myNail ? FreeHoleOf(*myNail) : std::nullopt;
    // A nail already home that is struck again reports again: that report counts for nothing.
    if (!hole) return;
    allReadyNails.emplace_back(myNail);
    // From here the nail moves with the step's object; until now it stood free in the scene.
    myNail->transform().SetParent(&transform());
    hammerIn* hammer = _hammerIn.Get();
    if (eng::Animator* animator = hammer ? hammer->myAnim.Get() : nullptr)
        animator->SetInteger(eng::Animator::kStateParameter, 0);
    // The collider is looked for on the object that carries the nail's renderer, which need not be
    // the nail's own object. Switched off, it no longer meets rays or contacts.
    if (const eng::MeshRenderer* render = myNail->myRender.Get())
        if (auto* collider = render->gameObject().GetComponent<eng::MeshCollider>()) collider->SetEnabled(false);
    // The hammer must not go on holding a nail that is done.
    if (hammer) hammer->myNail = nullptr;
    // Marked only after FreeHoleOf has answered, since the mark is what makes it refuse this nail
    // from now on.
    if (*hole < nailHolesBusy.size()) nailHolesBusy[*hole] = true;
    // Tested last, when this nail is already counted: with three holes the third accepted report
    // makes 3 of 3 and ends the hammering.
    if (allReadyNails.size() >= nailHoles.size()) SetState(State::fin);
}

void nailInMSOMechanics::EnterFin() {
    // Undoes the ride begun in MoveToControl; left attached, the camera would follow the step's
    // object wherever it goes next.
    if (eng::Camera* camera = step_pattern::SceneCamera()) camera->transform().SetParent(nullptr);
    step_feedback::MediumHaptic();
    if (hammerIn* hammer = _hammerIn.Get()) hammer->MoveMeOutAndDestroy();
    FinishLater();
}

void nailInMSOMechanics::FinishMechanicFunc() {
    // Taken first: the finish may start this very step again, which begins a new list.
    const std::vector<eng::Handle<nail>> driven = allReadyNails;
    FinishMechanics();
    // Walks the copy, so nails of a run begun by the finish are not touched. The driven ones are
    // hidden rather than destroyed, and a handle that has gone empty is passed over.
    for (const eng::Handle<nail>& n : driven)
        if (n) n->gameObject().SetActive(false);
}
