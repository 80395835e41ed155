#pragma once
// The finger on the sponge while foaming and rinsing: the upright drag, which also turns the shoe.
#include <array>

#include "repair/step_input.h"
#include "steps/sneaker/foam_clean/foam_clean_sneakers_mechanics.h"

class foamCleanSneakersInput
    : public StepInput<foamCleanSneakersInput, foamCleanSneakersMechanics, step_pattern::Drag::upright> {
    ENG_TYPE(foamCleanSneakersInput, eng::Component)
public:
    eng::Handle<foamCleanSneakersMechanics> _foamCleanSneakersMechanics;
    bool pressed = false;
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};
    eng::Vec3 posRaz{0}, startPos{0};
    float toInstrumDist = 0;

    static constexpr auto kStepField = &foamCleanSneakersInput::_foamCleanSneakersMechanics;
    static constexpr std::array kWorkingStates{foamCleanSneakersMechanics::State::foam,
                                               foamCleanSneakersMechanics::State::clean};
    // The step lets go of the sponge itself when a phase ends.
    using StepInput::ResetInputValues;

    // The sponge on (water while rinsing), the long haptic; and off again.
    void PressHooks();
    void ReleaseHooks();

    static void Reflect(eng::TypeBuilder<foamCleanSneakersInput>& t);

private:
    bool Rinsing() const;
};
