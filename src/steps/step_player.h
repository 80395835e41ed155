#pragma once
// How the autoplay plays a step. Every step's folder holds a player for it: it looks at the scene
// as a person would (through the camera, see gestures.h) and answers with the next gesture. The
// autoplay finds the player through the running step's class, so the program names no step:
//
//   class tapSneakerPlayer : public autoplay::StepPlayer { ... };
//   REGISTER_STEP_PLAYER(tapSneakerMechanics, tapSneakerPlayer)   // in the player's .cpp
//
// The autoplay waits until the camera stands still and Ready says yes, looks for a moment, asks
// Next, plays the gesture out, pauses, and asks again, until the step finishes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "steps/gestures.h"

class Mechanics;

namespace autoplay {

class StepPlayer {
public:
    virtual ~StepPlayer() = default;
    // The step can be touched now: its view is in place (by default, the camera has arrived at
    // the step's cameraMechanicsRef) and so is whatever is to be touched (override to add it,
    // with a StillWatch on the tool, say). Asked every frame while the autoplay waits.
    virtual bool Ready(const Mechanics& step);
    // The next gesture, or nothing to wait and be asked again next frame. Asked only when Ready.
    virtual std::optional<Gesture> Next(const Mechanics& step) = 0;
};

using StepPlayerFactory = std::function<std::unique_ptr<StepPlayer>()>;
// Registers a player for the step class of that name (used by REGISTER_STEP_PLAYER).
bool RegisterStepPlayer(const std::string& stepClass, StepPlayerFactory make);
// A fresh player for the running step, found by its class or the nearest base class that has
// one; null when there is none.
std::unique_ptr<StepPlayer> CreateStepPlayer(const Mechanics& step);

}  // namespace autoplay

#define REGISTER_STEP_PLAYER(StepClass, PlayerClass)                                                  \
    [[maybe_unused]] static const bool step_player_registered_##PlayerClass = ::autoplay::RegisterStepPlayer( \
        StepClass::StaticType().name, [] { return std::unique_ptr<::autoplay::StepPlayer>(new PlayerClass()); });
