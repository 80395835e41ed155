/*
 * Checks that a path answers by distance travelled from its first point: its length, and the
 * point, direction and rotation there, for straight and smooth, open and closed paths. The fixture
 * puts a path on a new object in the current scene and shuts the engine down afterwards, so a path
 * lives for one test. Results are compared in world space, so moving or turning the object moves
 * the answers too.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/motion/path.h"

namespace path_test {

using eng::Vec3;

// Compares axis by axis, so a failure tells which component is off. The bound is inclusive: a
// tolerance of 0 demands exact values.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PathTest : public testing::Test {
protected:
    void TearDown() override { eng::Engine::Get().Shutdown(); }
    // The reference stays usable until TearDown shuts the engine down, so one test can hold
    // several paths at once.
    eng::Path& MakePath(std::vector<Vec3> points, bool closed, bool smooth) {
        eng::Path* path = eng::CurrentScene().CreateObject("Path")->AddComponent<eng::Path>();
        path->SetPoints(std::move(points));
        path->SetClosed(closed);
        path->SetSmooth(smooth);
        return *path;
    }
};

// An L in the ground plane: 3 along x, then 4 along z.
const std::vector<Vec3> kEll = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};

TEST_F(PathTest, PolylineLengthPointsAndTheStopRule) {
    const eng::Path& open = MakePath(kEll, false, false);
    const eng::Path& closed = MakePath(kEll, true, false);
    EXPECT_FLOAT_EQ(open.Length(), 7);
    // The closing edge from (3, 0, 4) back to the origin is the 5 of a 3-4-5 triangle: 3 + 4 + 5 =
    // 12.
    EXPECT_FLOAT_EQ(closed.Length(), 12);

    struct Case {
        const eng::Path* path;
        float distance;
        Vec3 point;
    };
    // Distances outside the path stop at its ends, on the closed path too: 13 of 12 gives the
    // start, where wrapping round would give (1, 0, 0). At 9.5 the point is 2.5 into the closing
    // edge of 5.
    const Case cases[] = {
        {&open, -2, {0, 0, 0}},   {&open, 0, {0, 0, 0}},    {&open, 1.5f, {1.5f, 0, 0}},
        {&open, 3, {3, 0, 0}},    {&open, 5, {3, 0, 2}},    {&open, 7, {3, 0, 4}},
        {&open, 50, {3, 0, 4}},   {&closed, 9.5f, {1.5f, 0, 2}},  // halfway back along the diagonal
        {&closed, 12, {0, 0, 0}}, {&closed, 13, {0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectNear(c.path->PointAtDistance(c.distance), c.point, 1e-5f,
                   (c.path == &open ? "open at " : "closed at ") + std::to_string(c.distance));
}

TEST_F(PathTest, PointsAndRotationsFollowTheObject) {
    eng::Path& path = MakePath(kEll, false, false);
    path.transform().SetPosition({10, 1, 0});
    path.transform().SetEulerAngles({0, 90, 0});  // local x runs along world -z, local z along world x

    ExpectNear(path.PointAtDistance(1), {10, 1, -1}, 1e-5f, "point");
    struct Case {
        float distance;
        Vec3 forward;
    };
    // Distances -1 and 9 lie off the path of length 7 and take the direction of the nearest leg.
    for (const Case& c : {Case{1, {0, 0, -1}}, Case{5, {1, 0, 0}}, Case{-1, {0, 0, -1}}, Case{9, {1, 0, 0}}}) {
        const eng::Quat q = path.RotationAtDistance(c.distance);
        ExpectNear(eng::ForwardOf(q), c.forward, 1e-5f, "forward at " + std::to_string(c.distance));
        ExpectNear(eng::UpOf(q), {0, 1, 0}, 1e-5f, "up at " + std::to_string(c.distance));
    }
}

TEST_F(PathTest, SmoothClosedCurvePassesThroughItsPoints) {
    // Four points on the unit circle: the curve runs through each at a quarter of its length.
    const eng::Path& ring = MakePath({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, true, true);
    const float length = ring.Length();
    // The bounds are about 5.66 and 6.28.
    EXPECT_GT(length, 4 * std::sqrt(2.0f));  // longer than the chords, shorter than the circle
    EXPECT_LT(length, 2 * glm::pi<float>());
    ExpectNear(ring.PointAtDistance(0), {1, 0, 0}, 1e-5f, "start");
    ExpectNear(ring.PointAtDistance(length / 4), {0, 0, 1}, 1e-3f, "quarter");
    ExpectNear(ring.PointAtDistance(length / 2), {-1, 0, 0}, 1e-3f, "half");
    ExpectNear(ring.DirectionAtDistance(0), {0, 0, 1}, 1e-5f, "tangent at the start");
}

TEST_F(PathTest, AuthoredInAFileAndRetabulatedOnChange) {
    const eng::Json objects = eng::Json::parse(R"([{"name": "Road", "components": [
        {"type": "Path", "points": [[0, 0, 0], [0, 0, 2], [0, 0, 2], [0, 0, 5]], "smooth": false}]}])");
    eng::LoadContext ctx("road.json");
    eng::GameObject* road = eng::CurrentScene().Adopt(eng::BuildObjects(objects, ctx));
    eng::Path& path = *road->GetComponent<eng::Path>();
    EXPECT_NEAR(path.Length(), 5, 1e-4f);
    // The repeated point makes a leg of no length at distance 2, which has no direction of its
    // own; the answer must come from a neighbouring leg.
    ExpectNear(path.DirectionAtDistance(2), {0, 0, 1}, 1e-5f, "at the repeated point");

    // Length was already asked for above, so a value kept from the old points would show here as
    // 5.
    path.SetPoints({{0, 0, 0}, {0, 0, 1}});
    EXPECT_NEAR(path.Length(), 1, 1e-5f);
    path.SetPoints({{4, 0, 0}});
    EXPECT_EQ(path.Length(), 0);
    ExpectNear(path.PointAtDistance(3), {4, 0, 0}, 0, "a single point");
    path.SetPoints({});
    ExpectNear(path.PointAtDistance(1), road->transform().Position(), 0, "no points: the object");
    // A curve that never moves still gives a usable direction.
    path.SetSmooth(true);
    path.SetPoints({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(path.Length(), 0);
    ExpectNear(path.DirectionAtDistance(0), road->transform().Forward(), 1e-6f, "a stalled curve");
}

}  // namespace path_test
