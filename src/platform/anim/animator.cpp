/*
 * Plays clips on objects in the engine's animation phase and sends their events as messages.
 * AnimatedComponent::Awake enrols a component in AnimationSystem, whose Step calls Advance on the
 * active ones; Advance checks which clip is due and calls Play. There ClipPlayer poses the targets
 * and collects the events before the first handler runs. A restart raises restarts_, and Play
 * drops the old playback's remaining events once it sees the change.
 */
#include "platform/anim/animator.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

ENG_REGISTER(Animator)
ENG_REGISTER(Animation)

// ---- playback ------------------------------------------------------------------------------------

void ClipPlayer::Play(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    elapsed_ = 0;
    // Binding waits for the next Advance, which supplies the root object. The old targets match
    // the old clip's curves by index, so they must go with it. A null clip is accepted and makes
    // Advance do nothing.
    bound_ = false;
    targets_.clear();
}

// Looks up each curve's path once and keeps targets_ parallel to the clip's curves. A path that is
// not found still takes a slot, with an empty handle, or the later curves would drive the wrong
// objects. An object added afterwards is not picked up until Play resets the binding.
void ClipPlayer::Bind(GameObject& root) {
    bound_ = true;
    targets_.clear();
    for (const ClipCurve& curve : clip_->curves) {
        Transform* t = root.transform().Find(curve.path);
        if (!t) LogWarning("clip \"" + clip_->ResourcePath() + "\" animates \"" + curve.path + "\", which \"" + root.Name() +
                           "\" does not have");
        targets_.emplace_back(t ? &t->gameObject() : nullptr);
    }
}

void ClipPlayer::Advance(GameObject& root, float seconds, std::vector<const ClipEvent*>& events) {
    if (!clip_) return;
    if (!bound_) Bind(root);
    // A step of zero or less moves no time and passes no events, but the pose is still written. A
    // negative speed therefore holds the pose instead of playing backwards.
    if (seconds > 0) {
        const double from = elapsed_;
        // Nothing has played while time stood at 0, so an event at the very start still counts.
        clip_->EventsBetween(from, from + seconds, from == 0, events);
        // Looping time grows unwrapped so that EventsBetween can tell the passes apart. Otherwise
        // it stops at the length, and later steps start from there, beyond the last event.
        elapsed_ = clip_->loop ? from + seconds : std::min<double>(from + seconds, clip_->length);
    }
    const float t = clip_->LocalTime(elapsed_);
    for (size_t i = 0; i < clip_->curves.size(); ++i) {
        GameObject* target = targets_[i].Get();
        if (!target) continue;
        const ClipCurve& curve = clip_->curves[i];
        const Vec3 v = curve.Sample(t);
        Transform& tr = target->transform();
        switch (curve.property) {
            case CurveProperty::Position: tr.SetLocalPosition(v); break;
            case CurveProperty::Euler: tr.SetLocalEulerAngles(v); break;
            case CurveProperty::Scale: tr.SetLocalScale(v); break;
        }
    }
}

// ---- the animation phase -------------------------------------------------------------------------

namespace {

// Every animated component in creation order; destroyed ones drop out of the list.
class AnimationSystem final : public FrameSystem {
public:
    static AnimationSystem& Get() {
        static AnimationSystem system;
        return system;
    }
    void Add(AnimatedComponent* c) {
        // Attaches to the engine with the first component. OnSceneUnload empties the list but
        // leaves attached_ set, so the next scene does not attach the system again.
        if (!attached_) Engine::Get().AddSystem(FramePhase::Animation, this);
        attached_ = true;
        members_.emplace_back(c);
    }
    void Step(float deltaTime) override {
        // Components made by event handlers join from the next frame.
        const size_t count = members_.size();
        // Goes by index because a handler may add members and reallocate the vector. The second
        // test covers a list that shrinks meanwhile, as OnSceneUnload makes it.
        for (size_t i = 0; i < count && i < members_.size(); ++i) {
            Component* c = members_[i].Get();
            if (c && c->IsActiveAndEnabled() && !c->IsDestroyPending())
                static_cast<AnimatedComponent*>(c)->Advance(deltaTime);
        }
        // Erasing waits until the walk is over, since it would shift the members still to come.
        std::erase_if(members_, [](const Handle<Component>& h) { return !h.Get(); });
    }
    void OnSceneUnload() override { members_.clear(); }

private:
    std::vector<Handle<Component>> members_;
    bool attached_ = false;
};

}  // namespace

void AnimatedComponent::Awake() { AnimationSystem::Get().Add(this); }

void AnimatedComponent::Play(ClipPlayer& player, float seconds) {
    // This buffer is kept across calls. The events are copied out of it before sending, because a
    // handler that leads back into Play would clear it.
    events_.clear();
    player.Advance(gameObject(), seconds, events_);
    if (events_.empty()) return;
    // A handler may restart playback or swap the clip: keep this one alive while its events run.
    const std::vector<const ClipEvent*> passed = events_;
    const std::shared_ptr<AnimationClip> keepAlive = player.SharedClip();
    const uint32_t restarts = restarts_;
    const Handle<Component> self(this);
    for (const ClipEvent* e : passed) {
        // Tested before each message, with the handle first: once a handler has destroyed the
        // component, its other members must not be read. A changed restarts_ means the remaining
        // events belong to playback that is over.
        if (!self.Get() || IsDestroyPending() || restarts_ != restarts) return;
        gameObject().SendMessage(e->method);
    }
}

// ---- animator ------------------------------------------------------------------------------------

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states).Field("speed", &Animator::speed).Field("animInt", &Animator::animInt_);
}

// Enters the initial state explicitly, because SetInteger ignores a value equal to the current one
// and would not start it.
void Animator::Awake() {
    AnimatedComponent::Awake();
    EnterState();
}

void Animator::EnterState() {
    ++restarts_;
    // An index outside the states plays a null clip, which leaves the object in its last pose.
    const bool known = animInt_ >= 0 && animInt_ < static_cast<int>(states.size());
    player_.Play(known ? states[static_cast<size_t>(animInt_)].clip : nullptr);
}

void Animator::SetInteger(std::string_view name, int value) {
    // This parameter alone drives playback, and setting it to its current value does not restart
    // the clip. Other names are just stored.
    if (name == kStateParameter) {
        if (value == animInt_) return;
        animInt_ = value;
        EnterState();
        return;
    }
    for (auto& [n, v] : parameters_)
        if (n == name) {
            v = value;
            return;
        }
    parameters_.emplace_back(std::string(name), value);
}

int Animator::GetInteger(std::string_view name) const {
    if (name == kStateParameter) return animInt_;
    for (const auto& [n, v] : parameters_)
        if (n == name) return v;
    return 0;
}

void Animator::Advance(float deltaTime) {
    if (animInt_ < 0 || animInt_ >= static_cast<int>(states.size())) return;
    const AnimatorState& state = states[static_cast<size_t>(animInt_)];
    if (player_.Clip() != state.clip.get()) EnterState();  // states edited from code
    // The speeds multiply: 2 on the animator and 0.5 on the state play at normal rate.
    Play(player_, deltaTime * speed * state.speed);
}

// ---- legacy animation ------------------------------------------------------------------------------

void Animation::Reflect(TypeBuilder<Animation>& t) { t.Field("clip", &Animation::clip).Field("speed", &Animation::speed); }

// Also called by Advance when the clip was swapped, so both routes start from time 0 and cut off
// events still waiting to be sent.
void Animation::OnEnable() {
    ++restarts_;
    player_.Play(clip);
}

void Animation::Advance(float deltaTime) {
    // With no clip on either side the pointers are equal, and the player finds nothing to advance.
    if (player_.Clip() != clip.get()) OnEnable();  // clip assigned from code
    Play(player_, deltaTime * speed);
}

}  // namespace eng
