/*
 * Turns a distance along a curve into a world-space point, direction or rotation. Curve positions
 * are a parameter, the segment index plus a fraction, which does not advance evenly with distance,
 * so a table of cumulative lengths maps one to the other. Setters only mark that table stale; the
 * next distance query rebuilds it, even through const methods. Evaluation stays in local space and
 * the object's transform is applied last, so moving the object needs no new table.
 */
#include "platform/motion/path.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_REGISTER(Path)

namespace {
// Samples per smooth segment: a chord error well under a millimetre for shoe-sized curves.
constexpr int kSmoothSamples = 32;
}  // namespace

void Path::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    tableStale_ = true;
}

void Path::SetClosed(bool closed) {
    closed_ = closed;
    tableStale_ = true;
}

void Path::SetSmooth(bool smooth) {
    smooth_ = smooth;
    tableStale_ = true;
}

int Path::SegmentCount() const {
    const int n = static_cast<int>(points_.size());
    // A closed path has one extra segment back to the start: 4 points give 4 segments closed, 3
    // open.
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

// Neighbours of the ends of an open path repeat the end points.
const Vec3& Path::PointWrapped(int index) const {
    const int n = static_cast<int>(points_.size());
    // C++ remainders keep the sign, hence the second step: with 4 points, index -1 becomes 3.
    if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
    return points_[static_cast<size_t>(std::clamp(index, 0, n - 1))];
}

Vec3 Path::LocalPoint(float parameter) const {
    if (points_.empty()) return Vec3(0);
    const int segments = SegmentCount();
    if (segments == 0) return points_[0];
    // The end parameter equals the segment count, so it is held to the last segment with t = 1:
    // with 2 segments, 2.0 gives i = 1, t = 1.
    const int i = std::min(static_cast<int>(parameter), segments - 1);
    const float t = parameter - static_cast<float>(i);
    const Vec3& p1 = PointWrapped(i);
    const Vec3& p2 = PointWrapped(i + 1);
    if (!smooth_) return p1 + (p2 - p1) * t;
    const Vec3& p0 = PointWrapped(i - 1);
    const Vec3& p3 = PointWrapped(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Derivative of LocalPoint by the parameter, so its length varies and callers must normalize it.
Vec3 Path::LocalTangent(float parameter) const {
    const int segments = SegmentCount();
    if (segments == 0) return kForward;
    const int i = std::min(static_cast<int>(parameter), segments - 1);
    const float t = parameter - static_cast<float>(i);
    const Vec3& p1 = PointWrapped(i);
    const Vec3& p2 = PointWrapped(i + 1);
    if (!smooth_) return p2 - p1;
    const Vec3& p0 = PointWrapped(i - 1);
    const Vec3& p3 = PointWrapped(i + 2);
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
}

void Path::Tabulate() const {
    table_.clear();
    tableStale_ = false;
    const int segments = SegmentCount();
    if (segments == 0) return;
    // Distance grows linearly with the parameter on a straight segment, so its end alone is
    // enough.
    const int perSegment = smooth_ ? kSmoothSamples : 1;
    table_.reserve(static_cast<size_t>(segments * perSegment + 1));
    table_.push_back({0, 0});
    float distance = 0;
    Vec3 previous = LocalPoint(0);
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= perSegment; ++k) {
            const float parameter = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(perSegment);
            const Vec3 p = LocalPoint(parameter);
            distance += glm::length(p - previous);
            previous = p;
            table_.push_back({distance, parameter});
        }
}

const std::vector<Path::Sample>& Path::Table() const {
    if (tableStale_) Tabulate();
    return table_;
}

float Path::Length() const {
    const auto& table = Table();
    return table.empty() ? 0.0f : table.back().distance;
}

float Path::ParameterAt(float distance) const {
    const auto& table = Table();
    if (table.empty()) return 0;
    if (!(distance > 0)) return 0;  // also NaN
    // With the check above, this keeps the search strictly inside the table, so both hi and hi - 1
    // exist.
    if (distance >= table.back().distance) return table.back().parameter;
    auto hi = std::upper_bound(table.begin(), table.end(), distance,
                               [](float d, const Sample& s) { return d < s.distance; });
    auto lo = hi - 1;
    const float span = hi->distance - lo->distance;
    const float f = span > 0 ? (distance - lo->distance) / span : 0;
    // Straight segments of length 3 and 4 give entries (0, 0), (3, 1), (7, 2); distance 5 lies
    // halfway between the last two, giving parameter 1.5.
    return lo->parameter + (hi->parameter - lo->parameter) * f;
}

Vec3 Path::PointAtDistance(float distance) const {
    return transform().TransformPoint(LocalPoint(ParameterAt(distance)));
}

Vec3 Path::DirectionAtDistance(float distance) const {
    const float parameter = ParameterAt(distance);
    Vec3 tangent = LocalTangent(parameter);
    if (glm::length(tangent) < 1e-6f) {
        // Repeated points stall the curve; look along the chord to a little further on.
        const float step = 1.0f / kSmoothSamples;
        // Both ends are clamped to the parameter range, so at the start or end the chord becomes
        // one-sided.
        tangent = LocalPoint(std::min(parameter + step, static_cast<float>(SegmentCount()))) -
                  LocalPoint(std::max(parameter - step, 0.0f));
    }
    const Vec3 world = transform().TransformVector(tangent);
    const float length = glm::length(world);
    // If even the chord has no length, as when all points coincide, the object's own forward
    // avoids dividing by zero.
    return length > 1e-8f ? world / length : transform().Forward();
}

Quat Path::RotationAtDistance(float distance) const { return LookRotation(DirectionAtDistance(distance), kUp); }

}  // namespace eng
