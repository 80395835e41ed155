#pragma once
// Between the physics components and the world that holds them (not for game code).
#include <memory>

namespace eng {
class Collider;
class Mesh;
class Rigidbody;
namespace physics {
struct CollisionMesh;
}
}  // namespace eng

namespace eng::physics::detail {

void Register(Collider* collider);
void Unregister(Collider* collider);
void Register(Rigidbody* body);
void Unregister(Rigidbody* body);
std::shared_ptr<const CollisionMesh> MakeCollisionMesh(const Mesh& mesh);

}  // namespace eng::physics::detail
