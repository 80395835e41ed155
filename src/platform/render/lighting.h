#pragma once
// The shop's light rig: a warm key from the upper left, a cool fill from the right, a sky/ground
// ambient high enough that nothing goes black, and a soft rim. The lit shaders get these values as
// uniforms; LitColor is the same sum on the CPU, for checks and tools.
#include "platform/core/math.h"

namespace eng {

struct LightRig {
    Vec3 keyDirection = glm::normalize(Vec3(-0.55f, 0.75f, -0.45f));  // towards the light
    Vec3 keyColor{1.0f, 0.93f, 0.82f};
    float keyIntensity = 0.62f;
    Vec3 fillDirection = glm::normalize(Vec3(0.85f, 0.15f, -0.35f));
    Vec3 fillColor{0.30f, 0.36f, 0.46f};
    Vec3 ambientSky{0.42f, 0.41f, 0.40f};
    Vec3 ambientGround{0.40f, 0.36f, 0.32f};  // high enough that undersides stay warm, never near black
    Vec3 rimColor{0.28f, 0.27f, 0.25f};
    float rimPower = 3.0f;
};

const LightRig& DefaultLightRig();

// Lit colour of a surface of colour `albedo` with unit `normal`, seen along unit `toViewer`.
Vec3 LitColor(const LightRig& rig, const Vec3& albedo, const Vec3& normal, const Vec3& toViewer);

}  // namespace eng
