#pragma once
// The finger in the nails-out step: it steers the puller over the heel (level drag), rubs to pull
// the gripped nail (each frame in which it moved counts, however little), then drags the old heel.
#include "platform/physics/physics.h"
#include "steps/oldshoe/heel_drop_input.h"
#include "steps/oldshoe/nails_out/nail_out_mso_mechanics.h"

class nailOutMSOInput : public NailStepInput<nailOutMSOInput, nailOutMSOMechanics> {
    ENG_TYPE(nailOutMSOInput, eng::Component)
public:
    eng::Handle<nailOutMSOMechanics> _nailOutMsoMechanics;
    bool pressed = false;
    eng::Vec2 touchPos{0}, prevTouchPos{0};
    eng::Vec3 posRaz{0};
    float toHamDist = 0;
    float yControlPos = 0;
    uint32_t lm = 0;  // the layers the heel may be picked up on
    eng::Handle<eng::GameObject> moveObject;
    bool isDroping = false;
    eng::physics::RaycastHit hit;
    eng::Vec3 startHeelPos{0};
    eng::Vec2 startTouch{0}, dragTouch{0}, raznica{0};

    static constexpr auto kStepField = &nailOutMSOInput::_nailOutMsoMechanics;
    static constexpr float kHeelLift = 0.1f;

    void Update() override;
    void ReleaseHooks();

    static void Reflect(eng::TypeBuilder<nailOutMSOInput>& t);

private:
    void ControlHammerUpdate() { DragFrame(); }
    void NailOutUpdate();
};
