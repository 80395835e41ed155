#include "steps/oldshoe/nails_in/nail_in_mso_input.h"

#include "tools/hammer_in.h"

void nailInMSOInput::Reflect(eng::TypeBuilder<nailInMSOInput>& t) {
    t.Field("_nailInMsoMechanics", &nailInMSOInput::_nailInMsoMechanics)
        .Field("pressed", &nailInMSOInput::pressed)
        .Field("touchPos", &nailInMSOInput::touchPos)
        .Field("prevTouchPos", &nailInMSOInput::prevTouchPos)
        .Field("posRaz", &nailInMSOInput::posRaz)
        .Field("toHamDist", &nailInMSOInput::toHamDist)
        .Field("yControlPos", &nailInMSOInput::yControlPos)
        .Field("lm", &nailInMSOInput::lm)
        .Field("moveObject", &nailInMSOInput::moveObject)
        .Field("isDroping", &nailInMSOInput::isDroping)
        .Field("startHeelPos", &nailInMSOInput::startHeelPos)
        .Field("startTouch", &nailInMSOInput::startTouch)
        .Field("dragTouch", &nailInMSOInput::dragTouch)
        .Field("raznica", &nailInMSOInput::raznica);
}
ENG_REGISTER(nailInMSOInput)

void nailInMSOInput::Update() {
    const nailInMSOMechanics* step = StepComponent();
    if (!step) return;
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
