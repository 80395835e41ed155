/*
 * What happens at the press and at the release of the foam step: the two hooks form a pair,
 * passing the step's tool the rinsing flag and switching the long vibration on and off.
 */
#include "steps/sneaker/foam_clean/foam_clean_sneakers_input.h"

#include "core/haptic_manager.h"

void foamCleanSneakersInput::Reflect(eng::TypeBuilder<foamCleanSneakersInput>& t) {
    t.Field("_foamCleanSneakersMechanics", &foamCleanSneakersInput::_foamCleanSneakersMechanics)
        .Field("pressed", &foamCleanSneakersInput::pressed)
        .Field("startTouch", &foamCleanSneakersInput::startTouch)
        .Field("dragTouch", &foamCleanSneakersInput::dragTouch)
        .Field("raznica", &foamCleanSneakersInput::raznica)
        .Field("posRaz", &foamCleanSneakersInput::posRaz)
        .Field("startPos", &foamCleanSneakersInput::startPos)
        .Field("toInstrumDist", &foamCleanSneakersInput::toInstrumDist);
}
ENG_REGISTER(foamCleanSneakersInput)

bool foamCleanSneakersInput::Rinsing() const {
    // False when no step is bound, as well as in states other than clean.
    const foamCleanSneakersMechanics* step = _foamCleanSneakersMechanics.Get();
    return step && step->myState == foamCleanSneakersMechanics::State::clean;
}

void foamCleanSneakersInput::PressHooks() {
    const foamCleanSneakersMechanics* step = StepComponent();
    // The tool and the haptics are looked up separately, so a missing one does not keep the other
    // from starting.
    if (foamTool* sponge = step ? step->_foamTool.Get() : nullptr) sponge->StartPressed(Rinsing());
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->ActivateLongHaptic(0.1f);
}

void foamCleanSneakersInput::ReleaseHooks() {
    const foamCleanSneakersMechanics* step = StepComponent();
    // The flag is read afresh rather than kept from the press, so it reflects the step's state at
    // the release.
    if (foamTool* sponge = step ? step->_foamTool.Get() : nullptr) sponge->EndPressed(Rinsing());
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->DisactivateLongHaptic();
}
