/*
 * Turns a finger position into a lifted object, then into world points for dragging it.
 * PickUpObject measures the depth and offset that FingerPoint takes, so both values must come from
 * the same grab.
 */
#include "repair/object_drag.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "repair/step_pattern.h"

namespace step_pattern {

std::optional<ObjectGrab> PickUpObject(const eng::Vec2& pointer, uint32_t layerMask, float lift) {
    const eng::Camera* camera = SceneCamera();
    ObjectGrab grab;
    if (!camera || !eng::physics::RaycastFromScreen(*camera, pointer, grab.hit, kPickReach, layerMask)) return std::nullopt;
    grab.object = grab.hit.gameObject;
    eng::Transform& t = grab.object->transform();
    grab.startPosition = t.Position();
    t.SetPosition(grab.startPosition + eng::Vec3(0, lift, 0));
    // Depth, offset and height are measured after the lift; with pointer and camera unmoved,
    // FingerPoint then gives back the lifted position and the object doesn't jump.
    const eng::Vec3 lifted = t.Position();
    grab.depth = glm::distance(camera->transform().Position(), lifted);
    grab.offset = camera->ScreenToWorldPoint(eng::Vec3(pointer, grab.depth)) - lifted;
    grab.height = lifted.y;
    return grab;
}

std::optional<eng::Vec3> FingerPoint(const eng::Vec2& pointer, float depth, const eng::Vec3& offset) {
    const eng::Camera* camera = SceneCamera();
    if (!camera) return std::nullopt;
    return camera->ScreenToWorldPoint(eng::Vec3(pointer, depth)) - offset;
}

}  // namespace step_pattern
