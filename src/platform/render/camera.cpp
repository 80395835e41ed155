/*
 * Ties a camera's pose and vertical field of view to pixels and matrices. Both point conversions
 * and the projection matrix build the same frustum from fieldOfView and Aspect, so aiming and
 * drawing agree as long as all three change together. Transform scale is left out throughout; only
 * position and rotation count.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace eng {

ENG_REGISTER(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor)
        .Field("gradientBackground", &Camera::gradientBackground)
        .Field("backgroundBottom", &Camera::backgroundBottom)
        .Field("backgroundTop", &Camera::backgroundTop)
        .Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    CurrentScene().ForEachComponent([&](Component& c) {
        // The strict comparison keeps the first camera visited when depths tie; with no enabled
        // camera the result stays null.
        if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->IsActiveAndEnabled())
            if (!best || cam->depth < best->depth) best = cam;
    });
    return best;
}

float Camera::Aspect() const { return static_cast<float>(screen::Width()) / static_cast<float>(screen::Height()); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    // On a 540 x 960 screen with a 60 degree view, pixel (540, 480) at depth 1 gives ndc (1, 0),
    // half height 0.577 and half width 0.325, so the point lies 0.325 to the right of the axis.
    const float ndcX = 2.0f * p.x / static_cast<float>(screen::Width()) - 1.0f;
    const float ndcY = 2.0f * p.y / static_cast<float>(screen::Height()) - 1.0f;
    const float halfHeight = p.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * Aspect();
    const Transform& t = transform();
    const Quat q = t.Rotation();
    return t.Position() + ForwardOf(q) * p.z + RightOf(q) * (ndcX * halfWidth) + UpOf(q) * (ndcY * halfHeight);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.Rotation()) * (w - t.Position());
    const float depthAlong = local.z;
    // A point level with the camera has no projection and would divide by zero. Points behind give
    // a negative z and mirrored x and y, so check z before using the pixel.
    if (std::abs(depthAlong) < 1e-8f) return {0, 0, 0};
    const float halfHeight = depthAlong * std::tan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * Aspect();
    const float ndcX = local.x / halfWidth, ndcY = local.y / halfHeight;
    return {(ndcX + 1) * 0.5f * static_cast<float>(screen::Width()), (ndcY + 1) * 0.5f * static_cast<float>(screen::Height()),
            depthAlong};
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    Ray r;
    r.origin = transform().Position();
    r.direction = glm::normalize(ScreenToWorldPoint(Vec3(pixel, 1.0f)) - r.origin);
    return r;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // World to camera, ignoring scale: camera looks down its +z.
    const Mat4 world = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    // Left-handed to match the +z forward of ViewMatrix, with clip depth from -1 to 1 as OpenGL
    // expects by default.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

}  // namespace eng
