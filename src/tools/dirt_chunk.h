#pragma once
// Dirt chunks: objects on layer 19 with a rigid body. A chunk is attached while its body's gravity
// is off; the sole-dirt steps pin the chunks, and the spatula (or the step's final throw) releases
// them.
#include "platform/core/object.h"

namespace eng {
class Rigidbody;
}

namespace dirt_chunk {

inline constexpr int kLayer = 19;

// The chunk's body when `object` is an attached chunk (layer 19, a rigid body, gravity off);
// null otherwise, so a released chunk is never taken twice.
eng::Rigidbody* AttachedBody(const eng::GameObject& object);
// Held in place: gravity off, very heavy and damped.
void Pin(eng::Rigidbody& chunk);
// Let go by a solid knock: light, gravity on. Both ways off burst the chunk's particleBurst (its
// dust), when it has one.
void Loosen(eng::Rigidbody& chunk);
// Thrown off: light, damped, gravity on, dynamic, a spin for one physics step, and gone a little
// more than a second later.
void ThrowOff(eng::Rigidbody& chunk);

}  // namespace dirt_chunk
