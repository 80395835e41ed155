#pragma once
// The finger on the polisher: the polishing drag, which follows a held finger even without a
// press of its own, with the polisher on and the light pulse while pressed.
#include <array>

#include "repair/step_input.h"
#include "steps/oldshoe/polishing/polish_mso_mechanics.h"

class polishMSOInput : public StepInput<polishMSOInput, polishMSOMechanics, step_pattern::Drag::polishing> {
    ENG_TYPE(polishMSOInput, eng::Component)
public:
    eng::Handle<polishMSOMechanics> _polishMsoMechanics;
    bool pressed = false;
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};
    eng::Vec3 posRaz{0}, startPos{0};
    float toInstrumDist = 0;

    static constexpr auto kStepField = &polishMSOInput::_polishMsoMechanics;
    static constexpr std::array kWorkingStates{polishMSOMechanics::State::polish};

    // The step lets go of a finger held over from its last run.
    using StepInput::ResetInputValues;

    void PressHooks();
    void ReleaseHooks();

    static void Reflect(eng::TypeBuilder<polishMSOInput>& t);
};
