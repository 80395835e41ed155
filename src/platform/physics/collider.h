#pragma once
// Colliders: the shapes that touch, trigger and stop rays. A collider belongs to the rigid body on
// its own object or on its nearest ancestor; without one it is a fixed part of the world that follows
// its transform. Disabling the component or deactivating its object takes it out of the world; a
// trigger contact under way then ends at the next step (at once when the collider is destroyed).
#include <memory>

#include "platform/core/object.h"

namespace eng {

class Mesh;
class Rigidbody;

namespace physics {
struct CollisionMesh;  // the world's copy of a mesh, with its search tree
}

// A solid contact that began, as seen from one of the two objects.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Vec3 point{0};
    Vec3 normal{0};            // unit, from the other collider towards this one
    Vec3 relativeVelocity{0};  // the other body's velocity minus this one's
};

class Collider : public Component {
    ENG_TYPE(Collider, Component)
public:
    bool isTrigger = false;
    Vec3 center{0};  // in the object's own space (scaled with it)

    // The rigid body this collider belongs to: on its own object or its nearest ancestor.
    Rigidbody* AttachedRigidbody() const;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Collider>& t);
};

class BoxCollider : public Collider {
    ENG_TYPE(BoxCollider, Collider)
public:
    Vec3 size{1, 1, 1};
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
    ENG_TYPE(SphereCollider, Collider)
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

// A triangle mesh, hit by rays on its front faces only. The shape is a copy of the mesh taken when
// it is assigned; later edits of the mesh do not move it until it is assigned again. On a dynamic
// body it collides as the convex hull of its vertices.
class MeshCollider : public Collider {
    ENG_TYPE(MeshCollider, Collider)
public:
    std::shared_ptr<Mesh> mesh;  // authored; copied when the collider wakes

    void SetMesh(std::shared_ptr<Mesh> newMesh);
    const std::shared_ptr<const physics::CollisionMesh>& Shape() const { return shape_; }

    void Awake() override;
    static void Reflect(TypeBuilder<MeshCollider>& t);

private:
    std::shared_ptr<const physics::CollisionMesh> shape_;
};

}  // namespace eng
