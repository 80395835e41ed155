#pragma once
// The moves every repair step shares: the shoe into its working pose, the camera to the step, the
// tool at a point fixed to the camera, the rectangle the tool may move in, and the shoe turning
// under a sideways drag. Pattern steps reach these through PatternStep (pattern_step.h); a step
// that borrows only a piece (the tap step, a second pose of its own) calls them directly.
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "repair/gameplay_manager.h"
#include "ui/tutor_ui.h"

class Mechanics;
namespace eng {
class Camera;
}

namespace step_pattern {

// Where a step holds the shoe: an index into the location's anchor arrays, and the offsets added
// to the local pose of the shoe anchor objectPlace[index].
struct ShoeAnchor {
    int index = 0;
    eng::Vec3 offsetPosition{0};
    eng::Vec3 offsetRotation{0};
};
// The step's own anchor: placeArrNumb with objectLocalOffsetPosition and objectLocalOffsetRotation.
ShoeAnchor StepAnchor(const Mechanics& step);

struct ShoePlacement {
    float positionSeconds = 0.5f;
    float rotationSeconds = 0.5f;
    bool moveCamera = true;  // the camera also tweens to cameraPlace[index]
    float cameraSeconds = 0.5f;
    // Called by name on the step's object when the shoe's rotation tween ends; null for none.
    const char* completion = "StartMoveCamera";
};
// The current shoe goes under repairPlace[index] (keeping its world pose) and tweens to the
// anchor's pose; the camera tweens to cameraPlace[index] unless told not to.
void PlaceShoe(Mechanics& step, const ShoeAnchor& anchor, const ShoePlacement& placement);
// The shoe's two tweens alone, without re-parenting: a shoe swung back into its pose.
void PoseShoe(Mechanics& step, const ShoeAnchor& anchor, float positionSeconds, float rotationSeconds,
              const char* completion);

struct CameraApproach {
    float seconds = 0.5f;
    bool changeFov = false;  // the field of view also goes to 50 over 0.3 s
    // Called by name on the step's object when the position tween ends; null for none.
    const char* completion = "FinStartMoveCam";
};
// The camera leaves its parent (keeping its world pose) and tweens to cameraMechanicsRef's world
// pose, or to another anchor's (a step's second view).
void ApproachCamera(Mechanics& step, const CameraApproach& approach);
void ApproachCamera(Mechanics& step, const eng::GameObject& anchor, const CameraApproach& approach);
// The camera goes under the step's object and tweens to cameraMechanicsRef's local pose, so that
// from then on it moves with the shoe.
void RideCameraOnStep(Mechanics& step, float seconds);

// The scene's camera object, gameManager's myCamObj, which steps tween and re-parent; null when
// the scene has none.
eng::GameObject* CameraObject();
// The scene camera's component (on gameManager's myCamObj); null when the scene has none.
eng::Camera* SceneCamera();
// Field of view from startFov to endFov over `time`: each resumption adds the frame time and
// sets the interpolation, so the last frame sets exactly endFov. Start it on the step, which owns it.
eng::Routine ChangeFov(float startFov, float endFov, float time);

// The point `offset` from the camera: x along its right, y along its up, z along its forward.
eng::Vec3 ToolStartPoint(const eng::Vec3& offset);
// An empty `tool` is created by the catalogue at `point` with spawnEuler; an existing one is
// moved there and given reuseEuler. Null when the catalogue has no such tool.
eng::GameObject* PlaceTool(eng::Handle<eng::GameObject>& tool, gameplayManager::GameTools kind, const eng::Vec3& point,
                           const eng::Vec3& spawnEuler, const eng::Vec3& reuseEuler);

// Upright limits stand in the vertical plane x = reference.x: xMin..xMax bound world z and
// zMin..zMax bound world y. Level limits lie in the horizontal plane y = reference.y: xMin..xMax
// bound world x and zMin..zMax bound world z.
enum class Limits { upright, level };
struct Bounds {
    float xMax = -1000, xMin = 1000, zMax = -1000, zMin = 1000;
};
struct ControlLimits {
    Bounds bounds;
    std::vector<eng::Vec3> corners;  // -R-U, +R-U, -R+U, +R+U around the reference
};
// The rectangle of half extent `border` along the camera's right and up axes around `reference`.
ControlLimits CalculateControlLimits(Limits variant, const eng::Vec3& reference, const eng::Vec3& cameraRight,
                                     const eng::Vec3& cameraUp, const eng::Vec2& border);

// The screen hint of a gesture, and its removal on the first touch (only while it shows).
void ShowHint(tutorUI::tutorType type);
void HideHint();

// Adds shoe.up x 50 x inputX to the shoe's world Euler angles, smoothed by deltaTime x rotateSpeed.
void RotateShoeAround(eng::Transform& shoe, float inputX, float rotateSpeed, float deltaTime);

}  // namespace step_pattern
