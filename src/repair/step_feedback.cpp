/*
 * Forwards a step's feedback requests to the haptic manager, the UI manager and its hint UI. Each
 * call looks its manager up afresh, so no pointer is held between calls and steps need no null
 * checks of their own.
 */
#include "repair/step_feedback.h"

#include "core/haptic_manager.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

namespace step_feedback {

namespace {

hapticManager* Haptics() { return hapticManager::Instance.Get(); }
uiManager* Ui() { return uiManager::Instance.Get(); }
// The hints are reached through the UI manager, so they are null when either of the two is
// missing.
tutorUI* Hints() {
    uiManager* ui = Ui();
    return ui ? ui->_tutorUi.Get() : nullptr;
}

}  // namespace

void LightHaptic() {
    if (hapticManager* h = Haptics()) h->LightHaptic();
}
void MediumHaptic() {
    if (hapticManager* h = Haptics()) h->MediumHaptic();
}
void StartLongHaptic(float period) {
    if (hapticManager* h = Haptics()) h->ActivateLongHaptic(period);
}
void StopLongHaptic() {
    if (hapticManager* h = Haptics()) h->DisactivateLongHaptic();
}
void SuccessHaptic() {
    // Stopped first, so that the single medium pulse doesn't compete with the repeating one.
    StopLongHaptic();
    MediumHaptic();
}
void FailHaptic() {
    if (hapticManager* h = Haptics()) h->FailHaptic();
}
// Also false when there is no haptic manager.
bool LongHapticRunning() {
    const hapticManager* h = Haptics();
    return h && h->longHaptic;
}

void ShowHandHint(const eng::Vec3& from, const eng::Vec3& to, const eng::Vec3& scale, float seconds) {
    if (tutorUI* hints = Hints()) hints->ActivateWorldHandTutor(from, to, scale, seconds);
}
void HideHandHint() {
    tutorUI* hints = Hints();
    // The flag is checked so that steps can call this without knowing whether a hint is up.
    if (hints && hints->worldTutorIsActive) hints->DisactivateWorldHandTutor();
}

void ShowProgressBar() {
    if (uiManager* ui = Ui()) ui->ActivateProgressBar();
}
void HideProgressBar() {
    if (uiManager* ui = Ui()) ui->DisactivateProgressBar();
}

}  // namespace step_feedback
