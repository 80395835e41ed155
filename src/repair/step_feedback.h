#pragma once
// What a step says to the player besides moving things: vibrations, the hand in the world and the
// progress bar (the overlay hint is step_pattern's). Each call does nothing when its manager is not
// in the scene.
#include "platform/core/math.h"

namespace step_feedback {

void LightHaptic();
void MediumHaptic();
// The repeating light pulse while something is held on the shoe.
void StartLongHaptic(float period);
void StopLongHaptic();
bool LongHapticRunning();
// A step's work is done: the long pulse stops and the success vibration plays.
void SuccessHaptic();
// The failure vibration, which also marks a nail driven home.
void FailHaptic();

// The hand in the world gliding from `from` to `to`, over and over.
void ShowHandHint(const eng::Vec3& from, const eng::Vec3& to, const eng::Vec3& scale, float seconds);
void HideHandHint();

void ShowProgressBar();
void HideProgressBar();

}  // namespace step_feedback
