#pragma once
// The social SDK: initialisation with a finished callback and a show/hide callback, and
// "activate app". Our local implementation finishes initialising on the next frame and can be
// told to cover the game with its overlay for a while (--sdk-overlay), so that the game's pause
// can be tried.
#include <functional>
#include <string>

namespace eng::social {

bool IsInitialized();
// `onInitialized` runs once initialisation has finished (in the next frame);
// `onShowHide(gameShown)` runs with false when the SDK's overlay covers the game and with true
// when it goes away again. A later call (the starter of a reloaded scene) replaces both callbacks;
// once initialised, `onInitialized` does not run again.
void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onShowHide);
void ActivateApp();
int ActivationCount();

// Covers the game from second `from` to second `to` of real (unscaled) frame time counted from
// this call: the game stops its clock under the overlay, so scaled time would never reach `to`.
// While shown, the overlay draws its sign-in panel over the game: the screen dimmed, and a card
// that says "Signing in…" to the app by its name.
void ScheduleOverlay(double from, double to);
bool OverlayShown();
void SetAppName(std::string name);

// Forgets everything (a scene reload keeps it; tests call this).
void Reset();

}  // namespace eng::social
