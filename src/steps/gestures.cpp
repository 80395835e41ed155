/*
 * Turns what a finger should do into timed pointer events, with Hold and Drag as the builders that
 * the other gestures go through. The world-space variants project their points through the main
 * camera once, when called, and pass on pixels, so a finished gesture does not follow a camera or
 * object that moves later. The arrival and stillness checks tell a caller when a view or object
 * has settled enough for such a projection. Only StillWatch keeps state between calls.
 */
#include "steps/gestures.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace autoplay {

namespace {
using Kind = eng::PointerEventKind;
constexpr float kMoveStep = 1.0f / 60.0f;  // a finger reports its position about every frame

// Events are appended unsorted, so builders must add them in time order; Duration reads the last
// one.
void Add(Gesture& g, float at, Kind kind, const eng::Vec2& pixel) { g.events.push_back({at, {kind, pixel}}); }

// The point at distance `d` along a polyline.
eng::Vec2 PointAlong(const std::vector<eng::Vec2>& path, float d) {
    // On a path with segments of 100 and 50 pixels, a distance of 120 uses up the first segment
    // and lands 20/50, or 0.4, along the second. The path must not be empty.
    for (size_t i = 1; i < path.size(); ++i) {
        const float length = glm::distance(path[i - 1], path[i]);
        // The length test keeps two equal neighbouring points from causing a division by zero.
        if (d <= length && length > 0) return glm::mix(path[i - 1], path[i], d / length);
        d -= length;
    }
    // Reached when rounding carries the distance slightly past the end.
    return path.back();
}
}  // namespace

Gesture Tap(const eng::Vec2& pixel) { return Hold(pixel, kTapSeconds); }

Gesture Hold(const eng::Vec2& pixel, float seconds) {
    Gesture g;
    Add(g, 0, Kind::Down, pixel);
    // A negative time becomes 0, so the lift cannot come before the press.
    Add(g, std::max(0.0f, seconds), Kind::Up, pixel);
    return g;
}

Gesture HoldUntil(const eng::Vec2& pixel, std::function<bool()> lift, float atMost) {
    Gesture g = Hold(pixel, atMost);
    g.liftWhen = std::move(lift);
    return g;
}

Gesture Drag(const std::vector<eng::Vec2>& path, float seconds) {
    // An empty path gives a gesture with no events at all: neither a press nor a lift.
    if (path.empty()) return {};
    if (path.size() == 1) return Hold(path.front(), seconds);
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    Gesture g;
    Add(g, 0, Kind::Down, path.front());
    seconds = std::max(seconds, kMoveStep);
    // A drag of 0.12 s needs 7.2 steps, rounded up to 8 moves 0.015 s apart, so the spacing does
    // not exceed kMoveStep.
    const int moves = std::max(1, static_cast<int>(std::ceil(seconds / kMoveStep)));
    for (int i = 1; i <= moves; ++i) {
        // Time and distance share one fraction, which keeps the speed even across segments of
        // different lengths. Moves need not fall on a corner of the path, so a corner between two
        // moves is cut straight.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        Add(g, t * seconds, Kind::Move, PointAlong(path, t * length));
    }
    // The final move already stands at the path's end at this same time, so the lift adds no
    // movement; it must stay after that move.
    Add(g, seconds, Kind::Up, path.back());
    return g;
}

Gesture Swipe(const eng::Vec2& from, const eng::Vec2& to, float seconds) { return Drag({from, to}, seconds); }

Gesture Strokes(const ScreenRect& area, int rows, float seconds) {
    rows = std::max(1, rows);
    std::vector<eng::Vec2> path;
    for (int row = 0; row < rows; ++row) {
        // A single row runs through the centre, which also avoids dividing by rows - 1 = 0. Three
        // rows over a height from 0 to 100 lie at 100, 50 and 0.
        const float y = rows == 1 ? area.Center().y
                                  : area.max.y - area.Size().y * static_cast<float>(row) / static_cast<float>(rows - 1);
        // Alternating the direction makes each row begin on the side where the previous one ended.
        // The links between rows count towards the drag's length and time.
        const bool rightwards = row % 2 == 0;
        path.push_back({rightwards ? area.min.x : area.max.x, y});
        path.push_back({rightwards ? area.max.x : area.min.x, y});
    }
    return Drag(path, seconds);
}

std::optional<eng::Vec2> ScreenPointOf(const eng::Vec3& world) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    const eng::Vec3 p = camera->WorldToScreenPoint(world);
    // The depth test is needed because a point behind the camera can still project to pixel
    // coordinates within the screen.
    const bool onScreen = p.z > camera->nearClip && p.x >= 0 && p.y >= 0 &&
                          p.x <= static_cast<float>(eng::screen::Width()) && p.y <= static_cast<float>(eng::screen::Height());
    if (!onScreen) return std::nullopt;
    return eng::Vec2(p.x, p.y);
}

std::optional<eng::Vec3> WorldPointBeside(const eng::Vec3& world, const eng::Vec2& pixels) {
    const eng::Camera* camera = eng::Camera::Main();
    const std::optional<eng::Vec2> at = ScreenPointOf(world);
    if (!camera || !at) return std::nullopt;
    const eng::Vec2 screen(static_cast<float>(eng::screen::Width()), static_cast<float>(eng::screen::Height()));
    // Keeps one pixel clear of the edges: on a screen 1920 wide, 1900 + 50 becomes 1919. Near an
    // edge the result is therefore closer than the requested offset.
    const eng::Vec2 pixel = glm::clamp(*at + pixels, eng::Vec2(1), screen - 1.0f);
    return camera->ScreenToWorldPoint(eng::Vec3(pixel, camera->WorldToScreenPoint(world).z));
}

std::optional<Gesture> TapWorld(const eng::Vec3& world) {
    const std::optional<eng::Vec2> pixel = ScreenPointOf(world);
    if (!pixel) return std::nullopt;
    return Tap(*pixel);
}

std::optional<Gesture> DragWorld(const std::vector<eng::Vec3>& path, float seconds) {
    std::vector<eng::Vec2> pixels;
    for (const eng::Vec3& p : path) {
        const std::optional<eng::Vec2> pixel = ScreenPointOf(p);
        // One hidden point drops the whole drag, since skipping it would change the path.
        if (!pixel) return std::nullopt;
        pixels.push_back(*pixel);
    }
    return Drag(pixels, seconds);
}

std::optional<Gesture> LevelDragWorld(const eng::Vec3& pressAt, const eng::Vec3& held,
                                      const std::vector<eng::Vec3>& targets, float seconds, float nudge) {
    return LevelDragWorld(pressAt, held, targets, seconds, eng::Vec2(nudge));
}

std::optional<Gesture> LevelDragWorld(const eng::Vec3& pressAt, const eng::Vec3& held,
                                      const std::vector<eng::Vec3>& targets, float seconds, const eng::Vec2& nudge) {
    const eng::Camera* camera = eng::Camera::Main();
    const std::optional<eng::Vec2> press = ScreenPointOf(pressAt);
    if (!camera || !press) return std::nullopt;
    // The held thing follows the finger's point at its own depth, so it moves by that point's
    // movement (plus the nudge): per pixel right and per pixel up, in world x and z.
    const float depth = glm::distance(camera->transform().Position(), held);
    const auto at = [&](const eng::Vec2& pixel) { return camera->ScreenToWorldPoint(eng::Vec3(pixel, depth)); };
    // The movement for one pixel is measured at the press and then used for the whole drag.
    const eng::Vec3 perRight = at(*press + eng::Vec2(1, 0)) - at(*press), perUp = at(*press + eng::Vec2(0, 1)) - at(*press);
    const float halfWidth = static_cast<float>(eng::screen::Width() / 2), halfHeight = static_cast<float>(eng::screen::Height() / 2);
    // The nudge is spread over half a screen: with nudge.y at 0.2 and a width of 1920, each pixel
    // to the right takes 0.2/960, about 0.0002, off world z.
    const glm::mat2 move(perRight.x, perRight.z - nudge.y / halfWidth,  // column: one pixel right
                         perUp.x + nudge.x / halfHeight, perUp.z);      // column: one pixel up
    // Near zero, both pixel directions move the held thing along the same line on the floor, as
    // when the plane is seen edge-on, and no inverse exists.
    if (std::abs(glm::determinant(move)) < 1e-12f) return std::nullopt;
    const glm::mat2 toPixels = glm::inverse(move);
    std::vector<eng::Vec2> path{*press};
    // Each target is measured from `held`, not from the previous target, so a target at `held`
    // maps back to the press pixel.
    for (const eng::Vec3& target : targets) path.push_back(*press + toPixels * eng::Vec2(target.x - held.x, target.z - held.z));
    return Drag(path, seconds);
}

std::optional<ScreenRect> ScreenBoundsOf(const eng::GameObject& object) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    std::optional<ScreenRect> bounds;
    for (const eng::MeshFilter* filter : object.GetComponentsInChildren<eng::MeshFilter>()) {
        const eng::Mesh* mesh = filter->DrawnMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        const eng::Bounds local = mesh->ComputeBounds();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the index choose max or min per axis: corner 5 takes max x, min y
            // and max z.
            const eng::Vec3 p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                              corner & 4 ? local.max.z : local.min.z};
            const eng::Vec3 s = camera->WorldToScreenPoint(filter->transform().TransformPoint(p));
            // Corners behind the near plane have no usable pixel, so an object that is partly
            // behind the camera is bounded by its remaining corners.
            if (s.z <= camera->nearClip) continue;
            const eng::Vec2 pixel(s.x, s.y);
            // The first visible corner starts the rectangle, so no sentinel values are needed. It
            // encloses the projected boxes, which may be larger than the drawn shapes, and is not
            // cut to the screen.
            if (!bounds) bounds = ScreenRect{pixel, pixel};
            bounds->min = glm::min(bounds->min, pixel);
            bounds->max = glm::max(bounds->max, pixel);
        }
    }
    return bounds;
}

bool CameraArrivedAt(const eng::GameObject* anchor) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || !anchor) return false;
    const eng::Transform& at = camera->transform();
    const eng::Transform& target = anchor->transform();
    constexpr float kMetres = 1e-3f, kCosHalfAngle = 0.99999f;  // about half a degree
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    return glm::distance(at.Position(), target.Position()) < kMetres &&
           std::abs(glm::dot(at.Rotation(), target.Rotation())) > kCosHalfAngle;
}

bool StillWatch::Still(const eng::GameObject* object) {
    const std::optional<eng::Mat4> pose = object ? std::optional(object->transform().LocalToWorld()) : std::nullopt;
    // A null object gives no pose, so the answer is no, and the look after it also says no.
    bool still = pose && lastPose_ && watched_ == object;
    // Comparing all four columns catches turning and scaling as well as movement. A drift below
    // 1e-5 per look counts as still.
    for (int column = 0; still && column < 4; ++column) still = glm::distance((*pose)[column], (*lastPose_)[column]) < 1e-5f;
    // Stored whatever the answer, so each look compares with the one just before. Two looks in the
    // same frame would compare a pose with itself, so ask once per frame.
    watched_ = object;
    lastPose_ = pose;
    return still;
}

}  // namespace autoplay
