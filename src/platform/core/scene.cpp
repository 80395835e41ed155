/*
 * Builds trees of game objects from JSON or by copying, takes them into a scene and runs their
 * components' lifecycle calls until they are destroyed. BuildObjects and CopyTree both give a
 * DetachedTree that owns its objects but belongs to no scene; Adopt links it in and then makes the
 * creation calls. The scene owns objects through objects_, while roots_ and components_ point into
 * them without owning. A component must have been through RunStarts before RunUpdates will update
 * it. Destroy only marks and queues; FlushDestroyed makes the goodbye calls and frees, so a
 * component can destroy things from inside its own Update.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

namespace {

// BuildOne refuses any member that is not listed here, so a new one has to be added both here and
// where it is read.
const std::initializer_list<std::string_view> kObjectMembers = {"name", "id", "active", "layer", "position",
                                                              "euler", "scale", "components", "children", "prefab", "fields"};

// Resolves "A/B", "#id" and "." against the roots of one file.
class TreeResolver final : public ObjectResolver {
public:
    // The id map is filled once, here, so the tree must be complete by now and must outlive the
    // resolver. emplace keeps the first object of a repeated id, which can occur because copies of
    // one template carry the same ids.
    explicit TreeResolver(const DetachedTree& tree) : tree_(tree) {
        for (const auto& o : tree.objects)
            if (!o->AuthorId().empty()) ids_.emplace(o->AuthorId(), o.get());
    }
    // "." is the first root, "./B" is looked up below the first root, "#id" goes through the map,
    // and anything else starts with a root's name. What cannot be found gives null; reporting that
    // is left to the caller.
    GameObject* ResolveObject(const std::string& ref) const override {
        if (ref.empty()) return nullptr;
        if (ref == ".") return tree_.roots.empty() ? nullptr : tree_.roots.front();
        if (ref[0] == '#') {
            auto it = ids_.find(ref.substr(1));
            return it == ids_.end() ? nullptr : it->second;
        }
        std::string_view path = ref;
        if (path.starts_with("./")) {
            if (tree_.roots.empty()) return nullptr;
            Transform* t = tree_.roots.front()->transform().Find(path.substr(2));
            return t ? &t->gameObject() : nullptr;
        }
        // For "A/B/C" the slash is at 1, so first is "A" and "B/C" is searched below that root.
        // Without a slash, first is the whole text and the root itself is the answer. When several
        // roots share the name, one that lacks the rest of the path does not end the search.
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (GameObject* root : tree_.roots) {
            if (root->Name() != first) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    std::string ReferenceTo(const GameObject* o) const override { return ObjectPath(o); }

private:
    const DetachedTree& tree_;
    std::unordered_map<std::string, GameObject*> ids_;
};

// The scope is opened only when the member exists, so a bad value is reported under its own name.
// Passing the current value as the fallback leaves a template copy's setting alone.
Vec3 ReadVec3(const Json& spec, const char* member, Vec3 fallback, LoadContext& ctx) {
    auto it = spec.find(member);
    if (it == spec.end()) return fallback;
    FieldScope scope(ctx, member);
    Vec3 v;
    FieldCodec<Vec3>::Load(v, *it, ctx);
    return v;
}

// Builds one object with its components and children and adds it to tree. References cannot be
// resolved yet, since later objects do not exist, so checks are deferred to the context. The
// nested scopes spell out where an error is: a bad speed on the second component of the first
// object is reported at "[0].components[1](Spinner).speed".
GameObject* BuildOne(const Json& spec, Transform* parent, DetachedTree& tree, LoadContext& ctx) {
    if (!spec.is_object()) ctx.Fail("expected an object description");
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (std::find(kObjectMembers.begin(), kObjectMembers.end(), it.key()) == kObjectMembers.end()) {
            FieldScope scope(ctx, it.key());
            ctx.Fail("unknown member of an object");
        }
    GameObject* o = nullptr;
    if (auto it = spec.find("prefab"); it != spec.end()) {
        // A copy of a template; the members given here change or add to it.
        FieldScope scope(ctx, "prefab");
        std::shared_ptr<Prefab> prefab;
        FieldCodec<std::shared_ptr<Prefab>>::Load(prefab, *it, ctx);
        if (!prefab || !prefab->Root()) ctx.Fail("the template has no root");
        DetachedTree copy = CopyTree(*prefab->Root());
        // The copy's root is not added to tree.roots here; it is placed further down like a newly
        // made object. Moving the owning pointers does not move the objects, so o stays valid. The
        // copied objects arrive parents first, an order Adopt relies on.
        o = copy.roots.front();
        for (auto& object : copy.objects) tree.objects.push_back(std::move(object));
    } else {
        tree.objects.push_back(std::make_unique<GameObject>("GameObject"));
        o = tree.objects.back().get();
    }
    if (auto it = spec.find("name"); it != spec.end()) {
        FieldScope scope(ctx, "name");
        std::string name;
        FieldCodec<std::string>::Load(name, *it, ctx);
        o->SetName(name);
    }
    // Without an "id" of its own, a copy keeps the one its template's root has.
    if (auto it = spec.find("id"); it != spec.end()) {
        FieldScope scope(ctx, "id");
        std::string id;
        FieldCodec<std::string>::Load(id, *it, ctx);
        o->SetAuthorId(id);
    }
    if (auto it = spec.find("active"); it != spec.end()) {
        FieldScope scope(ctx, "active");
        bool active = true;
        FieldCodec<bool>::Load(active, *it, ctx);
        o->SetActive(active);
    }
    if (auto it = spec.find("layer"); it != spec.end()) {
        FieldScope scope(ctx, "layer");
        int layer = 0;
        FieldCodec<int>::Load(layer, *it, ctx);
        if (layer < 0 || layer > 31) ctx.Fail("a layer is 0..31");
        o->SetLayer(layer);
    }
    Transform& t = o->transform();
    t.SetLocalPosition(ReadVec3(spec, "position", t.LocalPosition(), ctx));
    // Set only when given, so a template copy otherwise keeps its rotation; position and scale get
    // the same effect by falling back to their current values.
    if (spec.contains("euler")) t.SetLocalEulerAngles(ReadVec3(spec, "euler", Vec3(0), ctx));
    t.SetLocalScale(ReadVec3(spec, "scale", t.LocalScale(), ctx));
    // An object goes either under its parent or into tree.roots, never both. The roots are where
    // Adopt attaches the tree and where path references start.
    if (parent) t.SetParent(parent, false);
    else tree.roots.push_back(o);

    if (auto it = spec.find("components"); it != spec.end()) {
        FieldScope list(ctx, "components");
        if (!it->is_array()) ctx.Fail("expected a list of components");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& cs = (*it)[i];
            FieldScope item(ctx, static_cast<size_t>(i));
            if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
                ctx.Fail("a component needs a \"type\"");
            const std::string typeName = cs["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            // create is empty for an abstract class or one without a default constructor, so such
            // a type is refused here just like an unknown name.
            if (!type || !type->IsA(Component::StaticType()) || !type->create) {
                FieldScope typeScope(ctx, "type");
                ctx.Fail("unknown component type \"" + typeName + "\"");
            }
            FieldScope typed(ctx, "(" + typeName + ")");
            // create returns an Object pointer as void*, so it must be turned back into Object*
            // before the step down to Component*. A direct cast could give a wrong address.
            auto* c = static_cast<Component*>(static_cast<Object*>(type->create()));
            // Owns the component while its fields load: a failing field throws, and the component
            // would leak without this. The raw pointer c stays usable after ownership passes to
            // the object.
            std::unique_ptr<Component> holder(c);
            if (auto en = cs.find("enabled"); en != cs.end()) {
                FieldScope enScope(ctx, "enabled");
                bool enabled = true;
                FieldCodec<bool>::Load(enabled, *en, ctx);
                c->SetEnabled(enabled);
            }
            // LoadFields treats unknown members as errors, so the two members handled here have to
            // be named as ignored.
            type->LoadFields(static_cast<Object*>(c), cs, ctx, {"type", "enabled"});
            // Once references are resolved: the rules its class declares (required fields, checks),
            // then the component's own CheckLoaded.
            ctx.DeferCheck([type, c](LoadContext& later) {
                type->CheckLoaded(static_cast<const Object*>(c), later);
                c->CheckLoaded(later);
            });
            o->AddComponentOwned(std::move(holder));
        }
    }
    if (auto it = spec.find("fields"); it != spec.end()) {
        // A copy's component fields set by the file that holds the copy, so its references can
        // name objects beside the copy ("./Model/Upper") that the template cannot see.
        FieldScope scope(ctx, "fields");
        if (!spec.contains("prefab")) ctx.Fail("only a copy of a template has fields to set");
        if (!it->is_object()) ctx.Fail("expected {\"ComponentType\": {\"field\": value}}");
        for (auto typed = it->begin(); typed != it->end(); ++typed) {
            FieldScope typeScope(ctx, typed.key());
            Component* target = nullptr;
            // Matches the exact type name, not a base class, and takes the first match. Components
            // from this object's own "components" list have been added by now, so they can be
            // matched as well.
            for (const auto& c : o->Components())
                if (!target && c->Type().name == typed.key()) target = c.get();
            if (!target) ctx.Fail("the copy's root has no " + typed.key());
            if (!typed->is_object()) ctx.Fail("expected {\"field\": value}");
            // Nothing is ignored here, unlike for a listed component: "type" and "enabled" are
            // refused unless the class declares fields of those names.
            target->Type().LoadFields(static_cast<Object*>(target), *typed, ctx, {});
            // Checked again as the holding file leaves it, the same way as a component of its own.
            ctx.DeferCheck([target](LoadContext& later) {
                target->Type().CheckLoaded(static_cast<const Object*>(target), later);
                target->CheckLoaded(later);
            });
        }
    }
    if (auto it = spec.find("children"); it != spec.end()) {
        FieldScope list(ctx, "children");
        if (!it->is_array()) ctx.Fail("expected a list of objects");
        for (size_t i = 0; i < it->size(); ++i) {
            FieldScope item(ctx, static_cast<size_t>(i));
            // The object is already in tree.objects when its children are built, which keeps
            // parents ahead of children in that list.
            BuildOne((*it)[i], &t, tree, ctx);
        }
    }
    return o;
}

// Copies one object, then its components, then its children. Every pair of original and copy goes
// into remap, and the component copies are collected rather than fixed up here, because a
// reference may point at an object that is copied later.
GameObject* CopyOne(const GameObject& src, Transform* parent, DetachedTree& tree, RemapContext& remap,
                    std::vector<Component*>& copies) {
    auto owned = std::make_unique<GameObject>(src.Name());
    GameObject* o = owned.get();
    tree.objects.push_back(std::move(owned));
    remap.Add(&src, o);
    o->SetAuthorId(src.AuthorId());
    o->SetLayer(src.Layer());
    o->SetActive(src.ActiveSelf());
    Transform& t = o->transform();
    t.SetLocalPosition(src.transform().LocalPosition());
    t.SetLocalRotation(src.transform().LocalRotation());
    t.SetLocalScale(src.transform().LocalScale());
    if (parent) t.SetParent(parent, false);
    else tree.roots.push_back(o);
    for (const auto& c : src.Components()) {
        if (c->IsDestroyPending()) continue;
        const TypeInfo& type = c->Type();
        Component* copy = nullptr;
        // copy is set only for classes that can be both default- and copy-constructed. It takes
        // and returns Object pointers as void*, hence the casts through Object on both sides.
        if (type.copy) copy = static_cast<Component*>(static_cast<Object*>(type.copy(static_cast<const Object*>(c.get()))));
        if (!copy) {
            LogWarning("cannot copy a " + type.name + "; the clone gets a default one");
            copy = static_cast<Component*>(static_cast<Object*>(type.create()));
        }
        // Components are mapped as well as objects, so a reference to a component inside the tree
        // can be moved to its copy.
        remap.Add(c.get(), copy);
        copies.push_back(copy);
        o->AddComponentOwned(std::unique_ptr<Component>(copy));
    }
    for (Transform* child : src.transform().Children()) CopyOne(child->gameObject(), &t, tree, remap, copies);
    return o;
}

}  // namespace

// Works in two passes: first every object is built, then the deferred work runs with a resolver
// that can see them all. A reference may therefore name an object that comes later in the list.
DetachedTree BuildObjects(const Json& list, LoadContext& ctx) {
    DetachedTree tree;
    if (!list.is_array()) ctx.Fail("expected a list of objects");
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, static_cast<size_t>(i));
        BuildOne(list[i], nullptr, tree, ctx);
    }
    TreeResolver resolver(tree);
    const ObjectResolver* previous = ctx.Resolver();
    ctx.SetResolver(&resolver);
    ctx.RunDeferred();
    // The resolver lives in this call's frame, so the context must not keep pointing at it after
    // the return.
    ctx.SetResolver(previous);
    return tree;
}

// Gives a tree with exactly one root. References are remapped only after the whole tree is copied,
// since the first component may refer to the last child.
DetachedTree CopyTree(const GameObject& source) {
    DetachedTree tree;
    RemapContext remap;
    std::vector<Component*> copies;
    CopyOne(source, nullptr, tree, remap, copies);
    for (Component* c : copies) {
        const TypeInfo& type = c->Type();
        if (type.HasReferences()) type.RemapFields(static_cast<Object*>(c), remap);
    }
    return tree;
}

// ---- Scene -------------------------------------------------------------------------------------

Scene::Scene() = default;
// Goodbye calls run while the scene's members still exist.
Scene::~Scene() { Clear(); }

// Destroyed components leave null slots behind: 10 slots with 3 destroyed count as 7.
size_t Scene::ComponentCount() const { return components_.size() - destroyedComponentSlots_; }

void Scene::AddRoot(GameObject* o) { roots_.push_back(o); }
void Scene::RemoveRoot(GameObject* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

// Wraps the new object in a one-object tree so that it enters the scene the same way as loaded and
// cloned ones.
GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    DetachedTree tree;
    tree.objects.push_back(std::make_unique<GameObject>(std::move(name)));
    tree.roots.push_back(tree.objects.back().get());
    return Adopt(std::move(tree), parent);
}

// Takes over a detached tree and returns its first root, or null for a tree without roots. The
// order matters: scene pointers, links, activity and ownership are all in place before the first
// creation call, so an Awake sees the complete tree.
GameObject* Scene::Adopt(DetachedTree tree, Transform* parent) {
    if (tree.roots.empty()) return nullptr;
    for (auto& o : tree.objects) o->scene_ = this;
    for (GameObject* root : tree.roots) {
        if (parent) {
            // The private links are written directly, so parent_ and children_ must be changed
            // together.
            root->transform().parent_ = parent;
            parent->children_.push_back(&root->transform());
            root->transform().worldDirty_ = false;
            root->transform().MarkWorldDirty();
        } else {
            roots_.push_back(root);
        }
    }
    // Activity first (parents come before children), then creation calls in creation order.
    for (auto& o : tree.objects) {
        // Reads the parent's finished value, which is why tree.objects must list parents first. A
        // child with activeSelf_ true under an inactive parent comes out inactive.
        const Transform* p = o->transform().Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    GameObject* first = tree.roots.front();
    // The moves below empty tree.objects, and creation calls may add further objects to objects_.
    // This separate list holds exactly the objects that came with this tree.
    std::vector<GameObject*> added;
    added.reserve(tree.objects.size());
    for (auto& o : tree.objects) {
        added.push_back(o.get());
        objects_.push_back(std::move(o));
    }
    for (GameObject* o : added)
        for (size_t i = 0; i < o->components_.size(); ++i) RegisterComponent(o->components_[i].get());
    return first;
}

GameObject* Scene::Instantiate(const GameObject& source, Transform* parent) {
    return Adopt(CopyTree(source), parent);
}

// Position and rotation are in world space; the scale stays that of the source.
GameObject* Scene::Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation, Transform* parent) {
    DetachedTree tree = CopyTree(source);
    GameObject* root = tree.roots.front();
    // Place before the creation calls so that they see the final pose.
    if (parent) {
        root->transform().SetLocalPosition(parent->InverseTransformPoint(position));
        // Solves parent rotation * local = rotation for local. If the parent is turned 90 degrees
        // and the same 90 degrees are asked for, the local rotation is none.
        root->transform().SetLocalRotation(glm::inverse(parent->Rotation()) * rotation);
    } else {
        root->transform().SetLocalPosition(position);
        root->transform().SetLocalRotation(rotation);
    }
    return Adopt(std::move(tree), parent);
}

// Appending fixes the component's place in the order of Start and Update calls. On an inactive
// object it is listed but not awoken here.
void Scene::RegisterComponent(Component* c) {
    c->creationOrder_ = nextCreationOrder_++;
    components_.push_back(c);
    if (c->owner_->activeInHierarchy_) ActivateComponent(c);
}

// Awake runs once, even for a disabled component. The conditions for OnEnable are tested after it
// because Awake may disable the component, deactivate its object or queue its destruction. Both
// flags are set before their calls, so coming back here from inside one does not repeat it.
void Scene::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy_ && !c->destroyPending_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Does nothing for null, an object of another scene or one already queued. The queue holds handles
// because the object may go earlier along with its parent.
void Scene::Destroy(GameObject* object) {
    if (!object || object->scene_ != this || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingComponents_.emplace_back(component);
}

// Walks by index and reads the size again each time, since a Start may add components; those are
// appended and reached in the same pass. A disabled or inactive component is not marked as
// started, so it gets its Start in a later pass once it is enabled and active.
void Scene::RunStarts() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || c->destroyPending_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        c->started_ = true;
        c->Start();
    }
}

// A component added during an Update lands at the end of the list and is visited, but it is
// skipped until RunStarts has started it.
void Scene::RunUpdates() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || c->destroyPending_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        c->Update();
    }
}

namespace {
// Lists a parent before its children, so goodbye calls run from the top down.
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().Children()) CollectSubtree(&c->gameObject(), out);
}

}  // namespace

// Makes the goodbye calls, then cuts the links, then frees. Nothing in the subtree is freed here
// until all those calls are done, so an OnDestroy can still reach other dying objects.
void Scene::DestroyNow(GameObject* root) {
    // The goodbye calls may change the tree. What they add to the dying objects (components,
    // children) goes with them, so the subtree is walked again until nothing new turns up. A child
    // they move out before its own turn has come lives on where it was put; one that has said
    // goodbye goes, wherever it was put afterwards.
    std::vector<GameObject*> doomed;
    // seen keeps an object from being listed twice; gone holds those that have had their turn and
    // will be freed.
    std::unordered_set<const GameObject*> seen;
    const auto collect = [&] {
        std::vector<GameObject*> now;
        CollectSubtree(root, now);
        for (GameObject* o : now)
            if (seen.insert(o).second) doomed.push_back(o);
    };
    collect();
    Engine::Get().NotifyDestroying(doomed);
    std::unordered_set<const GameObject*> gone;
    // The list can grow while it is walked, so this goes by index.
    for (size_t i = 0; i < doomed.size(); ++i) {
        GameObject* o = doomed[i];
        // Tested when the object's turn comes, not when it was listed, since an earlier goodbye
        // call may have moved it. The root must pass as well, so it has to count as its own child.
        if (o->transform().IsChildOf(&root->transform())) {
            gone.insert(o);
            o->destroyPending_ = true;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                c->destroyPending_ = true;
                // OnDisable answers an earlier OnEnable, and OnDestroy an earlier Awake. A
                // component that was never awoken gets neither.
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
            }
        } else {
            seen.erase(o);  // moved out in time: if it comes back, it is met again
        }
        // At the last entry the subtree is walked again. If the second of two objects adds a
        // third, the list grows to 3 and the loop goes on; it ends when a walk finds nothing new.
        if (i + 1 == doomed.size()) collect();
    }
    // Unlink what goes from what stays: its parent, or the roots; children that stay become roots.
    for (GameObject* o : doomed) {
        if (!gone.count(o)) continue;
        Transform& t = o->transform();
        if (Transform* p = t.parent_; !p) {
            // When the parent goes too, neither branch applies, since that link disappears with
            // both objects.
            RemoveRoot(o);
        } else if (!gone.count(&p->owner_)) {
            std::erase(p->children_, &t);
            t.parent_ = nullptr;
        }
        // Loops over a copy because children are erased from the real list on the way.
        for (Transform* child : std::vector<Transform*>(t.children_)) {
            if (gone.count(&child->owner_)) continue;
            std::erase(t.children_, child);
            // The child keeps its local values but loses its parent, so its world pose has to be
            // worked out again.
            child->parent_ = nullptr;
            child->worldDirty_ = false;
            child->MarkWorldDirty();
            AddRoot(&child->owner_);
        }
    }
    // Must come before the objects are freed, because it reads each component's owner. Slots are
    // set to null rather than erased, which keeps the positions that the index loops rely on.
    for (auto& slot : components_)
        if (slot && gone.count(slot->owner_)) {
            slot = nullptr;
            ++destroyedComponentSlots_;
        }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) > 0; });
}

// Repeats until both queues are empty, since goodbye calls may queue more. Components go before
// objects, so one queued together with its object is already gone when DestroyNow gets there and
// hears goodbye once.
void Scene::FlushDestroyed() {
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Taking the queue into a local lets goodbye calls add to the member without disturbing
        // this loop.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            auto slot = std::find(components_.begin(), components_.end(), c);
            if (slot != components_.end()) {
                *slot = nullptr;
                ++destroyedComponentSlots_;
            }
            // Erasing the owning pointer frees the component, so this is the last step that may
            // use c.
            auto& list = c->owner_->components_;
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& h : objects)
            if (GameObject* o = h.Get()) DestroyNow(o);
    }
    // Closes the gaps only when there are many and they fill over half the list: 65 of 100 slots
    // triggers it, 65 of 200 does not.
    if (destroyedComponentSlots_ > 64 && destroyedComponentSlots_ * 2 > components_.size()) {
        std::erase(components_, nullptr);
        destroyedComponentSlots_ = 0;
    }
}

// Drops the queues, since everything goes anyway, and destroys root by root so that goodbye calls
// still run. The limit of four passes keeps goodbye calls that always make new roots from looping
// forever.
void Scene::Clear() {
    pendingObjects_.clear();
    pendingComponents_.clear();
    // By handle: a goodbye call may move one root under another, which takes it along. Roots that
    // goodbye calls add (a rescued child) go in a later pass.
    for (int pass = 0; pass < 4 && !roots_.empty(); ++pass) {
        const std::vector<Handle<GameObject>> roots(roots_.begin(), roots_.end());
        for (const Handle<GameObject>& root : roots)
            if (GameObject* o = root.Get()) DestroyNow(o);
    }
    // Anything left (made by goodbye calls pass after pass) goes without them.
    objects_.clear();
    // These lists point into what objects_ owned, so they are emptied together with it.
    roots_.clear();
    components_.clear();
    destroyedComponentSlots_ = 0;
}

// Takes the same "Root/Child" paths as the loader, but without "#id" or "." forms, and passes over
// roots that are waiting to be destroyed.
GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->Name() != first || root->destroyPending_) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Clones carry the id of their source, so several objects may match; the one that entered the
// scene earliest is returned.
GameObject* Scene::FindById(std::string_view id) const {
    for (const auto& o : objects_)
        if (o->AuthorId() == id && !o->destroyPending_) return o.get();
    return nullptr;
}

namespace {
// "position" and "euler" are world values here, while BuildOne reads members of those names as
// local ones. A dump is therefore not a scene file to load back.
Json DumpObject(const GameObject& o) {
    const Transform& t = o.transform();
    Json j = Json::object();
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    j["activeInHierarchy"] = o.ActiveInHierarchy();
    j["layer"] = o.Layer();
    j["position"] = FieldCodec<Vec3>::Save(t.Position());
    j["euler"] = FieldCodec<Vec3>::Save(t.EulerAngles());
    j["localPosition"] = FieldCodec<Vec3>::Save(t.LocalPosition());
    j["localEuler"] = FieldCodec<Vec3>::Save(t.LocalEulerAngles());
    j["localScale"] = FieldCodec<Vec3>::Save(t.LocalScale());
    Json comps = Json::array();
    for (const auto& c : o.Components()) {
        Json cj = Json::object();
        cj["type"] = c->Type().name;
        cj["enabled"] = c->Enabled();
        const Json fields = c->Type().SaveFields(static_cast<const Object*>(c.get()));
        // Fields sit directly beside "type" and "enabled", the same flat layout that components
        // have in a file.
        for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const Transform* c : t.Children()) children.push_back(DumpObject(c->gameObject()));
    j["children"] = std::move(children);
    return j;
}
}  // namespace

// Objects queued for destruction still appear until they are flushed.
Json Scene::Dump() const {
    Json objects = Json::array();
    for (const GameObject* root : roots_) objects.push_back(DumpObject(*root));
    return objects;
}

}  // namespace eng
