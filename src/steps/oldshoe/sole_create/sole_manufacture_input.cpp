/*
 * Turns the finger's vertical movement between frames into the speed at which the cutting
 * station's sheet advances. Update acts only while the station is in its work state and handles
 * press, hold and release in that order: the press marks the station as pressed, a held frame
 * rewrites its cubeSpeed, and the release sets it to zero. The sheet itself is moved by the
 * station, which reads that speed.
 */
#include "steps/oldshoe/sole_create/sole_manufacture_input.h"

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "repair/step_pattern.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"

void soleManufactureInput::Reflect(eng::TypeBuilder<soleManufactureInput>& t) {
    t.Field("_soleManufacture", &soleManufactureInput::_soleManufacture)
        .Field("startPos", &soleManufactureInput::startPos)
        .Field("dragPos", &soleManufactureInput::dragPos)
        .Field("raznica", &soleManufactureInput::raznica)
        .Field("prevPos", &soleManufactureInput::prevPos)
        .Field("pressed", &soleManufactureInput::pressed);
}
ENG_REGISTER(soleManufactureInput)

float soleManufactureInput::SheetSpeed(float fingerDeltaY, int screenHeight) {
    // Whole pixels, as the screen counts them: below 500 pixels there is no speed at all.
    const int fullSpeedMove = -screenHeight / 500;
    // The division above truncates: a screen 1920 high gives -3, so a finger moving down one pixel
    // yields a third of kFullSpeed, about 0.17, and three pixels yield the full 0.5.
    return eng::Lerp(0, kFullSpeed, eng::InverseLerp(0, static_cast<float>(fullSpeedMove), fingerDeltaY));
}

void soleManufactureInput::CheckLoaded(eng::LoadContext& ctx) const {
    if (!gameObject().GetComponent<soleManufacture>()) ctx.Fail("its object needs the soleManufacture it drives");
}

void soleManufactureInput::Start() { _soleManufacture = gameObject().GetComponent<soleManufacture>(); }

void soleManufactureInput::ResetInputValues() {
    pressed = false;
    startPos = dragPos = raznica = prevPos = eng::Vec2(0);
}

void soleManufactureInput::Update() {
    soleManufacture* station = _soleManufacture.Get();
    if (!station || station->myState != soleManufacture::State::work) return;
    const eng::Input& input = eng::GetInput();
    const eng::Vec2 finger = input.PointerPosition();
    if (input.PointerDown() && !pressed) {
        pressed = true;
        station->SetPressed();
        // The release leaves prevPos as it was, so it must be set here, or the first held frame
        // would measure a jump from the previous swipe.
        startPos = prevPos = finger;
        step_pattern::HideHint();
    }
    if (input.PointerHeld() && pressed) {
        dragPos = finger;
        raznica = dragPos - prevPos;
        station->cubeSpeed = SheetSpeed(raznica.y, eng::screen::Height());
        prevPos = dragPos;
    }
    if (input.PointerUp() && pressed) {
        pressed = false;
        station->SetUnPressed();
        startPos = dragPos = raznica = eng::Vec2(0);
        station->cubeSpeed = 0;
    }
}
