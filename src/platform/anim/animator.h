#pragma once
// Components that play clips on their object: the Animator (states picked by the integer
// parameter "animInt") and the legacy Animation (one clip while enabled). Both advance in the
// animation phase of the frame with scaled time; clip events call named methods on the object.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/object.h"

namespace eng {

// Playback of one clip over an object tree: the time since it started and the bound curves.
class ClipPlayer {
public:
    void Play(std::shared_ptr<AnimationClip> clip);
    const AnimationClip* Clip() const { return clip_.get(); }
    const std::shared_ptr<AnimationClip>& SharedClip() const { return clip_; }
    double Elapsed() const { return elapsed_; }
    bool Finished() const { return clip_ && !clip_->loop && elapsed_ >= clip_->length; }
    // Moves time on by `seconds` (zero or less stands still), poses `root`'s tree and lists the
    // events passed on the way (none when standing still).
    void Advance(GameObject& root, float seconds, std::vector<const ClipEvent*>& events);

private:
    void Bind(GameObject& root);
    std::shared_ptr<AnimationClip> clip_;
    std::vector<Handle<GameObject>> targets_;  // one per curve; empty where the path is missing
    bool bound_ = false;
    double elapsed_ = 0;
};

// Base of the components the animation phase advances.
class AnimatedComponent : public Component {
public:
    void Awake() override;
    virtual void Advance(float deltaTime) = 0;

protected:
    // Advances `player` and sends its events to this object; stops early when a handler restarts
    // playback or removes this component.
    void Play(ClipPlayer& player, float seconds);
    uint32_t restarts_ = 0;

private:
    std::vector<const ClipEvent*> events_;
};

struct AnimatorState {
    ENG_RECORD(AnimatorState)
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    static void Reflect(TypeBuilder<AnimatorState>& t);
};

class Animator : public AnimatedComponent {
    ENG_TYPE(Animator, Component)
public:
    static constexpr std::string_view kStateParameter = "animInt";

    std::vector<AnimatorState> states;  // state i plays while "animInt" is i; other values stand still
    float speed = 1;                    // playback speed; 0 halts the clip and its events

    // Changing "animInt" restarts playback in the state it selects; setting the same value does nothing.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // The state's clip time since it (re)started, unwrapped; and whether a one-shot clip has ended.
    double StateTime() const { return player_.Elapsed(); }
    bool StateFinished() const { return player_.Finished(); }

    void Awake() override;
    void Advance(float deltaTime) override;
    static void Reflect(TypeBuilder<Animator>& t);

private:
    void EnterState();
    int animInt_ = 0;
    std::vector<std::pair<std::string, int>> parameters_;  // integers other than "animInt"
    ClipPlayer player_;
};

// Legacy animation: plays its clip from the start each time it is enabled, while it stays enabled.
class Animation : public AnimatedComponent {
    ENG_TYPE(Animation, Component)
public:
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;

    bool IsPlaying() const { return IsActiveAndEnabled() && player_.Clip() && !player_.Finished(); }
    void OnEnable() override;
    void Advance(float deltaTime) override;
    static void Reflect(TypeBuilder<Animation>& t);

private:
    ClipPlayer player_;
};

}  // namespace eng
