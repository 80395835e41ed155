/*
 * Pulls old nails one at a time as a small state machine. A touch in moving starts the flight, its
 * end enters working, and reported finger movement advances the pull until fin reports the nail
 * and sends it away. myNailObject carries the nail through all of these states. The puller does
 * not return to moving by itself, so the step has to set that state before another nail can be
 * caught.
 */
#include "tools/hammer_out.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/motion/tween.h"
#include "platform/physics/collider.h"
#include "tools/nail.h"
#include "tools/tool_departure.h"
#include "tools/tool_feedback.h"

void hammerOut::Reflect(eng::TypeBuilder<hammerOut>& t) {
    t.Field("endPositionOffset", &hammerOut::endPositionOffset)
        .Field("endEulerOffset", &hammerOut::endEulerOffset)
        .Field("flyTime", &hammerOut::flyTime)
        .Field("workSpeed", &hammerOut::workSpeed)
        .Field("meshObj", &hammerOut::meshObj)
        .Field("pliersAnim", &hammerOut::pliersAnim)
        .Field("myState", &hammerOut::myState)
        .Field("myNailObject", &hammerOut::myNailObject)
        .Field("workingProgression", &hammerOut::workingProgression)
        .Field("startWorkerEuler", &hammerOut::startWorkerEuler)
        .Field("endWorkerEuler", &hammerOut::endWorkerEuler)
        .Field("startWorkPos", &hammerOut::startWorkPos)
        .Field("endWorkPos", &hammerOut::endWorkPos)
        .Field("moveOut", &hammerOut::moveOut)
        .Field("nailStartPos", &hammerOut::nailStartPos)
        .Method("IncreaseNailWorkProgression", &hammerOut::IncreaseNailWorkProgression)
        .Method("FinishFlyToPlace", &hammerOut::FinishFlyToPlace)
        .Method("MoveMeOutAndDestroy", &hammerOut::MoveMeOutAndDestroy)
        .Method("DestroyMe", &hammerOut::DestroyMe);
}
ENG_REGISTER(hammerOut)

void hammerOut::SetGrip(int animInt) {
    if (eng::Animator* animator = pliersAnim.Get()) animator->SetInteger(eng::Animator::kStateParameter, animInt);
}

void hammerOut::SetState(State s) {
    myState = s;
    switch (s) {
    case State::moving: SetGrip(0); break;
    case State::working: {
        eng::Transform& self = transform();
        workingProgression = 0;
        startWorkerEuler = self.EulerAngles();
        // The end pose is relative to where the flight ended: a start angle of 10 with an offset
        // of 30 ends at 40.
        endWorkerEuler = startWorkerEuler + endEulerOffset;
        startWorkPos = self.Position();
        endWorkPos = startWorkPos + endPositionOffset;
        if (eng::GameObject* nailObject = myNailObject.Get()) {
            // Recorded before parenting, because the nail then moves with the puller and fin still
            // needs its original place.
            nailStartPos = nailObject->transform().Position();
            // The nail rides with the puller from now on; as one of the puller's colliders it can
            // no longer be touched by it.
            nailObject->transform().SetParent(&self);
        }
        SetGrip(1);
        break;
    }
    case State::fin: {
        // The step may set the puller moving again inside this raise.
        OnHammerFinish.Raise(myNailObject.Get());
        tool_feedback::CircleEffect(nailStartPos);
        // Read again after the raise, since a listener may have changed the nail.
        if (eng::GameObject* nailObject = myNailObject.Get())
            if (nail* pulled = nailObject->GetComponent<nail>()) pulled->MoveMeOutAndDestroy();
        break;
    }
    // No entry work here; OnTriggerStay sets gotoNail directly, without SetState.
    case State::wait:
    case State::gotoNail: break;
    }
}

void hammerOut::OnTriggerStay(eng::Collider& other) {
    if (myState != State::moving) return;  // at most one nail at a time
    eng::GameObject* nailObject = nail::ObjectBehind(other);
    if (!nailObject) return;
    // Listeners run before the nail and the new state are stored, so they still see moving.
    OnHammerTriggerCatch.Raise();
    myNailObject = nailObject;
    // Leaving moving here makes further stay calls return early during the flight, so no second
    // flight starts.
    myState = State::gotoNail;
    const eng::Transform& target = nailObject->transform();
    // The callback is given by name, so renaming FinishFlyToPlace means changing this string and
    // its Reflect entry too.
    eng::tween::Move(gameObject(), target.Position(), flyTime).OnComplete(&gameObject(), "FinishFlyToPlace");
    eng::tween::Rotate(gameObject(), target.EulerAngles(), flyTime);
}

void hammerOut::FinishFlyToPlace() {
    // Raised before working begins, so the start pose recorded next is the one the listeners leave
    // behind.
    OnHammerReady.Raise();
    SetState(State::working);
}

void hammerOut::IncreaseNailWorkProgression() {
    if (myState != State::working) return;
    // At workSpeed 2, a 0.02 second frame adds 0.04, so about 25 calls bring the progress to 1.
    workingProgression += eng::DeltaTime() * workSpeed;
    // The pull ends only above 1, and that last call leaves the pose as the previous one set it.
    if (workingProgression > 1) {
        SetState(State::fin);
        return;
    }
    eng::Transform& self = transform();
    // Both values come from the recorded ends rather than the last frame, so rounding does not
    // build up.
    self.SetEulerAngles(eng::Lerp(startWorkerEuler, endWorkerEuler, workingProgression));
    self.SetPosition(eng::Lerp(startWorkPos, endWorkPos, workingProgression));
}

void hammerOut::MoveMeOutAndDestroy() {
    // Cleared first, so a flight that ends during the departure reports to no one.
    OnHammerTriggerCatch.Clear();
    OnHammerFinish.Clear();
    OnHammerReady.Clear();
    moveOut = true;
    tool_departure::ScheduleDestroy(*this);
}

void hammerOut::DestroyMe() { eng::Destroy(&gameObject()); }

void hammerOut::Update() {
    if (moveOut) tool_departure::Drift(transform());
}
