#include "steps/oldshoe/leather_strokes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace leather_strokes {

namespace {

constexpr float kMinLearnPixels = 25;  // a finger move shorter than this teaches nothing
constexpr float kMinGain = 0.2f, kMaxGain = 3.0f;

// The leather's surface that faces the camera, as screen points.
std::vector<eng::Vec2> VisibleLeather(const eng::GameObject& leather, const eng::Camera& camera) {
    std::vector<eng::Vec2> points;
    const auto* filter = leather.GetComponent<eng::MeshFilter>();
    const eng::Mesh* mesh = filter ? filter->DrawnMesh() : nullptr;
    if (!mesh) return points;
    const eng::Transform& t = leather.transform();
    const eng::Vec3 eye = camera.transform().Position();
    for (size_t i = 0; i < mesh->vertices.size() && i < mesh->normals.size(); ++i) {
        const eng::Vec3 p = t.TransformPoint(mesh->vertices[i]);
        if (glm::dot(t.TransformDirection(mesh->normals[i]), eye - p) <= 0) continue;
        if (const std::optional<eng::Vec2> pixel = autoplay::ScreenPointOf(p)) points.push_back(*pixel);
    }
    return points;
}

// Where a finger takes hold of the tool: its middle, or the middle of what shows of it.
std::optional<eng::Vec2> Grip(const eng::GameObject& tool) {
    if (std::optional<eng::Vec2> middle = autoplay::ScreenPointOf(tool.transform().Position())) return middle;
    const std::optional<autoplay::ScreenRect> bounds = autoplay::ScreenBoundsOf(tool);
    if (!bounds) return std::nullopt;
    const autoplay::ScreenRect shown{glm::max(bounds->min, eng::Vec2(0)),
                                     glm::min(bounds->max, eng::Vec2(eng::screen::Width(), eng::screen::Height()))};
    if (shown.Size().x <= 0 || shown.Size().y <= 0) return std::nullopt;
    return shown.Center();
}

// From the leftmost to the rightmost point of the surface near height y (looking further off when
// none is that near); nothing when the surface has no point at all.
std::optional<std::pair<float, float>> RowSpan(const std::vector<eng::Vec2>& surface, float y, float spacing, float height) {
    for (float reach = spacing * 0.5f; reach <= height + spacing; reach *= 2) {
        std::optional<std::pair<float, float>> span;
        for (const eng::Vec2& p : surface) {
            if (std::abs(p.y - y) > reach) continue;
            span = span ? std::pair(std::min(span->first, p.x), std::max(span->second, p.x)) : std::pair(p.x, p.x);
        }
        if (span) return span;
    }
    return std::nullopt;
}

float Depth(const eng::Camera& camera, const eng::Vec3& p) { return camera.WorldToScreenPoint(p).z; }

eng::Vec2 OnScreen(const eng::Vec2& p) {
    return glm::clamp(p, eng::Vec2(1), eng::Vec2(eng::screen::Width() - 1, eng::screen::Height() - 1));
}

}  // namespace

std::optional<eng::Vec2> SpotOnScreen(const eng::GameObject& tool, const eng::GameObject& leather) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    const eng::Transform& t = tool.transform();
    eng::physics::RaycastHit hit;
    if (eng::physics::Raycast(t.Position(), t.Forward(), hit) && hit.gameObject == &leather)
        return autoplay::ScreenPointOf(hit.point);
    const auto* filter = leather.GetComponent<eng::MeshFilter>();
    const eng::Mesh* mesh = filter ? filter->DrawnMesh() : nullptr;
    const eng::Vec3 middle = leather.transform().TransformPoint(mesh ? mesh->ComputeBounds().Center() : eng::Vec3(0));
    const eng::Vec3 facing = camera->transform().Forward();
    const float along = glm::dot(t.Forward(), facing);
    if (std::abs(along) < 1e-4f) return std::nullopt;
    const float distance = glm::dot(middle - t.Position(), facing) / along;
    if (distance <= 0) return std::nullopt;
    return autoplay::ScreenPointOf(t.Position() + t.Forward() * distance);
}

void Sweeper::Learn(const eng::Vec2& spotNow) {
    if (!last_) return;
    const eng::Vec2 finger = last_->fingerEnd - last_->finger, spot = spotNow - last_->spot;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(finger[axis]) < kMinLearnPixels) continue;
        // A stroke that met the end of the tool's reach teaches little: keep near the first guess.
        const float seen = std::clamp(spot[axis] / finger[axis], guess_ * 0.6f, guess_ * 1.8f);
        gain_[axis] = 0.5f * (gain_[axis] + seen);
    }
}

std::optional<autoplay::Gesture> Sweeper::Next(const eng::GameObject& tool, const eng::GameObject& leather) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    const std::optional<eng::Vec2> grip = Grip(tool);
    const std::vector<eng::Vec2> surface = VisibleLeather(leather, *camera);
    if (!grip || surface.empty()) return std::nullopt;
    // When the tool points off the leather, its spot is where it was from the tool last time.
    std::optional<eng::Vec2> spot = SpotOnScreen(tool, leather);
    const bool seen = spot.has_value();
    if (seen) spotFromGrip_ = *spot - *grip;
    else spot = *grip + spotFromGrip_;
    if (gain_.x == 0) {
        // A first guess: what is nearer moves more on the screen.
        eng::physics::RaycastHit hit;
        const eng::Transform& t = tool.transform();
        const float spotDepth = eng::physics::Raycast(t.Position(), t.Forward(), hit) ? Depth(*camera, hit.point)
                                                                                       : Depth(*camera, leather.transform().Position());
        guess_ = std::clamp(Depth(*camera, t.Position()) / std::max(spotDepth, 1e-3f), kMinGain, kMaxGain);
        gain_ = eng::Vec2(guess_);
    }
    if (seen) Learn(*spot);

    float top = surface.front().y, bottom = top;
    for (const eng::Vec2& p : surface) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    const int rows = std::max(1, static_cast<int>(std::ceil((top - bottom) / pace_.rowSpacing)));
    // The finger goes where the spot must go, scaled by what the spot does for a finger's move.
    std::vector<eng::Vec2> path{*grip};
    for (int n = 0; n < pace_.rowsPerStroke; ++n) {
        if (row_ >= rows) {
            if (n > 0) break;  // a pass ends with its own stroke
            row_ = 0;
            ++pass_;
        }
        // Every other pass runs between the rows of the one before.
        const float y = top - pace_.rowSpacing * (static_cast<float>(row_) + (pass_ % 2 ? 1.0f : 0.5f));
        const std::optional<std::pair<float, float>> span = RowSpan(surface, y, pace_.rowSpacing, top - bottom);
        const bool rightwards = row_ % 2 == 0;
        ++row_;
        if (!span) continue;
        const float left = span->first - pace_.edgeOverrun, right = span->second + pace_.edgeOverrun;
        for (const float x : {rightwards ? left : right, rightwards ? right : left})
            path.push_back(OnScreen(*grip + (eng::Vec2(x, y) - *spot) / gain_));
    }
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    // Only a stroke that started from a spot seen can teach anything.
    if (seen) last_ = Planned{*grip, *spot, path.back()};
    else last_.reset();
    return autoplay::Drag(path, std::max(0.3f, length / pace_.pixelsPerSecond));
}

}  // namespace leather_strokes
