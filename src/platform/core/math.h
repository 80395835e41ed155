#pragma once
// Maths on glm with the engine's conventions: y up, x right, z forward (left-handed, the camera
// looks down its own +z); Euler angles in degrees applied z, then x, then y.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;
};
Color Lerp(const Color& a, const Color& b, float t);

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// q = Ry(y) * Rx(x) * Rz(z), angles in degrees.
Quat QuatFromEuler(const Vec3& eulerDegrees);
// Read-back of QuatFromEuler; every component lies in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose forward is `forward` and whose up leans towards `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);

inline Vec3 RightOf(const Quat& q) { return q * kRight; }
inline Vec3 UpOf(const Quat& q) { return q * kUp; }
inline Vec3 ForwardOf(const Quat& q) { return q * kForward; }

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
// t is clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float v);
// Rounds to the nearest integer, halves to the even neighbour.
int RoundToInt(float v);
// a + b held at the limits of int instead of overflowing.
int SaturatingAdd(int a, int b);

// The one seeded random source of the game.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform in [lo, hi], both ends included.
    float Range(float lo, float hi);
    // Uniform in [lo, hi); lo when hi <= lo.
    int Range(int lo, int hi);
    float Value01() { return Range(0.0f, 1.0f); }

private:
    uint64_t state_[2] = {};
};

}  // namespace eng
