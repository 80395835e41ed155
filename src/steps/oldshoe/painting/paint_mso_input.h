#pragma once
// The finger on the paint gun: the upright drag, with the spray and the light pulse while held.
#include <array>

#include "repair/step_input.h"
#include "steps/oldshoe/painting/paint_mso_mechanics.h"

class paintMSOInput : public StepInput<paintMSOInput, paintMSOMechanics, step_pattern::Drag::upright> {
    ENG_TYPE(paintMSOInput, eng::Component)
public:
    eng::Handle<paintMSOMechanics> _paintMsoMechanics;
    bool pressed = false;
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};
    eng::Vec3 posRaz{0}, startPos{0};
    float toInstrumDist = 0;

    static constexpr auto kStepField = &paintMSOInput::_paintMsoMechanics;
    static constexpr std::array kWorkingStates{paintMSOMechanics::State::paint};

    // The step lets go of a finger held over from its last run.
    using StepInput::ResetInputValues;

    void PressHooks();
    void ReleaseHooks();
    void HeldHooks();

    static void Reflect(eng::TypeBuilder<paintMSOInput>& t);
};
