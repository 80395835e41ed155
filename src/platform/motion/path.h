#pragma once
// A curve authored in the scene file: control points in the object's own space, open or closed,
// smooth through its points (uniform Catmull-Rom: unevenly spaced points may overshoot a little)
// or straight between them.
//
//   {"type": "Path", "points": [[0, 0, 0], [1, 0, 2], [3, 0, 2]], "closed": false, "smooth": true}
//
// Distances are measured along the curve in the object's own units and follow the end rule
// "stop": below 0 they give the start, beyond the length the end. The arc length is tabulated
// once, when the path is loaded or its points change.
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Path : public Component {
    ENG_TYPE(Path, Component)
public:
    float Length() const;
    // World space.
    Vec3 PointAtDistance(float distance) const;
    // Unit direction of travel in world space.
    Vec3 DirectionAtDistance(float distance) const;
    // Forward along the curve, up towards world up.
    Quat RotationAtDistance(float distance) const;

    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth);

    void Awake() override { Tabulate(); }

    static void Reflect(TypeBuilder<Path>& t) {
        t.Field("points", &Path::points_).Field("closed", &Path::closed_).Field("smooth", &Path::smooth_);
    }

private:
    // Distance along the curve of a curve parameter: segment index plus the fraction within it.
    struct Sample {
        float distance;
        float parameter;
    };
    void Tabulate() const;
    const std::vector<Sample>& Table() const;
    float ParameterAt(float distance) const;
    int SegmentCount() const;
    const Vec3& PointWrapped(int index) const;
    Vec3 LocalPoint(float parameter) const;
    Vec3 LocalTangent(float parameter) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    bool smooth_ = true;
    mutable std::vector<Sample> table_;
    mutable bool tableStale_ = true;
};

}  // namespace eng
