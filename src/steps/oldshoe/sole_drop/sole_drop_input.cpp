#include "steps/oldshoe/sole_drop/sole_drop_input.h"

#include "platform/core/log.h"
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
    const eng::Camera* camera = step_pattern::SceneCamera();
    if ((input.PointerHeld() || input.PointerDown()) && isDroping && held && camera) {
        const eng::Vec3 w = camera->ScreenToWorldPoint(eng::Vec3(input.PointerPosition(), toHamDist)) - posRaz;
        held->transform().SetPosition({w.x, yControlPos, w.z});
    }
    if (input.PointerUp() && isDroping) {
        isDroping = false;
        MoveObjectBack();
        step_feedback::LightHaptic();
    }
}

bool soleDropMsoInput::SendRaycastOnTouch(const eng::Vec2& touch) {
    const eng::Camera* camera = step_pattern::SceneCamera();
    if (!camera || !eng::physics::RaycastFromScreen(*camera, touch, hit, kTouchReach, lm) || !hit.gameObject) return false;
    moveObject = hit.gameObject;
    eng::Transform& picked = hit.gameObject->transform();
    startSolePos = picked.Position();
    picked.SetPosition(startSolePos + kLift);
    toHamDist = glm::distance(camera->transform().Position(), picked.Position());
    posRaz = camera->ScreenToWorldPoint(eng::Vec3(touch, toHamDist)) - picked.Position();
    yControlPos = picked.Position().y;
    eng::Log("YOUCH RAY " + hit.gameObject->Name());
    return true;
}

void soleDropMsoInput::MoveObjectBack() {
    if (eng::GameObject* held = moveObject.Get()) held->transform().SetPosition(startSolePos);
}
