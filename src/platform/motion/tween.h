#pragma once
// Tweens: move, rotate or scale an object to a target over a time, advanced in the frame's tween
// phase on scaled time.
//
//   eng::tween::Move(shoe, anchor.transform().Position(), 0.5f)
//       .OnComplete(&stepObject, "StartMoveCamera");
//
// The start value is taken when the tween is made and the last step lands exactly on the target.
// A new tween of the same kind (position, rotation or scale) on an object replaces the one
// running there, whose completion then never comes. Tweens die silently with their object.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace eng {
class GameObject;
}

namespace eng::tween {

enum class Space { World, Local };
enum class Ease { InOutQuad, Linear };

// The eased fraction of the way at fraction `t` (clamped to 0..1) of the time.
float Evaluate(Ease ease, float t);

// Refers to a tween made by Move, Rotate or Scale; reads as finished once the tween has ended,
// was replaced or was killed.
class Tween {
public:
    Tween() = default;
    // On completion, calls `method` on every component of `target` that registers it.
    Tween& OnComplete(GameObject* target, std::string method);
    // On completion (engine code).
    Tween& OnComplete(std::function<void()> done);
    bool IsRunning() const;
    // Stops it where it is; no completion comes.
    void Kill();

private:
    friend class TweenSystem;
    explicit Tween(uint32_t id) : id_(id) {}
    uint32_t id_ = 0;  // 0: no tween
};

Tween Move(GameObject& object, const Vec3& target, float seconds, Space space = Space::World,
           Ease ease = Ease::InOutQuad);
// To Euler angles in degrees, along the shortest rotation.
Tween Rotate(GameObject& object, const Vec3& targetEuler, float seconds, Space space = Space::World,
             Ease ease = Ease::InOutQuad);
// The local scale.
Tween Scale(GameObject& object, const Vec3& target, float seconds, Ease ease = Ease::InOutQuad);

// Stops every tween of the object; none of their completions comes.
void KillTweensOf(const GameObject& object);
int RunningCount();

}  // namespace eng::tween
