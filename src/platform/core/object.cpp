/*
 * Implements the object tree: transforms with cached world matrices, components with enable state
 * and methods called by name, and game objects that pass activity and messages to them. Changing a
 * transform marks its subtree dirty, and the next read recomputes it through its parents. Activity
 * is worked out from parent to child, and enabledCalled_ keeps OnEnable and OnDisable paired.
 * Messages and wired calls both end in Component::CallMethod. Where a callback may change a list,
 * the loops use a copy, handles or an index.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace eng {

// ---- Transform ---------------------------------------------------------------------------------

void Transform::MarkWorldDirty() {
    if (worldDirty_) return;  // a dirty node's whole subtree is already dirty
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Applied right to left: scale, then rotation, then translation. With a parent at (10,0,0)
    // scaled by 2 and unrotated, local (1,0,0) ends up at world (12,0,0).
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->LocalToWorld() * local;
        // Rotation is kept beside the matrix because the matrix axes also carry scale. Normalizing
        // keeps rounding errors from growing down a long chain.
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    // Clearing the flag first gets past the early return in MarkWorldDirty, so the children are
    // visited even if this node was already dirty.
    worldDirty_ = false;
    MarkWorldDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    worldDirty_ = false;
    MarkWorldDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    worldDirty_ = false;
    MarkWorldDirty();
}

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return world_;
}
Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }
Quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// A per-axis product that leaves rotation out, so it is only approximate below a rotated parent
// with uneven scale.
Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

// Goes through the inverse of the parent's matrix: under a parent at (10,0,0) scaled by 2, world
// (12,0,0) is stored as local (1,0,0). This needs a parent whose scale has no zero axis.
void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(const Quat& q) {
    // UpdateWorld computes world = parent * local, so local is the parent's inverse times the
    // world rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(glm::inverse(LocalToWorld()) * Vec4(p, 1)); }
// The 0 in w drops the translation, leaving rotation and scale.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0)); }

// A transform counts as a child of itself, which SetParent relies on to refuse making an object
// its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Linking a node below itself would form a cycle, and every walk up the parents, such as Root
    // or ObjectPath, would never end.
    if (parent && parent->IsChildOf(this)) {
        LogWarning("SetParent: \"" + parent->gameObject().Name() + "\" is inside \"" + owner_.Name() + "\"");
        return;
    }
    // The world pose has to be read while the old parent is still linked.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    Scene* scene = owner_.scene_;
    // A node is listed either among its parent's children or among the scene's roots, so it leaves
    // one list before it joins the other.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (scene) {
        scene->RemoveRoot(&owner_);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else if (scene) scene->AddRoot(&owner_);
    // The cached matrix still belongs to the old parent, so the whole subtree is recomputed on its
    // next read.
    worldDirty_ = false;
    MarkWorldDirty();
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of scale 4 gives local 0.5. On an axis where the parent's
        // scale is 0 the world scale is stored as it is, avoiding a division by zero.
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
        SetLocalScale(Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // The new parent may differ in activity from the old one, so this can call OnEnable or
    // OnDisable throughout the subtree.
    if (scene) owner_.RefreshActivity();
}

int Transform::SiblingIndex() const {
    if (!parent_) {
        // Roots take their index from the scene's root list; an object outside any scene reports
        // 0.
        if (Scene* s = owner_.scene_) {
            auto& r = s->Roots();
            return static_cast<int>(std::find(r.begin(), r.end(), &owner_) - r.begin());
        }
        return 0;
    }
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // The index counts positions after the node was taken out: moving A in [A, B, C] to 2 leaves
    // [B, C], and inserting at 2 gives [B, C, A]. Out-of-range values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // Each pass takes one name up to the next slash and looks among direct children only. The
    // first child with that name wins and later namesakes are not tried. An empty path returns
    // this transform.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_.Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// ---- Component ---------------------------------------------------------------------------------

const TypeInfo& Component::StaticType() { return BuildTypeInfo<Component, void>("Component"); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until the component has awoken, and while its object is inactive or outside a scene, only
    // the flag changes and no callback runs.
    if (!owner_ || !owner_->scene_ || !owner_->activeInHierarchy_ || !awoken_) return;
    if (enabled && !enabledCalled_) {
        // Set before the callback, so that an OnEnable which disables its own component still gets
        // the matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy_; }

bool Component::CallMethod(std::string_view method) {
    if (const MethodInfo* m = Type().FindMethod(method)) {
        m->invoke(static_cast<Object*>(this));
        return true;
    }
    LogWarning("no method \"" + std::string(method) + "\" on " + Type().name + " of \"" +
               (owner_ ? owner_->Name() : std::string("?")) + "\"");
    return false;
}

void Component::Invoke(std::string_view method, float seconds) {
    // Checked now so that a wrong name is reported where the call is made, not when it falls due.
    if (!HasMethod(method)) {
        LogWarning("Invoke: no method \"" + std::string(method) + "\" on " + Type().name);
        return;
    }
    Engine::Get().ScheduleCall(this, std::string(method), seconds);
}

void Component::CancelInvoke(std::string_view method) { Engine::Get().CancelCalls(this, method); }
bool Component::IsInvoking(std::string_view method) const { return Engine::Get().HasCall(this, method); }
// Release hands the routine's handle over to the engine, which then holds it for this component.
void Component::StartRoutine(Routine routine) { Engine::Get().AddRoutine(this, routine.Release()); }
void Component::StopAllRoutines() { Engine::Get().StopRoutines(this); }

// ---- GameObject --------------------------------------------------------------------------------

GameObject::~GameObject() = default;

void GameObject::AddComponentOwned(std::unique_ptr<Component> component) {
    component->owner_ = this;
    // Kept because the unique_ptr is empty after the move. The owner is set before the scene
    // learns of the component.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (scene_) scene_->RegisterComponent(raw);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // Null when the type has no factory or is not a component type, so callers must check the
    // result.
    if (!type.create || !type.IsA(Component::StaticType())) return nullptr;
    auto* c = static_cast<Component*>(static_cast<Object*>(type.create()));
    AddComponentOwned(std::unique_ptr<Component>(c));
    return c;
}

void GameObject::RemoveComponent(Component* component) {
    if (scene_) scene_->Destroy(component);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->Type().IsA(type) && !c->destroyPending_) return c.get();
    return nullptr;
}

bool GameObject::HasMethod(std::string_view method) const {
    for (const auto& c : components_)
        if (c->HasMethod(method)) return true;
    return false;
}

void GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // Snapshot: a method may add or remove components.
    std::vector<Handle<Component>> targets;
    for (const auto& c : components_)
        if (c->HasMethod(method)) targets.emplace_back(c.get());
    // Handles, not pointers: a component destroyed by an earlier target's method resolves to null
    // and is skipped.
    for (auto& h : targets)
        if (Component* c = h.Get()) {
            any = true;
            c->CallMethod(method);
        }
    if (!any) LogWarning("no component of \"" + name_ + "\" has a method \"" + std::string(method) + "\"");
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a scene only the object's own flag is stored and no callbacks run.
    if (scene_) RefreshActivity();
}

void GameObject::RefreshActivity() {
    const Transform* parent = transform_.Parent();
    // Reads the parent's stored result, so a parent has to be refreshed before its children; the
    // recursion below keeps that order.
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        // Stored before the callbacks so that they already see the new state.
        activeInHierarchy_ = now;
        // By index with the size read each time, because a callback may add components and
        // invalidate iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyPending_) continue;
            if (now) scene_->ActivateComponent(c);
            else if (c->enabledCalled_) {
                // Cleared before the call, so OnDisable cannot run a second time if the callback
                // disables the component itself.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // Children are visited even when this object did not change, and from a copy, since callbacks
    // may alter the child list.
    for (Transform* child : std::vector<Transform*>(transform_.Children())) child->gameObject().RefreshActivity();
}

// ---- Wired callback lists ----------------------------------------------------------------------

void WiredCallbacks::Raise() const {
    // Copied because a called method may edit this very list while it is being raised.
    const std::vector<WiredCall> snapshot = calls;
    for (const WiredCall& call : snapshot) {
        if (GameObject* o = call.target.Get()) o->SendMessage(call.method);
        else LogWarning("wired call \"" + call.method + "\" has no target");
    }
}

Json FieldCodec<WiredCallbacks>::Save(const WiredCallbacks& w) {
    Json a = Json::array();
    for (const WiredCall& c : w.calls)
        a.push_back(Json{{"object", FieldCodec<Handle<GameObject>>::Save(c.target)}, {"method", c.method}});
    return a;
}

void FieldCodec<WiredCallbacks>::Load(WiredCallbacks& w, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of {\"object\", \"method\"}");
    // Sized once, up front: the deferred lambdas below hold references to the elements, so the
    // list must not be resized before they have run.
    w.calls.assign(j.size(), WiredCall{});
    for (size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(ctx, static_cast<size_t>(i));
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("object") || !e.contains("method") || !e["method"].is_string())
            ctx.Fail("expected {\"object\": reference, \"method\": name}");
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "object" && it.key() != "method") ctx.Fail("unknown member \"" + it.key() + "\"");
        WiredCall& call = w.calls[i];
        call.method = e["method"].get<std::string>();
        const Json ref = e["object"];
        // The target is resolved in a deferred step, with the reference captured by value. The
        // lines after each Fail depend on it not returning.
        ctx.Defer([&call, ref](LoadContext& c) {
            GameObject* o = ResolveObjectReference(ref, c);
            if (!o) c.Fail("wired call \"" + call.method + "\" has no target object");
            if (!o->HasMethod(call.method))
                c.Fail("no component of \"" + o->Name() + "\" has a method \"" + call.method + "\"");
            call.target = o;
        });
    }
}

void FieldCodec<WiredCallbacks>::Remap(WiredCallbacks& w, const RemapContext& r) {
    for (WiredCall& c : w.calls) FieldCodec<Handle<GameObject>>::Remap(c.target, r);
}

// ---- references --------------------------------------------------------------------------------

namespace {
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc'd memory, so it is released with free. If demangling fails,
    // the raw name is used.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      &std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    if (text.starts_with("eng::")) text.erase(0, 5);
    return text;
}
}  // namespace

// Searches every registered component for the most exact description it can give: the field, else
// the component whose memory contains the handle, else only the type.
void ThrowEmptyReference(const void* handle, const std::type_info& target) {
    const std::string what = "a reference to a " + ReadableTypeName(target);
    auto ownerOf = [](const Component& c) {
        return (c.owner_ ? ObjectPath(c.owner_) : std::string("a detached component")) + "(" + c.Type().name + ")";
    };
    // The declared field that is the handle (lists keep theirs outside the component), else the
    // component whose memory holds it.
    const char* address = static_cast<const char*>(handle);
    const Component* holder = nullptr;
    for (const ObjectRegistry::Slot& slot : ObjectRegistry::Slots()) {
        // Free slots hold null, which the cast passes through as null.
        const auto* c = dynamic_cast<const Component*>(slot.object);
        if (!c) continue;
        if (auto field = c->Type().LocateField(static_cast<const Object*>(c), handle))
            throw EmptyReference(ownerOf(*c) + "." + *field + " is empty (" + what + ")");
        // The cast to void* yields the start of the complete object, which Type().size is measured
        // from. The loop goes on after a hit, because a later component may still name the field
        // exactly.
        const char* begin = static_cast<const char*>(dynamic_cast<const void*>(c));
        if (address >= begin && address < begin + c->Type().size) holder = c;
    }
    if (holder) throw EmptyReference(ownerOf(*holder) + ": " + what + " is empty");
    throw EmptyReference(what + " is empty (none was set, or its object is gone)");
}

std::string ObjectPath(const GameObject* object) {
    if (!object) return {};
    std::string path = object->Name();
    // Prepends one parent at a time: Gun inside Arm inside Player becomes "Player/Arm/Gun".
    for (const Transform* t = object->transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

GameObject* ResolveObjectReference(const Json& j, LoadContext& ctx) {
    // A JSON null is a deliberate empty reference and returns null quietly; a name that resolves
    // to nothing, or a context without a resolver, is a load failure.
    if (j.is_null()) return nullptr;
    const std::string ref = j.get<std::string>();
    const ObjectResolver* r = ctx.Resolver();
    GameObject* o = r ? r->ResolveObject(ref) : nullptr;
    if (!o) ctx.Fail("no object \"" + ref + "\"");
    return o;
}

}  // namespace eng
