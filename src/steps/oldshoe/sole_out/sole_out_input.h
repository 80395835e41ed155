#pragma once
// The swipe of sole removal: each held frame in which the finger has moved down the screen plays
// the peel clip at double speed; holding still, moving up or sideways, or letting go halts it.
#include "platform/core/object.h"
#include "steps/oldshoe/sole_out/sole_out_mechanics.h"

class soleOutMSOInput : public eng::Component {
    ENG_TYPE(soleOutMSOInput, eng::Component)
public:
    eng::Handle<soleOutMSOMechanics> _soleOutMsoMechanics;
    eng::Vec2 startPos{0};
    eng::Vec2 dragPos{0};
    eng::Vec2 raznica{0};
    eng::Vec2 prevTouch{0};
    bool pressed = false;

    void StartControlTouch();
    void Update() override;
    static void Reflect(eng::TypeBuilder<soleOutMSOInput>& t);

private:
    void ResetInputValues();
    soleOutMSOMechanics* Step();
};
