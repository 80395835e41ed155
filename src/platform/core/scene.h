#pragma once
// The live scene: every object and component, creation order, cloning, destruction at the end of
// the frame, loading objects from JSON and the state dump.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {

// Objects built from JSON or copied from a template, not yet part of any scene.
struct DetachedTree {
    DetachedTree() = default;
    DetachedTree(DetachedTree&&) = default;
    DetachedTree& operator=(DetachedTree&&) = default;
    std::vector<std::unique_ptr<GameObject>> objects;  // parents before children
    std::vector<GameObject*> roots;
};

// Builds objects from a JSON list of object descriptions:
//   {"name": "Lamp", "id": "lamp", "active": true, "layer": 0,
//    "position": [0, 2, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Light", "intensity": 2}], "children": [...]}
// "prefab": "Prefab/Lamp" makes the object a copy of that template, to which the other members
// add (components, children) or which they change (name, id, active, layer, pose).
// References inside resolve against the list's own roots: "Lamp/Bulb", "#lamp" or "." (the
// first root, for templates). Errors name the file and the field.
DetachedTree BuildObjects(const Json& list, LoadContext& ctx);

// Deep copy of `source`'s tree; references into the tree point into the copy.
DetachedTree CopyTree(const GameObject& source);

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Copies a template or a live object. The copy's root keeps the source's local pose under
    // `parent` (or the scene root); creation calls of the copy run inside this call.
    GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Moves a detached tree into the scene and runs its creation calls; returns its first root.
    GameObject* Adopt(DetachedTree tree, Transform* parent = nullptr);

    // Takes effect at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys everything now (scene reload, shutdown).
    void Clear();

    GameObject* Find(std::string_view path) const;
    GameObject* FindById(std::string_view id) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    size_t ComponentCount() const;

    // First live component of T in creation order.
    template <class T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    // Every live component in creation order (null entries are skipped).
    template <class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]; c && !c->destroyPending_) fn(*c);
    }

    // Frame phases, called by the engine.
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    // The scene tree: every object with name, active, layer, poses and its components' fields.
    Json Dump() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void RegisterComponent(Component* c);  // creation order; runs the creation call when active
    void ActivateComponent(Component* c);
    void DestroyNow(GameObject* object);
    void RemoveRoot(GameObject* object);
    void AddRoot(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    size_t destroyedComponentSlots_ = 0;
    std::vector<Handle<GameObject>> pendingObjects_;
    std::vector<Handle<Component>> pendingComponents_;
    uint64_t nextCreationOrder_ = 1;
};

}  // namespace eng
