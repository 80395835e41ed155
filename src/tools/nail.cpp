/*
 * Drives a nail from the pose where it was caught into its hole, one even step per hammer strike.
 * CatchInTrigger must run before GetHammerHit, because the strikes interpolate between the poses
 * and from the strike count it records. The lookup functions let the tools get from a touched
 * collider to the nail that owns it.
 */
#include "tools/nail.h"

#include "platform/core/engine.h"
#include "platform/motion/tween.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tools/tool_departure.h"
#include "tools/tool_feedback.h"

void nail::Reflect(eng::TypeBuilder<nail>& t) {
    t.Field("myRender", &nail::myRender)
        .Field("spikeTimes", &nail::spikeTimes)
        .Field("myPlace", &nail::myPlace)
        .Field("isCatched", &nail::isCatched)
        .Field("startPos", &nail::startPos)
        .Field("startEuler", &nail::startEuler)
        .Field("endPos", &nail::endPos)
        .Field("endEuler", &nail::endEuler)
        .Field("startSpikeTimes", &nail::startSpikeTimes)
        .Method("CatchInTrigger", &nail::CatchInTrigger)
        .Method("GetHammerHit", &nail::GetHammerHit)
        .Method("ExitCathTrigger", &nail::ExitCathTrigger)
        .Method("MoveMeOutAndDestroy", &nail::MoveMeOutAndDestroy)
        .Method("DestroyMe", &nail::DestroyMe);
}
ENG_REGISTER(nail)

eng::GameObject* nail::ObjectBehind(const eng::Collider& contact) {
    const eng::GameObject& object = contact.gameObject();
    if (object.Layer() != kContactLayer) return nullptr;
    // The collider sits on a child object, and only its direct parent is taken as the nail's
    // object.
    const eng::Transform* parent = object.transform().Parent();
    return parent ? &parent->gameObject() : nullptr;
}

nail* nail::Behind(const eng::Collider& contact) {
    eng::GameObject* object = ObjectBehind(contact);
    return object ? object->GetComponent<nail>() : nullptr;
}

void nail::CatchInTrigger() {
    const eng::Transform& self = transform();
    // The strikes still left become the new full count, so a nail caught again midway covers the
    // remaining distance in exactly those strikes.
    startSpikeTimes = spikeTimes;
    startPos = self.Position();
    startEuler = self.EulerAngles();
    // A nail without a hole stays where it is.
    const eng::GameObject* place = myPlace.Get();
    endPos = place ? place->transform().Position() : startPos;
    endEuler = place ? place->transform().EulerAngles() : startEuler;
    isCatched = true;
}

void nail::GetHammerHit() {
    spikeTimes -= 1;
    // With 4 strikes at the catch, the first leaves 3 and gives f = 0.25; the fourth leaves 0 and
    // gives 1, the hole's pose.
    const float f = eng::InverseLerp(static_cast<float>(startSpikeTimes), 0.0f, static_cast<float>(spikeTimes));
    eng::Transform& self = transform();
    self.SetPosition(eng::Lerp(startPos, endPos, f));
    self.SetEulerAngles(eng::Lerp(startEuler, endEuler, f));
    if (spikeTimes > 0) return;
    // Home: the head disappears into the hole. A strike on a nail already home repeats this.
    if (eng::MeshRenderer* render = myRender.Get()) render->GetMaterial().SetColor(eng::Color(0, 0, 0, 0));
    tool_feedback::CircleEffect(self.Position());
    // Raised last, so listeners find the nail in its final pose with the colour already cleared.
    OnFinishSpike.Raise(this);
}

void nail::MoveMeOutAndDestroy() {
    // The shrink takes 0.2 seconds and only hides the nail; removing the object is left to the
    // scheduled destroy.
    eng::tween::Scale(gameObject(), eng::Vec3(0), 0.2f, eng::tween::Ease::Linear);
    tool_departure::ScheduleDestroy(*this);
}

void nail::DestroyMe() { eng::Destroy(&gameObject()); }
