/*
 * Sends each frame of the finger to the handler for the step's current state: steering, rubbing or
 * dragging the heel. In the other states, such as gotoNail, the finger does nothing. Rubbing only
 * feeds the puller's progress; the step itself changes state when the puller reports back.
 */
#include "steps/oldshoe/nails_out/nail_out_mso_input.h"

#include "repair/step_feedback.h"
#include "tools/hammer_out.h"

void nailOutMSOInput::Reflect(eng::TypeBuilder<nailOutMSOInput>& t) {
    t.Field("_nailOutMsoMechanics", &nailOutMSOInput::_nailOutMsoMechanics);
    ReflectDragFields(t);
}
ENG_REGISTER(nailOutMSOInput)

void nailOutMSOInput::Update() {
    const nailOutMSOMechanics* step = StepComponent();
    if (!step) return;
    switch (step->myState) {
        case nailOutMSOMechanics::State::controlHammer: ControlHammerUpdate(); break;
        case nailOutMSOMechanics::State::nailOut: NailOutUpdate(); break;
        case nailOutMSOMechanics::State::heelDrop: HeelDropUpdate(); break;
        default: break;
    }
}

void nailOutMSOInput::ReleaseHooks() {
    if (step_feedback::LongHapticRunning()) step_feedback::StopLongHaptic();
}

// Progress comes with time of movement, not with distance: a resting finger pulls nothing.
void nailOutMSOInput::NailOutUpdate() {
    const eng::Input& input = eng::GetInput();
    const eng::Vec2 pointer = input.PointerPosition();
    if (input.PointerDown()) {
        // Starting prevTouchPos at the pointer makes the press frame count for nothing, so a tap
        // without movement pulls no nail.
        pressed = true;
        prevTouchPos = pointer;
    }
    if ((input.PointerHeld() || input.PointerDown()) && pressed) {
        touchPos = pointer;
        if (touchPos != prevTouchPos) {
            const nailOutMSOMechanics* step = StepComponent();
            if (hammerOut* puller = step ? step->_hammerOut.Get() : nullptr) puller->IncreaseNailWorkProgression();
            // Moves on even without a puller, so each movement is compared with the frame before.
            prevTouchPos = touchPos;
            step_feedback::LightHaptic();
        }
    }
    if (input.PointerUp()) ResetInputValues();
}
