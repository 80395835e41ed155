#pragma once
// Sole drop's finger. In the glue phase it drags the applicator over the sole (the level drag with
// nudge of the step pattern); in the drop phase a touch on the sole lifts it, the finger carries
// it across at that height, and letting go puts it back where it was.
#include <array>

#include "platform/physics/physics.h"
#include "repair/step_input.h"
#include "steps/oldshoe/sole_drop/sole_drop_mechanics.h"

class soleDropMsoInput
    : public StepInput<soleDropMsoInput, soleDropMsoMechanics, step_pattern::Drag::levelNudge> {
    ENG_TYPE(soleDropMsoInput, eng::Component)
public:
    eng::Handle<soleDropMsoMechanics> _soleDropMsoMechanics;
    uint32_t lm = eng::physics::LayerMask(soleDropMsoMechanics::kDraggedLayer);
    bool pressed = false;
    eng::Vec3 posRaz{0};
    float toHamDist = 0;
    float yControlPos = 0;
    eng::Handle<eng::GameObject> moveObject;
    bool isDroping = false;
    eng::physics::RaycastHit hit;
    eng::Vec3 startSolePos{0};
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};

    static constexpr auto kStepField = &soleDropMsoInput::_soleDropMsoMechanics;
    static constexpr eng::Vec3 kLift{0, 0.1f, 0};

    using StepInput::ResetInputValues;
    void Update() override;
    void PressHooks();
    void ReleaseHooks();

    static void Reflect(eng::TypeBuilder<soleDropMsoInput>& t);

private:
    void GlueUpdate() { DragFrame(); }
    void DropUpdate();
    // Picks up what the finger's ray meets on the layers of lm; false when it meets nothing.
    bool SendRaycastOnTouch(const eng::Vec2& touch);
    void MoveObjectBack();
};
