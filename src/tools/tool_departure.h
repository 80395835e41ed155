#pragma once
// How a hand tool leaves once its step is done: MoveMeOutAndDestroy starts a drift along the
// camera's right axis at one unit per second and a delayed DestroyMe ends the tool a second later.
// Each tool keeps its own moveOut flag (the fields sit in a different place in each) and calls
// these.
#include "platform/core/object.h"

namespace tool_departure {

inline constexpr float kDestroyDelay = 1.0f;

// The camera's right axis: the game's camera object, else the main camera, else world right.
eng::Vec3 CameraRight();
// Schedules the tool's registered DestroyMe a second from now.
void ScheduleDestroy(eng::Component& tool);
// Sets `moveOut` and schedules DestroyMe.
void Begin(eng::Component& tool, bool& moveOut);
// One frame of the drift: camera right × frame time, taken in the tool's own axes.
void Drift(eng::Transform& tool);
// DestroyMe: the tool's whole object goes.
void DestroyToolObject(eng::Component& tool);

}  // namespace tool_departure
