/*
 * Turns trigger contacts into hammer strikes on one nail at a time. OnTriggerStay chooses the nail
 * and starts the animation loop, and the clip's strike event then reaches that nail through the
 * parent's myNail. Contacts count only in the moving state with the finger down, so SetState and
 * StartPressed must both have been called.
 */
#include "tools/hammer_in.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "tools/nail.h"
#include "tools/tool_departure.h"
#include "tools/tool_feedback.h"

void hammerIn::Reflect(eng::TypeBuilder<hammerIn>& t) {
    t.Field("myAnim", &hammerIn::myAnim)
        .Field("workSpeed", &hammerIn::workSpeed)
        .Field("meshObj", &hammerIn::meshObj)
        .Field("spiking", &hammerIn::spiking)
        .Field("myState", &hammerIn::myState)
        .Field("myNailObject", &hammerIn::myNailObject)
        .Field("workingProgression", &hammerIn::workingProgression)
        .Field("startWorkerEuler", &hammerIn::startWorkerEuler)
        .Field("endWorkerEuler", &hammerIn::endWorkerEuler)
        .Field("startWorkPos", &hammerIn::startWorkPos)
        .Field("endWorkPos", &hammerIn::endWorkPos)
        .Field("moveOut", &hammerIn::moveOut)
        .Field("pressed", &hammerIn::pressed)
        .Field("myNail", &hammerIn::myNail)
        .Method("StartPressed", &hammerIn::StartPressed)
        .Method("EndPressed", &hammerIn::EndPressed)
        .Method("MoveMeOutAndDestroy", &hammerIn::MoveMeOutAndDestroy)
        .Method("DestroyMe", &hammerIn::DestroyMe);
}
ENG_REGISTER(hammerIn)

void hammerIn::SetHammering(bool on) {
    if (eng::Animator* animator = myAnim.Get()) animator->SetInteger(eng::Animator::kStateParameter, on ? 1 : 0);
}

void hammerIn::SetState(State s) {
    myState = s;
    // workSpeed is applied only on entering moving; a later change to it waits for the next such
    // call.
    if (s != State::moving) return;
    if (eng::Animator* animator = myAnim.Get()) animator->speed = workSpeed;
}

// Letting go keeps myNail and its catch, so pressing again over the same nail carries on with the
// strikes it still needs.
void hammerIn::EndPressed() {
    pressed = false;
    SetHammering(false);
}

void hammerIn::OnTriggerStay(eng::Collider& other) {
    if (myState != State::moving || !pressed) return;
    nail* under = nail::Behind(other);
    if (!under) return;
    // With two nails under the hammer, one that is home does not take the strikes from one that
    // still needs them.
    const nail* current = myNail.Get();
    // With 2 strikes left on the current nail and 0 on the other, the current one stays; with 2
    // and 3 left, the other takes over.
    if (current && current != under && current->spikeTimes > 0 && under->spikeTimes <= 0) return;
    myNail = under;
    if (under->spikeTimes <= 0) return;
    // Caught once per contact: catching on every stay call would keep resetting the start pose and
    // strike count that GetHammerHit measures from.
    if (!under->isCatched) under->CatchInTrigger();
    SetHammering(true);
}

void hammerIn::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().Layer() != nail::kContactLayer) return;
    nail* left = nail::Behind(other);
    if (left) left->ExitCathTrigger();
    // The loop stops even if only a neighbouring nail was left; the next OnTriggerStay over a nail
    // that needs strikes starts it again.
    SetHammering(false);
    if (left && myNail.Get() == left) myNail = nullptr;
}

void hammerIn::MoveMeOutAndDestroy() {
    moveOut = true;
    tool_departure::ScheduleDestroy(*this);
}

void hammerIn::DestroyMe() { eng::Destroy(&gameObject()); }

void hammerIn::Update() {
    if (moveOut) tool_departure::Drift(transform());
}

void hammerInAnim::Reflect(eng::TypeBuilder<hammerInAnim>& t) { t.Method("HitTime", &hammerInAnim::HitTime); }
ENG_REGISTER(hammerInAnim)

void hammerInAnim::HitTime() {
    // The haptic comes with the strike event itself, whether or not a nail is found below.
    tool_feedback::MediumHaptic();
    const eng::Transform* parent = transform().Parent();
    const hammerIn* hammer = parent ? parent->gameObject().GetComponent<hammerIn>() : nullptr;
    if (nail* struck = hammer ? hammer->myNail.Get() : nullptr) struck->GetHammerHit();
}
