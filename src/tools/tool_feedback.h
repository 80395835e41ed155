#pragma once
// The feedback the contact tools give: vibrations through the haptics facade and the circle
// effect of the interface. Each does nothing when its manager is not in the scene.
#include "platform/core/math.h"

namespace tool_feedback {

void LightHaptic();
void MediumHaptic();
void CircleEffect(const eng::Vec3& position);

}  // namespace tool_feedback
