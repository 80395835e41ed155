#pragma once
// The social SDK: initialisation with a finished callback and a show/hide callback, and
// "activate app". Our local implementation finishes initialising on the next frame and can be
// told to show its overlay for a while (--sdk-overlay), so that the game's pause can be tried.
#include <functional>

namespace eng::social {

bool IsInitialized();
// `onInitialized` runs once initialisation has finished (on the next frame);
// `onShowHide(shown)` runs when the SDK's overlay appears (true) or goes away (false).
void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onShowHide);
void ActivateApp();
// Shows the overlay from second `from` to second `to` of scaled game time.
void ScheduleOverlay(double from, double to);
// Forgets everything (scene reload keeps it; tests call this).
void Reset();

}  // namespace eng::social
