/*
 * Move, Rotate and Scale record the object's current value and the target in a Running and hand it
 * to the one TweenSystem, whose Step advances the list, writes the blended values to the
 * transforms and then runs completions. A Tween carries just an id, so its calls look the record
 * up again and do nothing once it is dead. Stopping a tween merely clears its alive flag; Step
 * erases dead records last, so killing or replacing one from a completion shifts no index.
 */
#include "platform/motion/tween.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace eng::tween {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutQuad: {
            // The two halves meet at 0.5: t = 0.25 gives 0.125, and t = 0.75 gives u = 0.5 and so
            // 0.875.
            if (t < 0.5f) return 2 * t * t;
            const float u = 2 - 2 * t;
            return 1 - u * u / 2;
        }
    }
    return t;
}

enum class Kind : uint8_t { Position, Rotation, Scale };

struct Running {
    uint32_t id;
    Handle<GameObject> object;
    Kind kind;
    Space space;
    Ease ease;
    bool alive = true;
    float seconds;
    float elapsed = 0;
    Vec3 from{0}, to{0};             // position, scale
    Quat fromRotation, toRotation;   // rotation
    Handle<GameObject> completionTarget;
    std::string completionMethod;
    std::function<void()> completion;
};

// Keeps the running tweens in creation order (so ids ascend and completions come in a fixed
// order) and advances them in the tween phase.
class TweenSystem final : public FrameSystem {
public:
    static TweenSystem& Get() {
        static TweenSystem system;  // the engine outlives every scene; this lives as long
        return system;
    }

    Tween Add(Running r) {
        if (!attached_) Engine::Get().AddSystem(FramePhase::Tweens, this);
        attached_ = true;
        // Space is not compared, so a local move also replaces a world move of the same object.
        // The old record stays in place because a completion can get here while Step still holds
        // indices.
        for (Running& old : tweens_)
            if (old.alive && old.kind == r.kind && old.object == r.object) old.alive = false;
        const uint32_t id = r.id = ++lastId_;
        tweens_.push_back(std::move(r));
        return Tween(id);
    }

    // Binary search works because ids ascend: Add appends and erasing keeps the order. The pointer
    // holds only until the list next grows or shrinks, so callers use it at once.
    Running* Find(uint32_t id) {
        auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                   [](const Running& r, uint32_t v) { return r.id < v; });
        return it != tweens_.end() && it->id == id && it->alive ? &*it : nullptr;
    }

    void KillTweensOf(const GameObject& object) {
        const Handle<GameObject> h(&object);
        for (Running& r : tweens_)
            if (r.object == h) r.alive = false;
    }

    int RunningCount() const {
        return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return r.alive; }));
    }

    void Step(float deltaTime) override {
        // Tweens made by completions join from the next frame. Every tween takes its step before any completion runs, so a completion sees every
        // object of this frame in its final pose, whatever order the tweens were made in.
        const size_t count = tweens_.size();
        finished_.clear();
        for (size_t i = 0; i < count; ++i) {
            Running& r = tweens_[i];
            if (!r.alive) continue;
            GameObject* object = r.object.Get();
            if (!object) {
                r.alive = false;
                continue;
            }
            r.elapsed += deltaTime;
            const bool done = r.elapsed >= r.seconds;
            // With 0.5 seconds and frames of 0.2, elapsed goes 0.2, 0.4, 0.6: InOutQuad gives 0.32
            // and 0.92, then the third step is done and takes the target. A tween of zero seconds
            // is done on its first step and so skips the division.
            Apply(r, object->transform(), done ? 1.0f : Evaluate(r.ease, r.elapsed / r.seconds), done);
            if (done) {
                r.alive = false;
                finished_.push_back({i, r.id});
            }
        }
        // A completion that unloads the scene empties the list; the id check notices.
        for (const auto& [index, id] : finished_)
            if (index < tweens_.size() && tweens_[index].id == id) Complete(index);
        std::erase_if(tweens_, [](const Running& r) { return !r.alive; });
    }

    // No completion comes. lastId_ keeps counting, so handles and finished_ entries from the old
    // scene can't match a later tween.
    void OnSceneUnload() override { tweens_.clear(); }

private:
    static void Apply(const Running& r, Transform& t, float k, bool done) {
        const bool world = r.space == Space::World;
        switch (r.kind) {
            case Kind::Position: {
                const Vec3 p = done ? r.to : r.from + (r.to - r.from) * k;
                world ? t.SetPosition(p) : t.SetLocalPosition(p);
                break;
            }
            case Kind::Rotation: {
                // slerp takes the shorter arc, so a target 270 degrees away is reached by turning
                // 90 degrees the other way.
                const Quat q = done ? r.toRotation : glm::slerp(r.fromRotation, r.toRotation, k);
                world ? t.SetRotation(q) : t.SetLocalRotation(q);
                break;
            }
            case Kind::Scale: t.SetLocalScale(done ? r.to : r.from + (r.to - r.from) * k); break;
        }
    }

    // The completion may make, replace or kill tweens (tweens_ may grow meanwhile).
    void Complete(size_t index) {
        // All is taken out of the record first, since done() may reallocate or clear the list. The
        // target is resolved only after done(), which may have destroyed it.
        const Handle<GameObject> target = tweens_[index].completionTarget;
        const std::string method = std::move(tweens_[index].completionMethod);
        const std::function<void()> done = std::move(tweens_[index].completion);
        if (done) done();
        if (GameObject* o = target.Get(); o && !method.empty()) o->SendMessage(method);
    }

    std::vector<Running> tweens_;
    std::vector<std::pair<size_t, uint32_t>> finished_;  // index and id of each tween that ended this frame
    uint32_t lastId_ = 0;
    bool attached_ = false;
};

namespace {
Running Make(GameObject& object, Kind kind, float seconds, Space space, Ease ease) {
    Running r;
    r.object = &object;
    r.kind = kind;
    r.space = space;
    r.ease = ease;
    // A negative time counts as zero, which puts the object on its target at the next step.
    r.seconds = std::max(0.0f, seconds);
    return r;
}
}  // namespace

Tween Move(GameObject& object, const Vec3& target, float seconds, Space space, Ease ease) {
    Running r = Make(object, Kind::Position, seconds, space, ease);
    const Transform& t = object.transform();
    // Read in the same space Apply writes, or the first step would jump. A move that replaces a
    // running one starts from wherever that one had brought the object.
    r.from = space == Space::World ? t.Position() : t.LocalPosition();
    r.to = target;
    return TweenSystem::Get().Add(std::move(r));
}

Tween Rotate(GameObject& object, const Vec3& targetEuler, float seconds, Space space, Ease ease) {
    Running r = Make(object, Kind::Rotation, seconds, space, ease);
    const Transform& t = object.transform();
    r.fromRotation = space == Space::World ? t.Rotation() : t.LocalRotation();
    r.toRotation = QuatFromEuler(targetEuler);
    return TweenSystem::Get().Add(std::move(r));
}

Tween Scale(GameObject& object, const Vec3& target, float seconds, Ease ease) {
    Running r = Make(object, Kind::Scale, seconds, Space::Local, ease);
    r.from = object.transform().LocalScale();
    r.to = target;
    return TweenSystem::Get().Add(std::move(r));
}

// The method and the function are kept apart, so a tween can have both, and Complete runs the
// function first. A second call of the same overload replaces the first.
Tween& Tween::OnComplete(GameObject* target, std::string method) {
    if (Running* r = TweenSystem::Get().Find(id_)) {
        r->completionTarget = target;
        r->completionMethod = std::move(method);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
    if (Running* r = TweenSystem::Get().Find(id_)) r->completion = std::move(done);
    return *this;
}

bool Tween::IsRunning() const { return TweenSystem::Get().Find(id_) != nullptr; }

void Tween::Kill() {
    if (Running* r = TweenSystem::Get().Find(id_)) r->alive = false;
}

void KillTweensOf(const GameObject& object) { TweenSystem::Get().KillTweensOf(object); }
int RunningCount() { return TweenSystem::Get().RunningCount(); }

}  // namespace eng::tween
