#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat QuatFromEuler(const Vec3& e) {
    return AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward);
}

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w + 0.0f;  // -0 becomes +0
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // In double: near x = +-90 the terms that give y and z are small differences of products, and
    // float leaves too few digits of them.
    const glm::dquat q = glm::normalize(glm::dquat(qIn));
    // Columns of the rotation matrix M = Ry * Rx * Rz, m[col][row]: M[1][2] (row 1, col 2) = -sin(x).
    const glm::dmat3 m = glm::mat3_cast(q);
    const double sinX = -m[2][1];
    const double cosX = std::hypot(m[0][1], m[1][1]);
    const double x = std::atan2(sinX, cosX);
    double y, z;
    if (cosX > 1e-12) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y - z (at +90) or y + z (at -90) is known; z is folded into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    const auto degrees = [](double radians) { return WrapDegrees(static_cast<float>(glm::degrees(radians))); };
    return {degrees(x), degrees(y), degrees(z)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-8f) return Quat(1, 0, 0, 0);
    const Vec3 forward = forwardIn / len;
    Vec3 right = glm::cross(upIn, forward);
    if (glm::length(right) < 1e-6f) {
        // Looking straight along up: pick any right that is perpendicular.
        right = glm::cross(std::abs(forward.y) < 0.9f ? kUp : kForward, forward);
    }
    right = glm::normalize(right);
    const Vec3 up = glm::cross(forward, right);
    glm::mat3 m;
    m[0] = right;
    m[1] = up;
    m[2] = forward;
    return glm::normalize(glm::quat_cast(m));
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // default mode: half to even

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// xorshift128+: small, fast and the same on every machine.
void Random::Seed(uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    for (auto& s : state_) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        s = x ^ (x >> 31);
    }
    if (state_[0] == 0 && state_[1] == 0) state_[0] = 1;
}

uint64_t Random::NextU64() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

float Random::Range(float lo, float hi) {
    // 24 random bits over [0, 2^24] inclusive so both ends can come up.
    const double u = static_cast<double>(NextU64() % ((1ull << 24) + 1)) / static_cast<double>(1ull << 24);
    return static_cast<float>(lo + (hi - lo) * u);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(NextU64() % span));
}

}  // namespace eng
