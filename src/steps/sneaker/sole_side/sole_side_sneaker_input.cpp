/*
 * Turns a press on the sole edge into a running cleaner, a long haptic and a moving carrier, and a
 * release into the end of all three. The hooks only switch things on and off: the distance is
 * added by the step's own Update, which reads isMoving every frame.
 */
#include "steps/sneaker/sole_side/sole_side_sneaker_input.h"

#include "core/haptic_manager.h"

void soleSideSneakerInput::Reflect(eng::TypeBuilder<soleSideSneakerInput>& t) {
    t.Field("_soleSideSneakerMechanics", &soleSideSneakerInput::_soleSideSneakerMechanics)
        .Field("pressed", &soleSideSneakerInput::pressed)
        .Field("startTouch", &soleSideSneakerInput::startTouch)
        .Field("dragTouch", &soleSideSneakerInput::dragTouch)
        .Field("raznica", &soleSideSneakerInput::raznica)
        .Field("posRaz", &soleSideSneakerInput::posRaz)
        .Field("startPos", &soleSideSneakerInput::startPos)
        .Field("toInstrumDist", &soleSideSneakerInput::toInstrumDist);
}
ENG_REGISTER(soleSideSneakerInput)

void soleSideSneakerInput::PressHooks() {
    soleSideSneakerMechanics* step = StepComponent();
    if (!step) return;
    if (cleanerTool* cleaner = step->_cleanerTool.Get()) cleaner->StartPressed();
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->ActivateLongHaptic(0.3f);
    // Without this flag the step's Update returns at once and the carrier stays where it is.
    step->isMoving = true;
}

void soleSideSneakerInput::ReleaseHooks() {
    soleSideSneakerMechanics* step = StepComponent();
    if (!step) return;
    if (cleanerTool* cleaner = step->_cleanerTool.Get()) cleaner->EndPressed();
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->DisactivateLongHaptic();
    // Only the flag drops: the step keeps its moveTimer, so the next hold goes on from the
    // distance already covered.
    step->isMoving = false;
}
