// The physics world on Bullet. Every collider gets a Bullet object of its own, except the solid
// colliders of a dynamic body, which together form that body's compound shape. Bullet finds the
// touching pairs; which pairs count, the contact reactions and the raycast answers are ours.
#include "platform/physics/world.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

static_assert(sizeof(btScalar) == sizeof(float) && sizeof(eng::Vec3) == 3 * sizeof(float),
              "Bullet reads our vertex arrays in place");

namespace eng::physics {

struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // complete triangles only
    std::vector<Vec2> uv;      // one per vertex, or empty
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> tree;  // null when there is no triangle
};

}  // namespace eng::physics

namespace eng {

using physics::CollisionMesh;

namespace {

constexpr float kMaxSubstep = 1.0f / 60.0f;
constexpr float kTouchDistance = 1e-3f;  // contact points closer than this touch
constexpr float kUnlimitedReach = 1000.0f;  // "no length limit" for rays, far beyond any scene
constexpr float kMeshMargin = 0.001f;
constexpr float kBoxMargin = 0.04f;

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

btTransform Bt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), Bt(p.position));
}
Pose ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return {t.TransformPoint(c.center), t.Rotation()};
}
Pose BodyPose(const Rigidbody& rb) { return {rb.transform().Position(), rb.transform().Rotation()}; }
// `child` in the frame of `parent`.
Pose Relative(const Pose& parent, const Pose& child) {
    const Quat inv = glm::inverse(parent.rotation);
    return {inv * (child.position - parent.position), inv * child.rotation};
}

enum class ShapeKind { None, Box, Sphere, Mesh, Hull };  // a hull: a mesh on a dynamic body

// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    Vec3 dims{0};   // box: full size, sphere: radius in x (both scaled)
    Vec3 scale{1};  // mesh and hull: the object's scale
    const CollisionMesh* mesh = nullptr;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderEntry;
struct BodyEntry;

// The user pointer of every Bullet object: one collider, or the compound of a dynamic body.
struct ObjectInfo {
    ColliderEntry* collider = nullptr;
    BodyEntry* body = nullptr;
};

struct ColliderEntry {
    Handle<Collider> handle;
    const Collider* raw = nullptr;  // identity for unregistering
    uint64_t order = 0;
    ShapeKind kind = ShapeKind::None;  // of the component: box, sphere or mesh
    // The placement made at the last refresh.
    bool placed = false;
    bool inCompound = false;  // a solid collider of a dynamic body
    bool trigger = false;
    bool dynamic = false;  // belongs to a dynamic body
    Handle<Rigidbody> bodyHandle;
    BodyEntry* body = nullptr;
    int childIndex = -1;
    ShapeKey key;
    std::shared_ptr<const CollisionMesh> mesh;  // keeps the shape's triangles alive
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when not in a compound
    Pose pose;  // given to Bullet: world pose, or the pose relative to the body in a compound
    ObjectInfo info;
};

struct BodyEntry {
    Handle<Rigidbody> handle;
    const Rigidbody* raw = nullptr;
    bool dynamic = false;
    bool dirty = true;  // the compound or the body must be built again
    std::vector<ColliderEntry*> solids;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;  // while dynamic
    Pose written;                      // the pose last written to the transform
    Vec3 velocityBefore{0};            // at the start of the last step, for impact speeds
    float builtMass = 0;
    ObjectInfo info;
};

// The usual body: one collider on its own object, centred. Bullet gets that collider's shape as it
// is, which costs less than a compound.
bool UsesColliderDirectly(const BodyEntry& b, const Rigidbody& rb) {
    if (b.solids.size() != 1) return false;
    const Collider& c = *b.solids[0]->handle.Get();
    return &c.gameObject() == &rb.gameObject() && c.center == Vec3(0);
}

// A body without colliders turns like a ball of half a metre.
btVector3 Inertia(const btCollisionShape& shape, float mass) {
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (shape.getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

const ObjectInfo& InfoOf(const btCollisionObject* o) { return *static_cast<const ObjectInfo*>(o->getUserPointer()); }

ColliderEntry* EntryOf(const ObjectInfo& info, int childIndex) {
    if (info.collider) return info.collider;
    const auto& solids = info.body->solids;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[static_cast<size_t>(childIndex)];
    return solids.size() == 1 ? solids[0] : nullptr;
}

// Which pairs Bullet should look at: a trigger pair needs a body on one side, a solid pair a
// dynamic body; the colliders of one body never meet.
struct PairFilter : btOverlapFilterCallback {
    struct Side {
        bool trigger;
        const BodyEntry* body;
        bool dynamic;
    };
    static Side SideOf(const btBroadphaseProxy* p) {
        const ObjectInfo& info = InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        if (info.body) return {false, info.body, true};
        return {info.collider->trigger, info.collider->body, info.collider->dynamic};
    }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const Side sa = SideOf(a), sb = SideOf(b);
        if (sa.body && sa.body == sb.body) return false;
        if (sa.trigger || sb.trigger) return sa.body || sb.body;
        return sa.dynamic || sb.dynamic;
    }
};

// Collider::AttachedRigidbody without a dynamic_cast per component: it runs for every collider
// before every step and ray.
Rigidbody* OwnerBody(const Collider& c) {
    const TypeInfo& rigidbody = Rigidbody::StaticType();
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        for (const auto& component : t->gameObject().Components())
            if (!component->IsDestroyPending() && component->Type().IsA(rigidbody))
                return static_cast<Rigidbody*>(component.get());
    return nullptr;
}

// The velocity a collider came in with: its dynamic body's before the step, zero otherwise.
Vec3 VelocityBefore(const ColliderEntry& e) { return e.body && e.dynamic ? e.body->velocityBefore : Vec3(0); }

// Calls `fn` on every component of the collider's object, and of its body's object when that is
// another one. Like per-frame calls, contact calls skip components that are disabled, on an inactive
// object, or going away.
template <class Fn>
void Tell(Collider& self, Fn&& fn) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = OwnerBody(self); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        std::vector<Handle<Component>> snapshot;
        for (const auto& c : target->Components()) snapshot.emplace_back(c.get());
        for (const Handle<Component>& h : snapshot) {
            Component* c = h.Get();
            if (c && !c->IsDestroyPending() && c->IsActiveAndEnabled()) fn(*c);
        }
    }
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    switch (key.kind) {
    case ShapeKind::Box: {
        const Vec3 half = key.dims * 0.5f;
        auto box = std::make_unique<btBoxShape>(Bt(half));
        box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(key.dims.x);
    case ShapeKind::Mesh: return std::make_unique<btScaledBvhTriangleMeshShape>(key.mesh->tree.get(), Bt(key.scale));
    case ShapeKind::None: break;
    case ShapeKind::Hull: {
        const auto& v = key.mesh->vertices;
        auto hull = std::make_unique<btConvexHullShape>(&v[0].x, static_cast<int>(v.size()), static_cast<int>(sizeof(Vec3)));
        hull->setLocalScaling(Bt(key.scale));
        return hull;
    }
    }
    return nullptr;
}

ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    return dynamic_cast<const MeshCollider*>(&c) ? ShapeKind::Mesh : ShapeKind::None;
}

// False when the collider has no usable shape (no mesh, a flat scale on a mesh).
bool MakeKey(const Collider& c, ShapeKind kind, bool inCompound, ShapeKey& key) {
    const Vec3 scale = c.transform().LossyScale();
    const Vec3 size = glm::abs(scale);
    switch (kind) {
    case ShapeKind::Box:
        key = {ShapeKind::Box, glm::abs(static_cast<const BoxCollider&>(c).size) * size, Vec3(1), nullptr};
        return true;
    case ShapeKind::Sphere: {
        const float radius = std::abs(static_cast<const SphereCollider&>(c).radius);
        key = {ShapeKind::Sphere, Vec3(radius * std::max({size.x, size.y, size.z}), 0, 0), Vec3(1), nullptr};
        return true;
    }
    case ShapeKind::Mesh: {
        const CollisionMesh* mesh = static_cast<const MeshCollider&>(c).Shape().get();
        if (!mesh || !mesh->tree || std::min({size.x, size.y, size.z}) < 1e-6f) return false;
        key = {inCompound ? ShapeKind::Hull : ShapeKind::Mesh, Vec3(0), scale, mesh};
        return true;
    }
    default: return false;
    }
}

}  // namespace

class PhysicsWorld final : public FrameSystem {
public:
    static PhysicsWorld& Get() {
        static PhysicsWorld* world = [] {
            auto* w = new PhysicsWorld();  // lives for the whole program, like the engine
            Engine::Get().AddSystem(FramePhase::Physics, w);
            return w;
        }();
        return *world;
    }

    PhysicsWorld() { CreateWorld(); }

    void Step(float deltaTime) override;
    void OnSceneUnload() override { Reset(); }
    void OnDestroying(const std::vector<GameObject*>& objects) override;

    void Add(Collider* c) {
        if (FindCollider(c) != colliders_.end()) return;
        auto e = std::make_unique<ColliderEntry>();
        e->handle = c;
        e->raw = c;
        e->order = nextOrder_++;
        e->kind = KindOf(*c);
        colliders_.push_back(std::move(e));
    }
    void Remove(Collider* c);
    void Add(Rigidbody* rb) {
        if (bodyOf_.count(rb)) return;
        auto e = std::make_unique<BodyEntry>();
        e->handle = rb;
        e->raw = rb;
        e->info.body = e.get();
        bodyOf_[rb] = e.get();
        bodies_.push_back(std::move(e));
    }
    void Remove(Rigidbody* rb);

    bool Raycast(const Vec3& origin, const Vec3& direction, physics::RaycastHit& hit, float maxDistance, uint32_t mask);

private:
    struct Touch {
        ColliderEntry* a;  // the one registered first
        ColliderEntry* b;
        Vec3 point;
        Vec3 normal;  // from b towards a
    };
    struct Contact {
        Handle<Collider> a, b;
        uint64_t orderA, orderB;
        bool trigger;
    };
    enum class EventKind { Enter, Stay, Exit, Collide };
    struct Event {
        EventKind kind;
        Handle<Collider> a, b;
        Vec3 point{0}, normal{0};  // normal from b towards a
        Vec3 relativeVelocity{0};  // b's velocity minus a's
    };
    class RayCallback;

    void CreateWorld();
    void Reset();
    void Refresh();
    void Place(ColliderEntry& e, const Collider& c, BodyEntry* body, bool dynamic, bool inCompound, const ShapeKey& key);
    void Unplace(ColliderEntry& e);
    void Rebuild(BodyEntry& b);
    void SyncPoses();
    void PushMotion(float substep);
    void WriteBack();
    std::vector<Touch> FindTouches() const;
    void DeliverContacts();
    static void Deliver(const Event& e);
    std::vector<std::unique_ptr<ColliderEntry>>::iterator FindCollider(const Collider* c) {
        return std::find_if(colliders_.begin(), colliders_.end(), [c](const auto& e) { return e->raw == c; });
    }

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf_;
    std::vector<Contact> contacts_;  // sorted by (orderA, orderB)
    uint64_t nextOrder_ = 1;
};

// ---- building the world ------------------------------------------------------------------------

void PhysicsWorld::CreateWorld() {
    // Bullet's default pools hold 4096 contact manifolds and pair algorithms, 3.6 MiB touched up front;
    // a scene here has a few dozen bodies, and a pool that runs out falls back to the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(Bt(physics::kGravity));
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

// A fresh Bullet world for every scene, so that each run starts from the same state.
void PhysicsWorld::Reset() {
    contacts_.clear();
    for (auto& b : bodies_)
        if (b->body) world_->removeRigidBody(b->body.get());
    for (auto& c : colliders_)
        if (c->object) world_->removeCollisionObject(c->object.get());
    world_.reset();
    bodies_.clear();
    bodyOf_.clear();
    colliders_.clear();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    CreateWorld();
}

void PhysicsWorld::Place(ColliderEntry& e, const Collider& c, BodyEntry* body, bool dynamic, bool inCompound,
                         const ShapeKey& key) {
    if (!e.shape || !(e.key == key)) {
        e.shape = MakeShape(key);
        e.key = key;
        auto* mc = dynamic_cast<const MeshCollider*>(&c);
        e.mesh = mc ? mc->Shape() : nullptr;
    }
    e.placed = true;
    e.trigger = c.isTrigger;
    e.dynamic = dynamic;
    e.inCompound = inCompound;
    e.body = body;
    e.bodyHandle = body ? body->handle : Handle<Rigidbody>();
    e.info = {&e, nullptr};
    if (inCompound) {
        body->solids.push_back(&e);
        body->dirty = true;
        return;
    }
    e.pose = ColliderPose(c);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setWorldTransform(Bt(e.pose));
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    e.object->setUserPointer(&e.info);
    world_->addCollisionObject(e.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Unplace(ColliderEntry& e) {
    if (!e.placed) return;
    if (e.object) {
        world_->removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.inCompound && e.body) {
        // Leave no pointer to the shape behind; the body is built again before the next use.
        if (e.body->compound) e.body->compound->removeChildShape(e.shape.get());
        else if (e.body->body) {  // the body uses this very shape
            world_->removeRigidBody(e.body->body.get());
            e.body->body.reset();
        }
        std::erase(e.body->solids, &e);
        e.body->dirty = true;
    }
    e.placed = false;
    e.inCompound = false;
    e.body = nullptr;
    e.bodyHandle = nullptr;
}

void PhysicsWorld::Rebuild(BodyEntry& b) {
    b.dirty = false;
    if (b.body) {
        world_->removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.compound.reset();
    Rigidbody* rb = b.handle.Get();
    if (!b.dynamic || !rb) return;

    const Pose pose = BodyPose(*rb);
    btCollisionShape* shape = &b.empty;
    if (UsesColliderDirectly(b, *rb)) {
        ColliderEntry& e = *b.solids[0];
        e.childIndex = 0;
        e.pose = Pose{};
        shape = e.shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderEntry& e = *b.solids[i];
            e.childIndex = static_cast<int>(i);
            e.pose = Relative(pose, ColliderPose(*e.handle.Get()));
            b.compound->addChildShape(Bt(e.pose), e.shape.get());
        }
        shape = b.compound.get();
    }
    const float mass = std::max(rb->mass, 1e-6f);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, Inertia(*shape, mass));
    info.m_startWorldTransform = Bt(pose);
    info.m_friction = 0.6f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.body->setUserPointer(&b.info);
    b.body->setLinearVelocity(Bt(rb->velocity));
    b.body->setAngularVelocity(Bt(rb->angularVelocity));
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.written = pose;
    b.builtMass = rb->mass;
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = FindCollider(c);
    if (it == colliders_.end()) return;
    // The contacts under way end now, while both colliders still exist.
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& k) {
        if (!(k.a == c) && !(k.b == c)) return false;
        ended.push_back(k);
        return true;
    });
    for (const Contact& k : ended)
        if (k.trigger) Deliver({EventKind::Exit, k.a, k.b});
    it = FindCollider(c);  // a reaction may have registered colliders
    Unplace(**it);
    colliders_.erase(it);
    for (auto& b : bodies_)
        if (b->dirty) Rebuild(*b);
}

// The contacts of objects that go end before their goodbye calls, so that every listener of the
// object hears its trigger ends whatever its place among the components.
void PhysicsWorld::OnDestroying(const std::vector<GameObject*>& objects) {
    if (contacts_.empty()) return;
    const std::unordered_set<const GameObject*> going(objects.begin(), objects.end());
    const auto goes = [&](const Handle<Collider>& h) {
        const Collider* c = h.Get();
        return c && going.count(&c->gameObject()) > 0;
    };
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& k) {
        if (!goes(k.a) && !goes(k.b)) return false;
        ended.push_back(k);
        return true;
    });
    for (const Contact& k : ended)
        if (k.trigger) Deliver({EventKind::Exit, k.a, k.b});
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    auto found = bodyOf_.find(rb);
    if (found == bodyOf_.end()) return;
    BodyEntry* b = found->second;
    // Its colliders are placed again, without it, at the next refresh.
    for (auto& e : colliders_) {
        if (e->body != b) continue;
        if (e->object) {
            world_->removeCollisionObject(e->object.get());
            e->object.reset();
        }
        e->placed = false;
        e->inCompound = false;
        e->body = nullptr;
        e->bodyHandle = nullptr;
    }
    if (b->body) world_->removeRigidBody(b->body.get());
    bodyOf_.erase(found);
    std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
}

// ---- each frame --------------------------------------------------------------------------------

// Brings the world in line with the scene: who takes part, in which body, with which shape, where.
void PhysicsWorld::Refresh() {
    for (auto& b : bodies_) {
        const Rigidbody* rb = b->handle.Get();
        const bool dynamic = rb && !rb->isKinematic && !rb->IsDestroyPending() && rb->gameObject().ActiveInHierarchy();
        if (dynamic != b->dynamic) {
            b->dynamic = dynamic;
            b->dirty = true;
        }
    }
    for (auto& entry : colliders_) {
        ColliderEntry& e = *entry;
        const Collider* c = e.handle.Get();
        bool want = c && c->IsActiveAndEnabled() && !c->IsDestroyPending();
        Rigidbody* rb = want ? OwnerBody(*c) : nullptr;
        auto found = rb ? bodyOf_.find(rb) : bodyOf_.end();
        BodyEntry* body = found != bodyOf_.end() ? found->second : nullptr;
        const bool dynamic = body && body->dynamic;
        const bool inCompound = dynamic && !c->isTrigger;
        ShapeKey key;
        if (want) want = MakeKey(*c, e.kind, inCompound, key);
        if (e.placed == want &&
            (!want || (e.body == body && e.bodyHandle == Handle<Rigidbody>(rb) && e.dynamic == dynamic &&
                       e.inCompound == inCompound && e.trigger == c->isTrigger && e.key == key)))
            continue;
        Unplace(e);
        if (want) Place(e, *c, body, dynamic, inCompound, key);
    }
    for (auto& b : bodies_)
        if (b->dirty) Rebuild(*b);
    SyncPoses();
}

void PhysicsWorld::SyncPoses() {
    for (auto& b : bodies_) {
        if (!b->body) continue;
        Rigidbody& rb = *b->handle.Get();
        const Pose pose = BodyPose(rb);
        bool moved = false;
        if (!(pose == b->written)) {  // moved by its transform: carry it there
            b->body->setWorldTransform(Bt(pose));
            b->body->setInterpolationWorldTransform(Bt(pose));
            b->written = pose;
            moved = true;
        }
        if (rb.mass != b->builtMass) {
            const float mass = std::max(rb.mass, 1e-6f);
            b->body->setMassProps(mass, Inertia(*b->body->getCollisionShape(), mass));
            b->body->updateInertiaTensor();
            b->builtMass = rb.mass;
        }
        if (!b->compound) {
            if (!b->solids.empty() && !UsesColliderDirectly(*b, rb)) Rebuild(*b);  // its centre moved
            else if (moved) world_->updateSingleAabb(b->body.get());
            continue;
        }
        bool partsMoved = false;
        for (ColliderEntry* e : b->solids) {
            const Pose local = Relative(pose, ColliderPose(*e->handle.Get()));
            if (local == e->pose) continue;
            e->pose = local;
            b->compound->updateChildTransform(e->childIndex, Bt(local), false);
            partsMoved = true;
        }
        if (partsMoved) b->compound->recalculateLocalAabb();
        if (moved || partsMoved) world_->updateSingleAabb(b->body.get());
    }
    // The broadphase bounds follow at once: rays between steps go by them.
    for (auto& e : colliders_) {
        if (!e->object) continue;
        const Pose pose = ColliderPose(*e->handle.Get());
        if (pose == e->pose) continue;
        e->pose = pose;
        e->object->setWorldTransform(Bt(pose));
        world_->updateSingleAabb(e->object.get());
    }
}

// Velocities, gravity, drag and impulses into Bullet, before the frame's substeps.
void PhysicsWorld::PushMotion(float substep) {
    for (auto& b : bodies_) {
        if (!b->body) continue;
        Rigidbody& rb = *b->handle.Get();
        btRigidBody& body = *b->body;
        b->velocityBefore = rb.velocity;
        body.setGravity(rb.useGravity ? Bt(physics::kGravity) : btVector3(0, 0, 0));
        // Drag shrinks velocity by 1 / (1 + drag * dt); Bullet damps by (1 - d)^dt.
        const auto damping = [substep](float drag) {
            return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f + drag * substep, -1.0f / substep);
        };
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        body.setLinearVelocity(Bt(rb.velocity));
        body.setAngularVelocity(Bt(rb.angularVelocity));
        body.applyCentralImpulse(Bt(rb.pendingImpulse_));
        body.applyTorqueImpulse(Bt(rb.pendingAngularImpulse_));
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        Rigidbody* rb = b->handle.Get();
        if (!rb) continue;
        rb->pendingForce_ = rb->pendingTorque_ = rb->pendingImpulse_ = rb->pendingAngularImpulse_ = Vec3(0);
        if (!b->body) continue;
        const btTransform& t = b->body->getWorldTransform();
        rb->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        b->written = BodyPose(*rb);
        rb->velocity = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity = FromBt(b->body->getAngularVelocity());
    }
}

void PhysicsWorld::Step(float deltaTime) {
    Refresh();
    if (!(deltaTime > 0)) return;  // time stands still: nothing moves, no contact changes
    const int substeps = std::max(1, static_cast<int>(std::ceil(deltaTime / kMaxSubstep - 1e-3f)));
    const float h = deltaTime / static_cast<float>(substeps);
    PushMotion(h);
    for (int i = 0; i < substeps; ++i) {
        for (auto& b : bodies_) {
            if (!b->body) continue;
            const Rigidbody& rb = *b->handle.Get();
            b->body->applyCentralForce(Bt(rb.pendingForce_));
            b->body->applyTorque(Bt(rb.pendingTorque_));
        }
        world_->stepSimulation(h, 0, h);
    }
    WriteBack();
    DeliverContacts();
}

// ---- contacts ----------------------------------------------------------------------------------

std::vector<PhysicsWorld::Touch> PhysicsWorld::FindTouches() const {
    std::vector<Touch> touches;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const ObjectInfo& info0 = InfoOf(m->getBody0());
        const ObjectInfo& info1 = InfoOf(m->getBody1());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            ColliderEntry* a = EntryOf(info0, p.m_index0);
            ColliderEntry* b = EntryOf(info1, p.m_index1);
            if (!a || !b || a == b) continue;
            Vec3 normal = FromBt(p.m_normalWorldOnB);
            if (a->order > b->order) {
                std::swap(a, b);
                normal = -normal;
            }
            touches.push_back({a, b, (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f, normal});
        }
    }
    const auto less = [](const Touch& x, const Touch& y) {
        return x.a->order != y.a->order ? x.a->order < y.a->order : x.b->order < y.b->order;
    };
    std::stable_sort(touches.begin(), touches.end(), less);
    touches.erase(std::unique(touches.begin(), touches.end(),
                              [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                  touches.end());
    return touches;
}

void PhysicsWorld::DeliverContacts() {
    const std::vector<Touch> touches = FindTouches();
    std::vector<Contact> now;
    std::vector<Event> events;
    now.reserve(touches.size());
    size_t old = 0;
    const auto before = [](uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; };
    auto endOld = [&](const Contact& k) {
        if (k.trigger) events.push_back({EventKind::Exit, k.a, k.b});
    };
    for (const Touch& t : touches) {
        while (old < contacts_.size() && before(contacts_[old].orderA, contacts_[old].orderB, t.a->order, t.b->order))
            endOld(contacts_[old++]);
        const bool trigger = t.a->trigger || t.b->trigger;
        bool existed = false;
        if (old < contacts_.size() && contacts_[old].orderA == t.a->order && contacts_[old].orderB == t.b->order) {
            // A pair that turned from trigger to solid (or back) ends and begins anew.
            existed = contacts_[old].trigger == trigger;
            if (!existed) endOld(contacts_[old]);
            ++old;
        }
        now.push_back({t.a->handle, t.b->handle, t.a->order, t.b->order, trigger});
        if (trigger) events.push_back({existed ? EventKind::Stay : EventKind::Enter, t.a->handle, t.b->handle});
        else if (!existed)
            events.push_back({EventKind::Collide, t.a->handle, t.b->handle, t.point, t.normal,
                              VelocityBefore(*t.b) - VelocityBefore(*t.a)});
    }
    while (old < contacts_.size()) endOld(contacts_[old++]);
    contacts_ = std::move(now);
    for (const Event& e : events) Deliver(e);
}

void PhysicsWorld::Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    const auto tellBoth = [&](auto&& fn) {
        Tell(*a, [&](Component& c) { fn(c, *b); });
        if (e.a.Get() && e.b.Get()) Tell(*b, [&](Component& c) { fn(c, *a); });
    };
    switch (e.kind) {
    case EventKind::Enter: tellBoth([](Component& c, Collider& other) { c.OnTriggerEnter(other); }); break;
    case EventKind::Stay: tellBoth([](Component& c, Collider& other) { c.OnTriggerStay(other); }); break;
    case EventKind::Exit: tellBoth([](Component& c, Collider& other) { c.OnTriggerExit(other); }); break;
    case EventKind::Collide: {
        const auto collision = [&](Collider& other, float sign) {
            Collision k;
            k.collider = &other;
            k.gameObject = &other.gameObject();
            k.rigidbody = OwnerBody(other);
            k.point = e.point;
            k.normal = sign * e.normal;
            k.relativeVelocity = sign * e.relativeVelocity;
            return k;
        };
        const Collision seenByA = collision(*b, 1);
        const Collision seenByB = collision(*a, -1);
        Tell(*a, [&](Component& c) { c.OnCollisionEnter(seenByA); });
        if (e.a.Get() && e.b.Get()) Tell(*b, [&](Component& c) { c.OnCollisionEnter(seenByB); });
        break;
    }
    }
}

// ---- raycasts ----------------------------------------------------------------------------------

namespace {

// Exact ray tests on our own shapes: Bullet finds the candidates, these give the answer (and
// refuse a ray that starts inside).
bool RayBox(const Pose& pose, const Vec3& size, const Vec3& origin, const Vec3& dir, float& t, Vec3& normal) {
    const Quat inv = glm::inverse(pose.rotation);
    const Vec3 o = inv * (origin - pose.position), d = inv * dir, half = size * 0.5f;
    if (glm::all(glm::lessThanEqual(glm::abs(o), half))) return false;
    float enter = -INFINITY, leave = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0) return false;
    Vec3 n(0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    t = enter;
    normal = pose.rotation * n;
    return true;
}

bool RaySphere(const Vec3& center, float radius, const Vec3& origin, const Vec3& dir, float& t, Vec3& normal) {
    const Vec3 oc = origin - center;
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0) return false;
    const float b = glm::dot(oc, dir);
    const float disc = b * b - c;
    if (b > 0 || disc < 0) return false;
    t = -b - std::sqrt(disc);
    normal = glm::normalize(origin + dir * t - center);
    return true;
}

// Front faces only: clockwise seen from the front, (b - a) x (c - a) points out. A mirroring
// transform (negative determinant) turns that cross product inwards, so it is turned back.
bool RayTriangle(const Collider& c, const CollisionMesh& mesh, int triangle, const Vec3& origin, const Vec3& dir,
                 float& t, Vec3& normal, Vec2& uv) {
    if (triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= mesh.indices.size()) return false;
    const int* idx = &mesh.indices[static_cast<size_t>(triangle) * 3];
    const Transform& tr = c.transform();
    const Mat4& toWorld = tr.LocalToWorld();
    Vec3 p[3];
    for (int i = 0; i < 3; ++i) p[i] = Vec3(toWorld * Vec4(c.center + mesh.vertices[static_cast<size_t>(idx[i])], 1));
    const Vec3 e1 = p[1] - p[0], e2 = p[2] - p[0];
    Vec3 n = glm::cross(e1, e2);
    if (glm::determinant(glm::mat3(toWorld)) < 0) n = -n;
    if (glm::dot(n, dir) >= 0) return false;
    const Vec3 pv = glm::cross(dir, e2);
    const float det = glm::dot(e1, pv);
    if (std::abs(det) < 1e-20f) return false;
    const Vec3 tv = origin - p[0];
    const float u = glm::dot(tv, pv) / det;
    const Vec3 qv = glm::cross(tv, e1);
    const float v = glm::dot(dir, qv) / det;
    const float eps = 1e-5f;
    if (u < -eps || v < -eps || u + v > 1 + eps) return false;
    t = glm::dot(e2, qv) / det;
    if (t < 0) return false;
    normal = glm::normalize(n);
    if (!mesh.uv.empty()) {
        const Vec2& a = mesh.uv[static_cast<size_t>(idx[0])];
        const Vec2& b = mesh.uv[static_cast<size_t>(idx[1])];
        const Vec2& d = mesh.uv[static_cast<size_t>(idx[2])];
        uv = a * (1 - u - v) + b * u + d * v;
    }
    return true;
}

// The nearest front face of a mesh collider along the ray, whatever shape the collider has in the
// world (a dynamic body's hull only finds the candidates): its search tree gives the triangles
// near the ray in the mesh's own space, the exact test above answers.
bool RayMesh(const Collider& c, const CollisionMesh& mesh, const Vec3& origin, const Vec3& dir, float reach,
             float& t, Vec3& normal, Vec2& uv) {
    if (!mesh.tree) return false;
    struct Candidates final : btTriangleCallback {
        std::vector<int> triangles;
        void processTriangle(btVector3*, int, int triangleIndex) override { triangles.push_back(triangleIndex); }
    } candidates;
    const Mat4 toLocal = glm::inverse(c.transform().LocalToWorld());
    const auto local = [&](const Vec3& p) { return Vec3(toLocal * Vec4(p, 1)) - c.center; };
    mesh.tree->performRaycast(&candidates, Bt(local(origin)), Bt(local(origin + dir * reach)));
    bool hit = false;
    for (int triangle : candidates.triangles) {
        float tt = 0;
        Vec3 n(0);
        Vec2 w(0);
        if (!RayTriangle(c, mesh, triangle, origin, dir, tt, n, w) || (hit && tt >= t)) continue;
        hit = true;
        t = tt;
        normal = n;
        uv = w;
    }
    return hit;
}

}  // namespace

class PhysicsWorld::RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const Vec3& origin, const Vec3& dir, float reach, uint32_t mask)
        : origin_(origin), dir_(dir), reach_(reach), mask_(mask) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo& info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!info.collider) return true;  // a body's compound: its parts are checked one by one
        const Collider* c = info.collider->handle.Get();
        return c && physics::InMask(c->gameObject().Layer(), mask_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectInfo& info = InfoOf(r.m_collisionObject);
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = EntryOf(info, info.collider ? -1 : part);
        const Collider* c = e ? e->handle.Get() : nullptr;
        if (!c || !physics::InMask(c->gameObject().Layer(), mask_)) return m_closestHitFraction;
        float t = 0;
        Vec3 normal(0);
        Vec2 uv(0);
        bool hit = false;
        switch (e->key.kind) {
        case ShapeKind::Box: hit = RayBox(ColliderPose(*c), e->key.dims, origin_, dir_, t, normal); break;
        case ShapeKind::Sphere: hit = RaySphere(ColliderPose(*c).position, e->key.dims.x, origin_, dir_, t, normal); break;
        case ShapeKind::Mesh: hit = RayTriangle(*c, *e->key.mesh, part, origin_, dir_, t, normal, uv); break;
        case ShapeKind::None: break;
        case ShapeKind::Hull: hit = RayMesh(*c, *e->key.mesh, origin_, dir_, reach_, t, normal, uv); break;
        }
        const float fraction = t / reach_;
        if (!hit || t > reach_ || fraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = r.m_collisionObject;
        best_ = e;
        distance_ = t;
        normal_ = normal;
        uv_ = uv;
        return fraction;
    }

    ColliderEntry* best_ = nullptr;
    float distance_ = 0;
    Vec3 normal_{0};
    Vec2 uv_{0};

private:
    Vec3 origin_, dir_;
    float reach_;
    uint32_t mask_;
};

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, physics::RaycastHit& hit, float maxDistance,
                           uint32_t mask) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    Refresh();  // rays see the scene as it is now, not as the last step left it
    const Vec3 dir = direction / length;
    const float reach = std::min(maxDistance, kUnlimitedReach);
    RayCallback cb(origin, dir, reach, mask);
    world_->rayTest(Bt(origin), Bt(origin + dir * reach), cb);
    if (!cb.best_) return false;
    Collider* c = cb.best_->handle.Get();
    hit.distance = cb.distance_;
    hit.point = origin + dir * cb.distance_;
    hit.normal = cb.normal_;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    hit.rigidbody = OwnerBody(*c);
    hit.textureCoord = cb.uv_;
    return true;
}

// ---- the components' side and the queries ------------------------------------------------------

namespace physics::detail {

void Register(Collider* collider) { PhysicsWorld::Get().Add(collider); }
void Unregister(Collider* collider) { PhysicsWorld::Get().Remove(collider); }
void Register(Rigidbody* body) { PhysicsWorld::Get().Add(body); }
void Unregister(Rigidbody* body) { PhysicsWorld::Get().Remove(body); }

std::shared_ptr<const CollisionMesh> MakeCollisionMesh(const Mesh& source) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = source.vertices;
    if (source.uv.size() == source.vertices.size()) mesh->uv = source.uv;
    const size_t count = source.vertices.size();
    for (size_t i = 0; i + 2 < source.triangles.size(); i += 3) {
        const uint32_t* t = &source.triangles[i];
        if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
        for (int k = 0; k < 3; ++k) mesh->indices.push_back(static_cast<int>(t[k]));
    }
    if (!mesh->indices.empty()) {
        mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(count), &mesh->vertices[0].x, static_cast<int>(sizeof(Vec3)));
        mesh->tree = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
        mesh->tree->setMargin(kMeshMargin);
    }
    return mesh;
}

}  // namespace physics::detail

namespace physics {

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool RaycastFromScreen(const Camera& camera, const Vec2& pixel, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(camera.ScreenPointToRay(pixel), hit, maxDistance, layerMask);
}

}  // namespace physics
}  // namespace eng
