#pragma once
// Where a dragged tool goes. Every mapping starts from `finger`: the world point under the pointer
// at the grab depth, minus the grab offset, so the tool keeps the offset it had from the finger at
// the press. `offset` is the pointer's screen offset from the press, `halfScreen` half the screen
// in whole pixels, `start` the tool's start point (startInstrPos) and `limits` the step's applied
// control limits (none unless isLimitingControl).
#include <optional>

#include "platform/core/math.h"
#include "repair/step_pattern.h"

namespace step_pattern {

enum class Drag {
    upright,     // vertical plane, x window +-0.15, nudged by the finger's offset, turns the shoe
    polishing,   // upright without nudge or shoe turn, x window +-0.25, moves without a press
    scraper,     // upright without nudge or shoe turn
    toolAxis,    // nudged along the tool's own axes, height window +-0.15, never limited, moves without a press
    level,       // horizontal plane at the height of the press
    levelNudge,  // level, nudged by the finger's offset, limited before and after the nudge
};

// How far the level drag with nudge pushes the tool, at half a screen of finger offset.
inline constexpr float kLevelNudge = 0.3f;

// The grab depth field of the input is toInstrumDist for these drags and toHamDist for the others.
constexpr bool GrabsLikeUpright(Drag d) { return d == Drag::upright || d == Drag::polishing || d == Drag::toolAxis; }
constexpr bool IsLevel(Drag d) { return d == Drag::level || d == Drag::levelNudge; }
// These drags also move while the pointer is held without an accepted press.
constexpr bool IgnoresPressed(Drag d) { return d == Drag::polishing || d == Drag::toolAxis; }
// These keep dragTouch and raznica up to date each held frame.
constexpr bool TracksFingerOffset(Drag d) { return d != Drag::scraper && d != Drag::level; }

// Half the screen in whole pixels (the remainder discarded).
eng::Vec2 HalfScreen();

// The finger's screen offset as a push of up to +-amplitude: right pushes toward -amplitude,
// up toward +amplitude; the full push is reached at half a screen.
float NudgeFromRight(float offsetX, float halfWidth, float amplitude);
float NudgeFromUp(float offsetY, float halfHeight, float amplitude);
// The shoe turn for a tool at world z: -1..1, full at 0.25 from start z, toward the opposite side.
float ShoeTurnInput(float z, float startZ);

eng::Vec3 UprightDrag(const eng::Vec3& finger, const eng::Vec2& offset, const eng::Vec2& halfScreen,
                      const eng::Vec3& start, const std::optional<Bounds>& limits);
eng::Vec3 PolishingDrag(const eng::Vec3& finger, const eng::Vec3& start, const std::optional<Bounds>& limits);
eng::Vec3 ScraperDrag(const eng::Vec3& finger, const eng::Vec3& start, const std::optional<Bounds>& limits);
// `toolRotation` is the tool's world rotation, applied to its own (already rotated) up and right axes.
eng::Vec3 ToolAxisDrag(const eng::Vec3& finger, const eng::Vec2& offset, const eng::Vec2& halfScreen,
                       const eng::Quat& toolRotation, const eng::Vec3& start);
eng::Vec3 LevelDrag(const eng::Vec3& finger, float height, const std::optional<Bounds>& limits);
eng::Vec3 LevelNudgeDrag(const eng::Vec3& finger, const eng::Vec2& offset, const eng::Vec2& halfScreen, float height,
                         const std::optional<Bounds>& limits);

}  // namespace step_pattern
