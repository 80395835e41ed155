#pragma once
// Scene objects, their transforms and their components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace eng {

class Component;
class GameObject;
class Scene;
class Collider;
struct Collision;

// Position, rotation and scale relative to the parent, and the tree of children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    Vec3 Forward() const { return Rotation() * kForward; }
    // Turns the object so that its forward axis is v, with world up.
    void SetForward(const Vec3& v) { SetRotation(LookRotation(v, kUp)); }
    void LookAt(const Vec3& worldPoint, const Vec3& up = kUp) { SetRotation(LookRotation(worldPoint - Position(), up)); }

    // Moves by v taken in the object's own axes.
    void Translate(const Vec3& v) { SetPosition(Position() + Rotation() * v); }
    void TranslateWorld(const Vec3& v) { SetPosition(Position() + v); }
    void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * QuatFromEuler(eulerDegrees)); }

    // Points and directions between local and world space; points include scale.
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    Transform* Parent() const { return parent_; }
    // Keeps the world pose unless told otherwise. A parent inside this object's subtree is refused.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a descendant by a path of names ("Arm/Hand").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    Transform* Root();

private:
    friend class GameObject;
    friend class Scene;
    void MarkWorldDirty();
    void UpdateWorld() const;

    GameObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool worldDirty_ = true;
};

// Base of every component: the game's behaviours and the engine's parts (cameras, colliders...).
class Component : public Object {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active with all its ancestors.
    bool IsActiveAndEnabled() const;
    // Destroy was called; the component goes at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    // Creation call: when the component comes into being on an active object (at scene load,
    // inside the clone call, when added), or when its object is first activated.
    virtual void Awake() {}
    // First-frame call, before the first per-frame call.
    virtual void Start() {}
    // Per-frame call.
    virtual void Update() {}
    // Just before the component goes away (end of frame, scene reload).
    virtual void OnDestroy() {}
    // Enabled changes and activity changes of the object.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    // Contact reactions (physics).
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Content rules that look beyond one field (another object's mesh, say), run when the file
    // that holds the component has loaded and its references are resolved, after the rules its
    // class declares with its fields (Required, Check). A broken rule is a LoadError through ctx,
    // which names the file and the component's field path.
    virtual void CheckLoaded(LoadContext& ctx) const {}

    // Calls a registered no-argument method; a warning and false when the name is unknown.
    bool CallMethod(std::string_view method);
    bool HasMethod(std::string_view method) const { return Type().FindMethod(method) != nullptr; }
    // Calls `method` on this component after `seconds` of scaled time.
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;
    // Starts a routine owned by this component; it runs until its first wait right away.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    friend void ThrowEmptyReference(const void* handle, const std::type_info& target);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    uint64_t creationOrder_ = 0;
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject") : name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The author's optional id, for references in files ("#id").
    const std::string& AuthorId() const { return authorId_; }
    void SetAuthorId(std::string id) { authorId_ = std::move(id); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The scene the object lives in; null for the objects of a template.
    Scene* GetScene() const { return scene_; }
    bool IsDestroyPending() const { return destroyPending_; }

    template <class T>
    T* AddComponent() {
        auto* c = new T();
        AddComponentOwned(std::unique_ptr<Component>(c));
        return c;
    }
    Component* AddComponent(const TypeInfo& type);
    // Attaches a component made elsewhere (loaders, clones).
    void AddComponentOwned(std::unique_ptr<Component> component);
    // Destroyed at the end of the frame, like an object.
    void RemoveComponent(Component* component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls `method` on every component that registers it; a warning when none does.
    void SendMessage(std::string_view method);
    bool HasMethod(std::string_view method) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActivity();  // recomputes activity of this subtree after a change

    std::string name_;
    std::string authorId_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters a scene
    bool destroyPending_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
};

// Shows or hides an object that content may leave unset: an empty reference is left alone.
inline void SetActiveIfSet(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

inline Transform& Component::transform() const { return owner_->transform(); }

// Editor-wired callback list: (object, method name) pairs set in scene files. Raising it calls
// the method on every component of the object that registers it.
struct WiredCall {
    Handle<GameObject> target;
    std::string method;
};
class WiredCallbacks {
public:
    std::vector<WiredCall> calls;
    void Raise() const;
    bool Empty() const { return calls.empty(); }
};

}  // namespace eng

// ---- references in authored files ----------------------------------------------------------------
namespace eng {

// "Parent/Child" from the scene root (or template root); empty for null.
std::string ObjectPath(const GameObject* object);
GameObject* ResolveObjectReference(const Json& j, LoadContext& ctx);

template <>
struct FieldCodec<Handle<GameObject>> {
    static Json Save(const Handle<GameObject>& h) {
        if (GameObject* o = h.Get()) return ObjectPath(o);
        return nullptr;
    }
    static void Load(Handle<GameObject>& h, const Json& j, LoadContext& ctx) {
        h = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected an object reference (a path of names or \"#id\")");
        ctx.Defer([&h, j](LoadContext& c) { h = ResolveObjectReference(j, c); });
    }
    static void Remap(Handle<GameObject>& h, const RemapContext& r) {
        if (Object* to = r.Find(h.Get())) h = static_cast<GameObject*>(to);
    }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Json Save(const Handle<T>& h) {
        if (T* c = h.Get()) return ObjectPath(&c->gameObject()) + "@" + c->Type().name;
        return nullptr;
    }
    static void Load(Handle<T>& h, const Json& j, LoadContext& ctx) {
        h = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected a component reference (the path of its object)");
        ctx.Defer([&h, j](LoadContext& c) {
            std::string ref = j.get<std::string>();
            if (auto at = ref.rfind('@'); at != std::string::npos) ref.resize(at);
            GameObject* o = ResolveObjectReference(Json(ref), c);
            T* comp = o ? o->GetComponent<T>() : nullptr;
            if (o && !comp) c.Fail("object \"" + ref + "\" has no " + T::StaticType().name);
            h = comp;
        });
    }
    static void Remap(Handle<T>& h, const RemapContext& r) {
        if (Object* to = r.Find(static_cast<const Object*>(h.Get()))) h = static_cast<T*>(static_cast<Component*>(to));
    }
};

template <>
struct FieldCodec<WiredCallbacks> {
    static Json Save(const WiredCallbacks& w);
    static void Load(WiredCallbacks& w, const Json& j, LoadContext& ctx);
    static void Remap(WiredCallbacks& w, const RemapContext& r);
};

}  // namespace eng
