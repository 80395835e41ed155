/*
 * Routes the finger by the step's state: it drags the heel in heelDrop, steers the hammer in
 * control and does nothing otherwise. Presses and releases go to the hammer once the step has one.
 */
#include "steps/oldshoe/nails_in/nail_in_mso_input.h"

#include "tools/hammer_in.h"

void nailInMSOInput::Reflect(eng::TypeBuilder<nailInMSOInput>& t) {
    t.Field("_nailInMsoMechanics", &nailInMSOInput::_nailInMsoMechanics);
    ReflectDragFields(t);
}
ENG_REGISTER(nailInMSOInput)

void nailInMSOInput::Update() {
    const nailInMSOMechanics* step = StepComponent();
    if (!step) return;
    // The state stays heelDrop while the heel settles; blockDrop is what keeps the finger from
    // pulling it away.
    if (step->myState == nailInMSOMechanics::State::heelDrop && !step->blockDrop) HeelDropUpdate();
    else if (step->myState == nailInMSOMechanics::State::control) ControlHammerUpdate();
}

void nailInMSOInput::PressHooks() {
    const nailInMSOMechanics* step = StepComponent();
    if (hammerIn* hammer = step ? step->_hammerIn.Get() : nullptr) hammer->StartPressed();
}

void nailInMSOInput::ReleaseHooks() {
    const nailInMSOMechanics* step = StepComponent();
    if (hammerIn* hammer = step ? step->_hammerIn.Get() : nullptr) hammer->EndPressed();
}
