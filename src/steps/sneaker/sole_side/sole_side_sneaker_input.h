#pragma once
// The finger on the sole edge: holding it carries the cleaner round the sole, and its offset from
// the press steers the cleaner a little across the edge (the tool-axis drag).
#include <array>

#include "repair/step_input.h"
#include "steps/sneaker/sole_side/sole_side_sneaker_mechanics.h"

class soleSideSneakerInput
    : public StepInput<soleSideSneakerInput, soleSideSneakerMechanics, step_pattern::Drag::toolAxis> {
    ENG_TYPE(soleSideSneakerInput, eng::Component)
public:
    eng::Handle<soleSideSneakerMechanics> _soleSideSneakerMechanics;
    bool pressed = false;
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};
    eng::Vec3 posRaz{0}, startPos{0};
    float toInstrumDist = 0;

    static constexpr auto kStepField = &soleSideSneakerInput::_soleSideSneakerMechanics;
    static constexpr std::array kWorkingStates{soleSideSneakerMechanics::State::work};

    // The cleaner on, the long haptic, the carrier travelling; and all off again.
    void PressHooks();
    void ReleaseHooks();

    static void Reflect(eng::TypeBuilder<soleSideSneakerInput>& t);
};
