/*
 * Turns finger movement into the peel clip's speed, frame by frame. A press records where the
 * finger is, each held frame compares it with the frame before, and the release sets the speed to
 * 0.
 */
#include "steps/oldshoe/sole_out/sole_out_input.h"

#include "platform/core/engine.h"
#include "repair/step_feedback.h"

void soleOutMSOInput::Reflect(eng::TypeBuilder<soleOutMSOInput>& t) {
    t.Field("_soleOutMsoMechanics", &soleOutMSOInput::_soleOutMsoMechanics).Field("pressed", &soleOutMSOInput::pressed);
}
ENG_REGISTER(soleOutMSOInput)

soleOutMSOMechanics* soleOutMSOInput::Step() {
    if (!_soleOutMsoMechanics) _soleOutMsoMechanics = gameObject().GetComponent<soleOutMSOMechanics>();
    return _soleOutMsoMechanics.Get();
}

void soleOutMSOInput::Update() {
    soleOutMSOMechanics* step = Step();
    if (!step || step->myState != soleOutMSOMechanics::State::soleOut) {
        pressed = false;  // a swipe belongs to one working state
        return;
    }
    const eng::Input& input = eng::GetInput();
    if (input.PointerDown()) {
        StartControlTouch();
        step_pattern::HideHint();
    }
    if ((input.PointerHeld() || input.PointerDown()) && pressed) {
        dragPos = input.PointerPosition();
        raznica = dragPos - startPos;
        // Screen y grows upward: a finger lower than last frame has moved down.
        step->ChangeAnimSpeedValue(prevTouch.y > dragPos.y ? soleOutMSOMechanics::kPeelSpeed : 0);
        // The comparison is with the last frame, not with startPos: a finger that went from y 900
        // to 700 and back to 710 halts the clip, though it is still below its start.
        prevTouch = dragPos;
    }
    if (input.PointerUp()) ResetInputValues();
}

void soleOutMSOInput::StartControlTouch() {
    pressed = true;
    startPos = prevTouch = eng::GetInput().PointerPosition();
}

void soleOutMSOInput::ResetInputValues() {
    pressed = false;
    startPos = dragPos = raznica = eng::Vec2(0);
    // The clip keeps the last speed it was given, so without this it would play on after the
    // finger is gone.
    if (soleOutMSOMechanics* step = Step()) step->ChangeAnimSpeedValue(0);
}
