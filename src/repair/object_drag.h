#pragma once
// Picking a thing up with the finger and sliding it about, as the steps that ask the player to
// put a part somewhere do: a ray from the camera through the finger finds the thing, which is
// lifted; from then on it keeps its distance from the camera and its offset from the finger, in
// the horizontal plane at its lifted height.
#include <cstdint>
#include <optional>

#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace step_pattern {

inline constexpr float kPickReach = 10;  // how far the finger's ray looks

struct ObjectGrab {
    eng::physics::RaycastHit hit;
    eng::GameObject* object = nullptr;  // the object of the collider hit
    eng::Vec3 startPosition{0};         // where it lay, before the lift
    float depth = 0;                    // camera to the lifted object
    eng::Vec3 offset{0};                // the finger's world point at that depth minus the lifted object
    float height = 0;                   // the lifted object's world y
};

// The thing under the pointer on the layers of `layerMask`, lifted by `lift` in world y; nothing
// when the ray meets nothing there or the scene has no camera.
std::optional<ObjectGrab> PickUpObject(const eng::Vec2& pointer, uint32_t layerMask, float lift);

// The world point under the pointer at `depth` in front of the scene camera, minus `offset`;
// nothing when the scene has no camera.
std::optional<eng::Vec3> FingerPoint(const eng::Vec2& pointer, float depth, const eng::Vec3& offset);

}  // namespace step_pattern
