#pragma once
// A perspective camera. Its projection maths (screen to world, screen point to ray) works without
// any drawing, so headless runs and tests can aim through it.
#include "platform/core/object.h"

namespace eng {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENG_TYPE(Camera, Component)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200;
    Color clearColor{0.96f, 0.91f, 0.82f, 1};
    // A vertical gradient behind everything when set: bottom colour to top colour.
    bool gradientBackground = false;
    Color backgroundBottom{0.96f, 0.91f, 0.82f, 1};
    Color backgroundTop{0.62f, 0.72f, 0.60f, 1};
    int depth = 0;  // cameras draw in increasing depth

    // The first enabled camera of the scene with the lowest depth.
    static Camera* Main();

    float Aspect() const;  // screen width / height
    // The point at depth `screenPoint.z` along the forward axis that projects onto pixel (x, y)
    // (pixels from the bottom-left corner).
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;  // z: depth along forward
    Ray ScreenPointToRay(const Vec2& pixel) const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace eng
