#pragma once
// The glue tools look straight down from their own position (along the negative of their up axis,
// unlimited length, every layer). A hit counts only on a glue layer: an object on layer 24 that
// carries a glueMesh.
#include "platform/physics/physics.h"

namespace eng {
class Transform;
}
class glueMesh;

inline constexpr int kGlueLayer = 24;

// The glue layer under the tool, with "RAycGLUE <name>" logged; null when the ray meets none.
glueMesh* LookDownForGlue(const eng::Transform& tool, eng::physics::RaycastHit& hit);
