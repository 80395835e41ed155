#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"

namespace math_test {

using eng::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerReadBackLiesInZeroTo360) {
    struct Case {
        Vec3 in, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{45, 270, 300}, {45, 270, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(eng::EulerFromQuat(eng::QuatFromEuler(c.in)), c.expected, 2e-3f);
    }
}

float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// Near x = +-90 the y and z terms are small differences; the read-back must still give the
// rotation it was made from, and the angles too down to 0.2 degrees from the lock. Closer in, the
// float quaternion itself holds y and z only to about 1e-7 / cos(x) radians (their sum or
// difference stays sharp); at exactly +-90 they are folded together.
TEST(Math, EulerReadBackReproducesTheRotationNearTheLock) {
    struct Case {
        Vec3 in, expected;
        bool anglesKept;
    };
    const Case cases[] = {
        {{89.8f, 30, 20}, {89.8f, 30, 20}, true},
        {{-89.8f, 30, 20}, {270.2f, 30, 20}, true},
        {{89.5f, 250, 340}, {89.5f, 250, 340}, true},
        {{-89.8f, 100, 250}, {270.2f, 100, 250}, true},
        {{90.2f, 0, 0}, {89.8f, 180, 180}, true},
        {{0, 0, -0.0f}, {0, 0, 0}, true},
        {{90, 30, 20}, {90, 10, 0}, false},
        {{-90, 30, 20}, {270, 50, 0}, false},
        {{89.999f, 30, 20}, {}, false},
        {{-89.99f, 100, 250}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const eng::Quat q = eng::QuatFromEuler(c.in);
        const Vec3 back = eng::EulerFromQuat(q);
        EXPECT_LT(AngleBetween(eng::QuatFromEuler(back), q), 1e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(std::signbit(back[i])) << i;
            EXPECT_LT(back[i], 360.0f) << i;
        }
        if (c.anglesKept) ExpectNear(back, c.expected, 1e-3f);
    }
    // Rotations whose matrices hold -0 terms.
    for (const eng::Quat& q : {eng::Quat(1, -0.0f, 0, 0), eng::Quat(0, 0, -1, -0.0f), eng::Quat(-0.0f, 0, 0, 1)}) {
        const Vec3 back = eng::EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::signbit(back[i])) << back.x << "," << back.y << "," << back.z;
    }
}

TEST(Math, EulerOrderIsZThenXThenY) {
    // z first: the tilt of 90 about z turns right into up; then y turns the result about world y.
    const eng::Quat q = eng::QuatFromEuler({0, 90, 90});
    ExpectNear(q * eng::kRight, {0, 1, 0});
    ExpectNear(q * eng::kForward, {1, 0, 0});
}

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
    ExpectNear(eng::QuatFromEuler({0, 90, 0}) * eng::kForward, {1, 0, 0});
}

TEST(Math, CameraLookingAlongMinusXHasRightPlusZ) {
    const eng::Quat q = eng::LookRotation({-1, 0, 0});
    ExpectNear(eng::RightOf(q), {0, 0, 1});
    ExpectNear(eng::UpOf(q), {0, 1, 0});
    ExpectNear(eng::ForwardOf(q), {-1, 0, 0});
    ExpectNear(eng::EulerFromQuat(q), {0, 270, 0}, 1e-3f);
}

TEST(Math, LerpAndInverseLerpClamp) {
    EXPECT_FLOAT_EQ(eng::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(eng::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(eng::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(eng::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_FLOAT_EQ(eng::InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);
}

TEST(Math, RoundingGoesHalfToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [v, expected] : cases) EXPECT_EQ(eng::RoundToInt(v), expected) << v;
}

TEST(Math, RandomRangesAndSeeds) {
    eng::Random a(7), b(7), c(8);
    bool sawLow = false, sawHigh = false, differs = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = a.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper end is excluded
        EXPECT_EQ(v, b.Range(0, 3));
        differs |= v != c.Range(0, 3);
        const float f = a.Range(0.0f, 1.0f);
        b.Range(0.0f, 1.0f);
        c.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace math_test
