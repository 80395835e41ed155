/*
 * Feeds the finger to the sole-drop step according to the step's state: in glue the inherited drag
 * moves the applicator, in drop the sole itself is picked up, carried and put back. A successful
 * ray on touch fills the grab data, which the held frames and the release then use while isDroping
 * is set. The step clears that flag when the drop zone is reached.
 */
#include "steps/oldshoe/sole_drop/sole_drop_input.h"

#include "platform/core/log.h"
#include "repair/object_drag.h"
#include "repair/step_feedback.h"

void soleDropMsoInput::Reflect(eng::TypeBuilder<soleDropMsoInput>& t) {
    t.Field("_soleDropMsoMechanics", &soleDropMsoInput::_soleDropMsoMechanics)
        .Field("lm", &soleDropMsoInput::lm)
        .Field("pressed", &soleDropMsoInput::pressed)
        .Field("posRaz", &soleDropMsoInput::posRaz)
        .Field("toHamDist", &soleDropMsoInput::toHamDist)
        .Field("yControlPos", &soleDropMsoInput::yControlPos)
        .Field("moveObject", &soleDropMsoInput::moveObject)
        .Field("isDroping", &soleDropMsoInput::isDroping)
        .Field("startSolePos", &soleDropMsoInput::startSolePos)
        .Field("startTouch", &soleDropMsoInput::startTouch)
        .Field("dragTouch", &soleDropMsoInput::dragTouch)
        .Field("raznica", &soleDropMsoInput::raznica);
}
ENG_REGISTER(soleDropMsoInput)

void soleDropMsoInput::Update() {
    const soleDropMsoMechanics* step = StepComponent();
    if (!step) return;
    if (step->myState == soleDropMsoMechanics::State::glue) GlueUpdate();
    else if (step->myState == soleDropMsoMechanics::State::drop) DropUpdate();
}

void soleDropMsoInput::PressHooks() {
    if (soleDropMsoMechanics* step = StepComponent()) step->StartPress();
}

void soleDropMsoInput::ReleaseHooks() {
    if (soleDropMsoMechanics* step = StepComponent()) step->FinishPress();
}

void soleDropMsoInput::DropUpdate() {
    const eng::Input& input = eng::GetInput();
    if (input.PointerDown() && SendRaycastOnTouch(input.PointerPosition())) {
        isDroping = true;
        step_feedback::LightHaptic();
        step_feedback::HideHandHint();
    }
    eng::GameObject* held = moveObject.Get();
    // Only x and z follow the finger; the height stays at yControlPos from the grab. When the
    // finger gives no point, the sole keeps its last position.
    if ((input.PointerHeld() || input.PointerDown()) && isDroping && held)
        if (const std::optional<eng::Vec3> w = step_pattern::FingerPoint(input.PointerPosition(), toHamDist, posRaz))
            held->transform().SetPosition({w->x, yControlPos, w->z});
    // Once the drop zone has ended the carry, isDroping is already false, so lifting the finger
    // does not pull the sole back out of its glide.
    if (input.PointerUp() && isDroping) {
        isDroping = false;
        MoveObjectBack();
        step_feedback::LightHaptic();
    }
}

bool soleDropMsoInput::SendRaycastOnTouch(const eng::Vec2& touch) {
    const std::optional<step_pattern::ObjectGrab> grab = step_pattern::PickUpObject(touch, lm, kLift.y);
    if (!grab) return false;
    // The fields are overwritten only after a successful grab, so a touch that misses leaves the
    // earlier data intact.
    hit = grab->hit;
    moveObject = grab->object;
    startSolePos = grab->startPosition;
    toHamDist = grab->depth;
    posRaz = grab->offset;
    yControlPos = grab->height;
    eng::Log("YOUCH RAY " + grab->object->Name());
    return true;
}

void soleDropMsoInput::MoveObjectBack() {
    if (eng::GameObject* held = moveObject.Get()) held->transform().SetPosition(startSolePos);
}
