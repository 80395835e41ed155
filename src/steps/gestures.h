#pragma once
// The gestures the autoplay's step players are made of: what one finger does on the screen, as
// pointer events at times from the gesture's start. Positions are pixels from the bottom-left
// corner; things in the world are first looked at through the main camera, as a player sees them.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace eng {
class GameObject;
}

namespace autoplay {

using ScreenRect = eng::UiRect;  // pixels from the bottom-left corner

struct Gesture {
    struct Event {
        float at = 0;  // seconds from the gesture's start
        eng::PointerEvent pointer;
    };
    std::vector<Event> events;  // in time order; the last one lifts the finger
    // When set, the finger lifts as soon as this says yes, asked each frame once only the lift is
    // left (a person watching the screen); the lift's own time is then the longest it stays.
    std::function<bool()> liftWhen;
    float Duration() const { return events.empty() ? 0 : events.back().at; }
};

// How long a finger takes, in seconds of game time.
inline constexpr float kTapSeconds = 0.12f;
inline constexpr float kSwipeSeconds = 0.25f;

// How far apart two world points lie seen from above (x and z): where a tool held over the shoe
// stands from what it reaches for.
inline float FloorDistance(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::distance(eng::Vec2(a.x, a.z), eng::Vec2(b.x, b.z));
}

// Press, then release at the same point.
Gesture Tap(const eng::Vec2& pixel);
// Press, stay still for `seconds`, release.
Gesture Hold(const eng::Vec2& pixel, float seconds);
// Press and stay still until `lift` says yes (asked each frame while the finger is down) or
// `atMost` seconds have passed, then release.
Gesture HoldUntil(const eng::Vec2& pixel, std::function<bool()> lift, float atMost);
// Press at the first point, move along the path at an even speed for `seconds`, release at the
// last point. A path of one point is a hold.
Gesture Drag(const std::vector<eng::Vec2>& path, float seconds);
// A quick straight drag.
Gesture Swipe(const eng::Vec2& from, const eng::Vec2& to, float seconds = kSwipeSeconds);
// One press that sweeps the rectangle row by row, left to right then back, from its top to its
// bottom, as when scrubbing a patch; `rows` of at least 1.
Gesture Strokes(const ScreenRect& area, int rows, float seconds);

// Where a world point shows on the screen, through the main camera; nothing when it is behind
// the camera, off the screen or there is no camera.
std::optional<eng::Vec2> ScreenPointOf(const eng::Vec3& world);
// The point at the same depth that shows `pixels` away from a world point, kept on the screen
// (where a finger presses beside a tool, so as not to hide it); nothing when the world point is
// not on the screen.
std::optional<eng::Vec3> WorldPointBeside(const eng::Vec3& world, const eng::Vec2& pixels);
// A tap where a world point shows; nothing when it is not on the screen.
std::optional<Gesture> TapWorld(const eng::Vec3& world);
// A drag through world points as they show now; nothing when one of them is not on the screen.
std::optional<Gesture> DragWorld(const std::vector<eng::Vec3>& path, float seconds);
// A drag of something held in the horizontal plane at its height (the level drags): press where
// `pressAt` shows and move so that the held thing, which stands at `held` once grabbed (the
// finger's depth), passes over the targets' x and z. `nudge` is the push the finger's offset from
// its press adds, as the level drag with nudge gives it (all of it at half a screen: world x as
// the finger rises, world z against its move to the right); 0 for none. Nothing when the press
// point is off the screen or the view cannot reach the targets.
std::optional<Gesture> LevelDragWorld(const eng::Vec3& pressAt, const eng::Vec3& held,
                                      const std::vector<eng::Vec3>& targets, float seconds, float nudge = 0);
// The same for a drag whose nudge differs by axis: `nudge.x` the world-x push as the finger rises,
// `nudge.y` the world-z push against its move to the right, each in full at half a screen.
std::optional<Gesture> LevelDragWorld(const eng::Vec3& pressAt, const eng::Vec3& held,
                                      const std::vector<eng::Vec3>& targets, float seconds, const eng::Vec2& nudge);
// The screen rectangle that the meshes of an object and its active descendants cover; nothing
// when none of them is in front of the camera.
std::optional<ScreenRect> ScreenBoundsOf(const eng::GameObject& object);
// The main camera stands at the anchor's world pose (the end of a camera tween onto it).
bool CameraArrivedAt(const eng::GameObject* anchor);

// Whether an object has kept its world pose since the last look at it: a tool that has come to
// its place, a camera that has stopped. The first look, and a look at another object, say no.
class StillWatch {
public:
    bool Still(const eng::GameObject* object);

private:
    eng::Handle<eng::GameObject> watched_;
    std::optional<eng::Mat4> lastPose_;
};

}  // namespace autoplay
