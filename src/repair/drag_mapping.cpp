/*
 * Turns a finger's world point into a tool position, with one pure function per kind of drag. The
 * upright kinds hold x near the start and let y and z follow the finger; the level kinds fix y and
 * let x and z follow. Nudges are added to the finger's point, and limits are applied after them,
 * so a nudge cannot carry a tool past its limits.
 */
#include "repair/drag_mapping.h"

#include "platform/core/screen.h"

namespace step_pattern {

namespace {

// Windows are half-widths in world units, so 0.15 allows a total travel of 0.3.
constexpr float kUprightWindow = 0.15f;
constexpr float kPolishingWindow = 0.25f;
constexpr float kUprightNudge = 0.1f;
constexpr float kToolAxisNudge = 0.05f;

// Upright limits: xMin..xMax bound world z, zMin..zMax bound world y.
void ClampUpright(eng::Vec3& p, const std::optional<Bounds>& limits) {
    if (!limits) return;
    p.z = eng::Clamp(p.z, limits->xMin, limits->xMax);
    p.y = eng::Clamp(p.y, limits->zMin, limits->zMax);
}

// Level limits: xMin..xMax bound world x, zMin..zMax bound world z.
void ClampLevel(eng::Vec3& p, const std::optional<Bounds>& limits) {
    if (!limits) return;
    p.x = eng::Clamp(p.x, limits->xMin, limits->xMax);
    p.z = eng::Clamp(p.z, limits->zMin, limits->zMax);
}

float WithinWindow(float v, float centre, float window) { return eng::Clamp(v, centre - window, centre + window); }

}  // namespace

eng::Vec2 HalfScreen() {
    // The division is done on integers before the cast: a width of 1081 gives 540.
    return {static_cast<float>(eng::screen::Width() / 2), static_cast<float>(eng::screen::Height() / 2)};
}

// With half width 540 and amplitude 0.1, an offset of 0 gives 0 and an offset of 270 gives -0.05.
float NudgeFromRight(float offsetX, float halfWidth, float amplitude) {
    return eng::Lerp(amplitude, -amplitude, eng::InverseLerp(-halfWidth, halfWidth, offsetX));
}

float NudgeFromUp(float offsetY, float halfHeight, float amplitude) {
    return eng::Lerp(-amplitude, amplitude, eng::InverseLerp(-halfHeight, halfHeight, offsetY));
}

// The reversed range flips the sign: 0.1 above the start z gives -0.4.
float ShoeTurnInput(float z, float startZ) { return eng::Lerp(-1.0f, 1.0f, eng::InverseLerp(0.25f, -0.25f, z - startZ)); }

// The x window is centred on the start point, and the limits leave x alone. Moving the finger
// right on the screen pushes the tool toward negative z.
eng::Vec3 UprightDrag(const eng::Vec3& finger, const eng::Vec2& offset, const eng::Vec2& halfScreen,
                      const eng::Vec3& start, const std::optional<Bounds>& limits) {
    eng::Vec3 p{WithinWindow(finger.x, start.x, kUprightWindow),
                finger.y + NudgeFromUp(offset.y, halfScreen.y, kUprightNudge),
                finger.z + NudgeFromRight(offset.x, halfScreen.x, kUprightNudge)};
    ClampUpright(p, limits);
    return p;
}

eng::Vec3 PolishingDrag(const eng::Vec3& finger, const eng::Vec3& start, const std::optional<Bounds>& limits) {
    eng::Vec3 p{WithinWindow(finger.x, start.x, kPolishingWindow), finger.y, finger.z};
    ClampUpright(p, limits);
    return p;
}

eng::Vec3 ScraperDrag(const eng::Vec3& finger, const eng::Vec3& start, const std::optional<Bounds>& limits) {
    eng::Vec3 p{WithinWindow(finger.x, start.x, kUprightWindow), finger.y, finger.z};
    ClampUpright(p, limits);
    return p;
}

eng::Vec3 ToolAxisDrag(const eng::Vec3& finger, const eng::Vec2& offset, const eng::Vec2& halfScreen,
                       const eng::Quat& toolRotation, const eng::Vec3& start) {
    // The axes are crossed on purpose of the mapping below: sideways finger movement pushes along
    // up, and vertical movement along right.
    const eng::Vec3 up = toolRotation * eng::UpOf(toolRotation) * kToolAxisNudge;
    const eng::Vec3 right = toolRotation * eng::RightOf(toolRotation) * kToolAxisNudge;
    const eng::Vec3 across = eng::Lerp(-up, up, eng::InverseLerp(-halfScreen.x, halfScreen.x, offset.x));
    const eng::Vec3 along = eng::Lerp(-right, right, eng::InverseLerp(-halfScreen.y, halfScreen.y, offset.y));
    const eng::Vec3 n = finger + across + along;
    return {n.x, WithinWindow(n.y, start.y, kUprightWindow), n.z};
}

eng::Vec3 LevelDrag(const eng::Vec3& finger, float height, const std::optional<Bounds>& limits) {
    eng::Vec3 p{finger.x, height, finger.z};
    ClampLevel(p, limits);
    return p;
}

eng::Vec3 LevelNudgeDrag(const eng::Vec3& finger, const eng::Vec2& offset, const eng::Vec2& halfScreen, float height,
                         const std::optional<Bounds>& limits) {
    // Limiting first makes the nudge count from the edge. With x limited to 1, a finger at 1.5 and
    // a nudge of -0.15 give 0.85; limiting only at the end would leave the tool at 1.
    eng::Vec3 p = LevelDrag(finger, height, limits);
    p.z += NudgeFromRight(offset.x, halfScreen.x, kLevelNudge);
    p.x += NudgeFromUp(offset.y, halfScreen.y, kLevelNudge);
    ClampLevel(p, limits);
    return p;
}

}  // namespace step_pattern
