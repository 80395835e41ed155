/*
 * Turns pointer events into SetPressed and SetUnPressed calls on the lathe, which it finds on its
 * own object, and only while the lathe is in its work state.
 */
#include "steps/oldshoe/heel_turning/heel_turning_input.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "steps/oldshoe/heel_turning/heel_manufacture.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

void heelManufactureinput::Reflect(eng::TypeBuilder<heelManufactureinput>& t) {
    t.Field("_heelManufacture", &heelManufactureinput::_heelManufacture).Field("pressed", &heelManufactureinput::pressed);
}
ENG_REGISTER(heelManufactureinput)

void heelManufactureinput::Start() { _heelManufacture = gameObject().GetComponent<heelManufacture>(); }

void heelManufactureinput::Update() {
    heelManufacture* lathe = _heelManufacture.Get();
    if (!lathe || lathe->myState != heelManufacture::State::work) return;
    const eng::Input& input = eng::GetInput();
    // The pressed flag pairs the calls: a release reaches the lathe only if its press did.
    if (input.PointerDown() && !pressed) {
        pressed = true;
        lathe->SetPressed();
        const uiManager* ui = uiManager::Instance.Get();
        if (tutorUI* tutor = ui ? ui->_tutorUi.Get() : nullptr; tutor && tutor->tutorIsActive) tutor->DisactivateTutor();
    }
    // The press may have been this very frame.
    if (input.PointerUp() && pressed) {
        // A winning release ends the work state inside SetUnPressed, and Update then returns
        // early, so the flag has to be cleared in this same frame.
        pressed = false;
        lathe->SetUnPressed();
    }
}
