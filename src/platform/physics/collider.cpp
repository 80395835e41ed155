/*
 * Registers the collider types with their authored fields, and enters a collider into the physics
 * world when it wakes and takes it out when it is destroyed.
 */
#include "platform/physics/collider.h"

#include "platform/physics/rigidbody.h"
#include "platform/physics/world.h"
#include "platform/render/mesh.h"

namespace eng {

ENG_REGISTER(Collider)
ENG_REGISTER(BoxCollider)
ENG_REGISTER(SphereCollider)
ENG_REGISTER(MeshCollider)

void Collider::Reflect(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center); }
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }
void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) { t.Field("mesh", &MeshCollider::mesh); }

Rigidbody* Collider::AttachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::Awake() { physics::detail::Register(this); }
void Collider::OnDestroy() { physics::detail::Unregister(this); }

void MeshCollider::SetMesh(std::shared_ptr<Mesh> newMesh) {
    mesh = std::move(newMesh);
    // A null mesh drops the shape, which keeps the collider out of the world; a new shape is
    // picked up at the world's next refresh.
    shape_ = mesh ? physics::detail::MakeCollisionMesh(*mesh) : nullptr;
}

void MeshCollider::Awake() {
    // A mesh set through the field has no shape yet; one given to SetMesh earlier is not copied
    // twice.
    if (mesh && !shape_) SetMesh(mesh);
    Collider::Awake();
}

}  // namespace eng
