#pragma once
// The finger in the nails-in step: it drags the new heel onto its place, then steers the hammer
// over the nails (level drag); the hammer strikes while the finger is down.
#include "platform/physics/physics.h"
#include "steps/oldshoe/heel_drop_input.h"
#include "steps/oldshoe/nails_in/nail_in_mso_mechanics.h"

class nailInMSOInput : public NailStepInput<nailInMSOInput, nailInMSOMechanics> {
    ENG_TYPE(nailInMSOInput, eng::Component)
public:
    eng::Handle<nailInMSOMechanics> _nailInMsoMechanics;
    bool pressed = false;
    eng::Vec2 touchPos{0}, prevTouchPos{0};  // kept alongside the nails-out input's; unused here
    eng::Vec3 posRaz{0};
    float toHamDist = 0;
    float yControlPos = 0;
    uint32_t lm = 0;  // the layers the heel may be picked up on
    eng::Handle<eng::GameObject> moveObject;
    bool isDroping = false;
    eng::physics::RaycastHit hit;
    eng::Vec3 startHeelPos{0};
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};

    static constexpr auto kStepField = &nailInMSOInput::_nailInMsoMechanics;
    static constexpr float kHeelLift = 0.02f;

    void Update() override;
    void PressHooks();
    void ReleaseHooks();

    static void Reflect(eng::TypeBuilder<nailInMSOInput>& t);

private:
    void ControlHammerUpdate() { DragFrame(); }
};
