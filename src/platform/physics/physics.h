#pragma once
// Queries into the physics world: layers, layer masks and raycasts. The world itself steps once per
// frame (after the first-frame calls) and needs no setup: it starts with the first collider or
// rigid body that wakes.
#include <cstdint>
#include <limits>

#include "platform/core/math.h"

namespace eng {

class Camera;
class Collider;
class GameObject;
class Rigidbody;
struct Ray;

namespace physics {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr Vec3 kGravity{0, -9.81f, 0};

// The mask that holds only `layer` (0..31).
constexpr uint32_t LayerMask(int layer) { return 1u << (layer & 31); }
constexpr bool InMask(int layer, uint32_t mask) { return (mask & LayerMask(layer)) != 0; }

// The nearest hit of a ray. The pointers stay valid until the end of the frame.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};          // unit, facing the ray
    float distance = 0;      // from the ray's origin
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
    Vec2 textureCoord{0};    // uv0 at the point on a mesh collider; zero on other shapes
};

// Nearest hit along `direction` (need not be unit length) within `maxDistance`, on colliders whose
// object's layer is in `layerMask`. A collider that contains the origin is not hit; mesh colliders
// are hit on their front faces only. Triggers are hit like solid colliders.
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = kAllLayers);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             uint32_t layerMask = kAllLayers);
// From the camera's position through a pixel (pixels from the bottom-left corner).
bool RaycastFromScreen(const Camera& camera, const Vec2& pixel, RaycastHit& hit,
                       float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = kAllLayers);

}  // namespace physics
}  // namespace eng
