/*
 * Moves the shoe, the camera and the tool for a repair step by starting tweens and routines on
 * scene objects, which are looked up through the manager singletons again at each call. A missing
 * manager, shoe, camera or anchor therefore appears as a null pointer that ends or shortens the
 * move. Control comes back to the step through method names handed to the tweens: the shoe's
 * rotation carries one, the camera approach's position tween the other. The limits calculation and
 * the shoe turning work on their arguments alone.
 */
#include "repair/step_pattern.h"

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "platform/render/camera.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"
#include "ui/ui_manager.h"

namespace step_pattern {

namespace {

void Warn(const Mechanics& step, const std::string& what) {
    eng::LogWarning("step " + step.gameObject().Name() + ": " + what);
}

// The editor data must hold every anchor a step names; a gap is reported, never dereferenced.
eng::GameObject* AnchorAt(const std::vector<eng::Handle<eng::GameObject>>& anchors, int index, const char* array,
                          const Mechanics& step) {
    // With 3 anchors, index 3 fails the size test and -1 the sign test. An index in range can
    // still give null when its handle is empty, and both cases end in the same warning.
    eng::GameObject* anchor = index >= 0 && static_cast<size_t>(index) < anchors.size()
                                  ? anchors[static_cast<size_t>(index)].Get()
                                  : nullptr;
    if (!anchor)
        Warn(step, std::string("the location has no ") + array + "[" + std::to_string(index) + "]");
    return anchor;
}

const myLocation* SceneLocation() {
    const gameManager* game = gameManager::Instance.Get();
    return game ? game->_myLocation.Get() : nullptr;
}

eng::GameObject* CurrentShoe() {
    const levelManager* levels = levelManager::Instance.Get();
    RepairObject* shoe = levels ? levels->myRepairObject.Get() : nullptr;
    return shoe ? &shoe->gameObject() : nullptr;
}

void OnComplete(eng::tween::Tween tween, Mechanics& step, const char* method) {
    if (method) tween.OnComplete(&step.gameObject(), method);
}

}  // namespace

ShoeAnchor StepAnchor(const Mechanics& step) {
    return {step.placeArrNumb, step.objectLocalOffsetPosition, step.objectLocalOffsetRotation};
}

// The completion hangs on the rotation tween alone: with 0.5 s for the position and 0.3 s for the
// rotation, the step is called about 0.2 s before the shoe stops sliding. On the early return no
// tween starts, so the step gets no call at all.
void PoseShoe(Mechanics& step, const ShoeAnchor& anchor, float positionSeconds, float rotationSeconds,
              const char* completion) {
    const myLocation* location = SceneLocation();
    eng::GameObject* shoe = CurrentShoe();
    eng::GameObject* pose = location ? AnchorAt(location->objectPlace, anchor.index, "objectPlace", step) : nullptr;
    if (!shoe || !pose) return;
    const eng::Transform& t = pose->transform();
    // The anchor's local pose is applied in the space of the shoe's own parent, so the shoe meets
    // the anchor in the world only when the two parent spaces agree. The offset is added along the
    // parent's axes and is not turned by the anchor's rotation.
    eng::tween::Move(*shoe, t.LocalPosition() + anchor.offsetPosition, positionSeconds, eng::tween::Space::Local);
    OnComplete(eng::tween::Rotate(*shoe, t.LocalEulerAngles() + anchor.offsetRotation, rotationSeconds,
                                  eng::tween::Space::Local),
               step, completion);
}

void PlaceShoe(Mechanics& step, const ShoeAnchor& anchor, const ShoePlacement& placement) {
    const myLocation* location = SceneLocation();
    eng::GameObject* shoe = CurrentShoe();
    if (!location || !shoe) {
        Warn(step, "no location or no shoe to place");
        return;
    }
    // Re-parenting has to come before PoseShoe, whose targets are local to the parent. A missing
    // holder is reported but does not stop the placement: the shoe then tweens under the parent it
    // already has.
    if (eng::GameObject* holder = AnchorAt(location->repairPlace, anchor.index, "repairPlace", step))
        shoe->transform().SetParent(&holder->transform());
    PoseShoe(step, anchor, placement.positionSeconds, placement.rotationSeconds, placement.completion);
    if (!placement.moveCamera) return;
    eng::GameObject* camera = CameraObject();
    eng::GameObject* view = AnchorAt(location->cameraPlace, anchor.index, "cameraPlace", step);
    // By now the shoe's tweens may be running, so a missing camera or view gives up the camera
    // move only.
    if (!camera || !view) return;
    // These targets are world poses, unlike the shoe's local ones, and the camera's end is not
    // reported. If cameraSeconds exceeds rotationSeconds, the completion arrives while the camera
    // is still travelling.
    eng::tween::Move(*camera, view->transform().Position(), placement.cameraSeconds);
    eng::tween::Rotate(*camera, view->transform().EulerAngles(), placement.cameraSeconds);
}

void ApproachCamera(Mechanics& step, const CameraApproach& approach) {
    if (const eng::GameObject* ref = step.cameraMechanicsRef.Get()) ApproachCamera(step, *ref, approach);
    else Warn(step, "no cameraMechanicsRef");
}

void ApproachCamera(Mechanics& step, const eng::GameObject& anchor, const CameraApproach& approach) {
    eng::GameObject* camera = CameraObject();
    if (!camera) {
        Warn(step, "no camera");
        return;
    }
    // Detached before the tween, so that a moving parent, such as the step's object after
    // RideCameraOnStep, cannot carry the camera away from its world target.
    camera->transform().SetParent(nullptr);
    // The goal is read once, so an anchor that moves during the tween is not followed.
    const eng::Vec3 position = anchor.transform().Position();
    const eng::Vec3 euler = anchor.transform().EulerAngles();
    if (approach.changeFov)
        if (const eng::Camera* lens = SceneCamera()) step.StartRoutine(ChangeFov(lens->fieldOfView, 50, 0.3f));
    OnComplete(eng::tween::Move(*camera, position, approach.seconds), step, approach.completion);
    eng::tween::Rotate(*camera, euler, approach.seconds);
}

void RideCameraOnStep(Mechanics& step, float seconds) {
    eng::GameObject* camera = CameraObject();
    const eng::GameObject* ref = step.cameraMechanicsRef.Get();
    if (!camera || !ref) {
        Warn(step, "no camera or no cameraMechanicsRef");
        return;
    }
    const eng::Vec3 position = ref->transform().LocalPosition();
    const eng::Vec3 euler = ref->transform().LocalEulerAngles();
    // The parent is set before the tweens start, because both goals are local to it. They match
    // the reference's world pose only if the reference is itself a direct child of the step's
    // object.
    camera->transform().SetParent(&step.transform());
    eng::tween::Move(*camera, position, seconds, eng::tween::Space::Local);
    eng::tween::Rotate(*camera, euler, seconds, eng::tween::Space::Local);
}

eng::GameObject* CameraObject() {
    const gameManager* game = gameManager::Instance.Get();
    return game ? game->myCamObj.Get() : nullptr;
}

eng::Camera* SceneCamera() {
    eng::GameObject* camera = CameraObject();
    return camera ? camera->GetComponent<eng::Camera>() : nullptr;
}

eng::Routine ChangeFov(float startFov, float endFov, float time) {
    // The routine outlives this call, so it holds a handle and asks it again after each wait; if
    // the camera is gone, the loop just runs out its time.
    const eng::Handle<eng::Camera> lens = SceneCamera();
    float timer = 0;
    // With a time of 0.3 and frames of 0.08 s, the timer reads 0.08, 0.16, 0.24 and 0.32. The last
    // ratio is above 1, so ending on endFov relies on Lerp clamping it. A time of 0 skips the loop
    // and leaves the field of view unchanged.
    while (timer < time) {
        timer += eng::DeltaTime();
        if (eng::Camera* camera = lens.Get()) camera->fieldOfView = eng::Lerp(startFov, endFov, timer / time);
        co_await eng::WaitFrame();
    }
}

eng::Vec3 ToolStartPoint(const eng::Vec3& offset) {
    const eng::GameObject* camera = CameraObject();
    // Without a camera the offset itself is returned and so serves as a world position.
    if (!camera) return offset;
    const eng::Transform& t = camera->transform();
    return t.Position() + t.Forward() * offset.z + t.Right() * offset.x + t.Up() * offset.y;
}

eng::GameObject* PlaceTool(eng::Handle<eng::GameObject>& tool, gameplayManager::GameTools kind, const eng::Vec3& point,
                           const eng::Vec3& spawnEuler, const eng::Vec3& reuseEuler) {
    // A tool already held is reused without comparing it with `kind`, so a step that switches
    // tools must pass a different or emptied handle.
    if (eng::GameObject* existing = tool.Get()) {
        existing->transform().SetPosition(point);
        existing->transform().SetEulerAngles(reuseEuler);
        return existing;
    }
    const gameplayManager* catalogue = gameplayManager::Instance.Get();
    // The result is stored in the caller's handle even when it is null, so the next call tries to
    // create the tool again.
    tool = catalogue ? catalogue->GenerateToolObject(kind, point, spawnEuler) : nullptr;
    return tool.Get();
}

ControlLimits CalculateControlLimits(Limits variant, const eng::Vec3& reference, const eng::Vec3& cameraRight,
                                     const eng::Vec3& cameraUp, const eng::Vec2& border) {
    ControlLimits limits;
    // For level limits around the origin with border (0.2, 0.1), right (1, 0, 0) and up (0, 0.6,
    // 0.8), the flattened corners give x from -0.2 to 0.2 and z from -0.08 to 0.08. A tilted
    // camera thus narrows the range.
    const eng::Vec3 r = cameraRight * border.x, u = cameraUp * border.y;
    limits.corners = {reference - r - u, reference + r - u, reference - r + u, reference + r + u};
    Bounds& b = limits.bounds;
    // Taken by reference, so the returned corners are the flattened ones too.
    for (eng::Vec3& corner : limits.corners) {
        // The corners lie in the plane through the reference; the pair across it is the one bounded.
        if (variant == Limits::upright) corner.x = reference.x;
        else corner.y = reference.y;
        const float across = variant == Limits::upright ? corner.z : corner.x;
        const float along = variant == Limits::upright ? corner.y : corner.z;
        // Strict: a bound moves only past its current value, so a coordinate beyond the
        // starting +-1000 leaves that bound where it started.
        if (across > b.xMax) b.xMax = across;
        if (across < b.xMin) b.xMin = across;
        if (along > b.zMax) b.zMax = along;
        if (along < b.zMin) b.zMin = along;
    }
    return limits;
}

namespace {
tutorUI* Hint() {
    const uiManager* ui = uiManager::Instance.Get();
    return ui ? ui->_tutorUi.Get() : nullptr;
}
}  // namespace

void ShowHint(tutorUI::tutorType type) {
    // Without a UI manager or its hint this does nothing, and the same holds for HideHint.
    if (tutorUI* hint = Hint()) hint->ActivateTutor(type);
}

void HideHint() {
    if (tutorUI* hint = Hint(); hint && hint->tutorIsActive) hint->DisactivateTutor();
}

void RotateShoeAround(eng::Transform& shoe, float inputX, float rotateSpeed, float deltaTime) {
    const eng::Vec3 euler = shoe.EulerAngles();
    // With up at (0, 1, 0) and inputX 0.1 the target lies 5 degrees further in y; a deltaTime of
    // 0.02 and a rotateSpeed of 10 then turn the shoe 1 degree in this call.
    const eng::Vec3 target = euler + shoe.Up() * (50 * inputX);
    shoe.SetEulerAngles(eng::Lerp(euler, target, deltaTime * rotateSpeed));
}

}  // namespace step_pattern
