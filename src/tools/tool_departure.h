#pragma once
// How every hand tool leaves once its work is done: it drifts along the camera's right axis at one
// unit per second and its object is destroyed a second later. Each tool keeps its own `moveOut`
// flag and offers MoveMeOutAndDestroy and DestroyMe by name; these are the parts they share.
#include "platform/core/object.h"

namespace tool_departure {

inline constexpr float kDestroyDelay = 1.0f;
inline constexpr const char* kDestroyMethod = "DestroyMe";

// Sets `moveOut` and schedules the tool's DestroyMe.
void Begin(eng::Component& tool, bool& moveOut);
// One frame of the drift: the camera object's right direction times the frame time, taken in the
// tool's own axes. The camera object is the game's (gameManager.myCamObj), else the main camera.
void Drift(eng::Transform& tool);
// DestroyMe: the tool's whole object goes.
void DestroyToolObject(eng::Component& tool);

}  // namespace tool_departure
