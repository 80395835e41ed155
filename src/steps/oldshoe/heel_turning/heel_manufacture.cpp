/*
 * Morphs one heel mesh between two stored vertex sets by a single size, myCoef, and runs the
 * turning step around it. SetValues has to come first: it copies the vertex data and records the
 * heel's place on the lathe. StartMechanics then sends the camera off, and the end of that move
 * enters the work state. From there the carriage lowers myCoef and calls MeshUpdating, while
 * SetPressed and SetUnPressed steer the carriage, and a release is also where the size is judged.
 * A win leads through a delayed FinishMech to the OnFinishHeelTurning event.
 */
#include "steps/oldshoe/heel_turning/heel_manufacture.h"

#include <cmath>
#include <string>

#include "core/level_manager.h"
#include "geometry/mesh_edit.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "repair/repair_object.h"
#include "repair/step_feedback.h"
#include "repair/step_pattern.h"
#include "steps/oldshoe/heel_turning/heel_parent_m.h"
#include "ui/ui_manager.h"

namespace {

const eng::Color kFar{1, 0, 0, 0.5f};
const eng::Color kOnTarget{0, 1, 0, 0.5f};
constexpr float kCameraSeconds = 1.0f;
// Measured in heel size on either side of the target: with a target of 0.3 a release at 0.39 wins
// and one at 0.41 does not.
constexpr float kWinMargin = 0.1f;
constexpr float kTooThinRange = 0.3f;  // below the target the marker is back to red by this much
constexpr float kShowDistance = 0.4f;  // in front of the camera
constexpr float kShowSeconds = 0.2f;
constexpr float kFinishDelay = 0.7f;
constexpr float kFlightSeconds = 0.8f;

std::shared_ptr<eng::Mesh> SharedMeshOf(const eng::GameObject* object) {
    const eng::MeshFilter* filter = object ? object->GetComponent<eng::MeshFilter>() : nullptr;
    return filter ? filter->SharedMesh() : nullptr;
}

}  // namespace

// FinStartMech and FinishMech are also called through these strings, by the camera tween and by
// Invoke, so renaming one means changing both places.
void heelManufacture::Reflect(eng::TypeBuilder<heelManufacture>& t) {
    t.Field("myCoef", &heelManufacture::myCoef)
        .Field("refCameraObj", &heelManufacture::refCameraObj)
        .Field("heelParentObj", &heelManufacture::heelParentObj)
        .Field("myWorkHeel", &heelManufacture::myWorkHeel)
        .Field("maxHeelObj", &heelManufacture::maxHeelObj)
        .Field("minHeelObj", &heelManufacture::minHeelObj)
        .Field("heelInsideObj", &heelManufacture::heelInsideObj)
        .Field("_heelParentM", &heelManufacture::_heelParentM)
        .Field("turningPlane", &heelManufacture::turningPlane)
        .Field("particleEffect", &heelManufacture::particleEffect)
        .Field("myState", &heelManufacture::myState)
        .Field("heelOnShoePosition", &heelManufacture::heelOnShoePosition)
        .Field("heelOnShoeEuler", &heelManufacture::heelOnShoeEuler)
        .Method("SetValues", &heelManufacture::SetValues)
        .Method("StartMechanics", &heelManufacture::StartMechanics)
        .Method("FinStartMech", &heelManufacture::FinStartMech)
        .Method("SetPressed", &heelManufacture::SetPressed)
        .Method("SetUnPressed", &heelManufacture::SetUnPressed)
        .Method("MeshUpdating", &heelManufacture::MeshUpdating)
        .Method("FinishMech", &heelManufacture::FinishMech);
}
ENG_REGISTER(heelManufacture)

void heelManufacture::CheckLoaded(eng::LoadContext& ctx) const {
    const auto fail = [&ctx](const char* field, const std::string& message) {
        eng::FieldScope scope(ctx, field);
        ctx.Fail(message);
    };
    const struct {
        const char* field;
        const eng::GameObject* object;
        const char* what;
    } parts[] = {
        {"refCameraObj", refCameraObj.Get(), "the camera's pose at the lathe"},
        {"heelParentObj", heelParentObj.Get(), "the carriage, whose pose is its rest"},
        {"turningPlane", turningPlane.Get(), "the object that marks the carriage's working position"},
    };
    for (const auto& part : parts)
        if (!part.object) fail(part.field, std::string("needs ") + part.what);
    if (!_heelParentM) fail("_heelParentM", "needs the carriage's heelParentM");
    const eng::GameObject* effect = particleEffect.Get();
    if (!effect || !effect->GetComponent<eng::ParticleSystem>()) fail("particleEffect", "needs an object with a ParticleSystem");
    const eng::GameObject* marker = heelInsideObj.Get();
    const eng::MeshRenderer* markerLook = marker ? marker->GetComponent<eng::MeshRenderer>() : nullptr;
    if (!markerLook || markerLook->MaterialCount() == 0) fail("heelInsideObj", "needs the marker, with a MeshRenderer and a material");
    const eng::Mesh* heel = geometry::DrawnMeshOf(myWorkHeel.Get());
    if (!heel) fail("myWorkHeel", "needs the heel to turn, with a mesh filter and a mesh");
    // Both ends are compared with the working heel because WriteHeel blends them index by index:
    // vertex 5 of one end is mixed with vertex 5 of the other and written to vertex 5 of the heel.
    for (const auto& [field, end] : {std::pair{"maxHeelObj", maxHeelObj.Get()}, std::pair{"minHeelObj", minHeelObj.Get()}}) {
        const eng::Mesh* endMesh = geometry::DrawnMeshOf(end);
        if (!endMesh) fail(field, "needs an object with a mesh filter and a mesh");
        if (const std::string problem = geometry::MorphMismatch(*heel, *endMesh); !problem.empty())
            fail(field, "object \"" + end->Name() + "\": " + problem);
    }
}

// The target belongs to the carriage. With no carriage it counts as 0, the thinnest shape.
float heelManufacture::TargetCoef() const {
    const heelParentM* carriage = _heelParentM.Get();
    return carriage ? carriage->targetCoef : 0;
}

// Takes 0 for red and 1 for green. Both colours have alpha 0.5, so the marker stays equally
// see-through over the whole blend.
void heelManufacture::PaintMarker(float t) const {
    eng::GameObject* marker = heelInsideObj.Get();
    eng::MeshRenderer* look = marker ? marker->GetComponent<eng::MeshRenderer>() : nullptr;
    if (look && look->MaterialCount() > 0) look->GetMaterial().SetColor("_Color", eng::Lerp(kFar, kOnTarget, t));
}

// Prepares the data that later calls rely on. On a first call, either early return leaves minVert
// empty, and WriteHeel then does nothing because the vertex counts differ.
void heelManufacture::SetValues() {
    eng::GameObject* heel = myWorkHeel.Get();
    eng::MeshFilter* filter = heel ? heel->GetComponent<eng::MeshFilter>() : nullptr;
    minMesh = SharedMeshOf(minHeelObj.Get());
    maxMesh = SharedMeshOf(maxHeelObj.Get());
    if (!filter || !filter->SharedMesh() || !minMesh || !maxMesh) {
        eng::LogWarning("heelManufacture on " + gameObject().Name() + " has no heel meshes to turn");
        return;
    }
    myMesh = filter->GetMeshInstance();
    // Read from the heel's current parent and pose, which FinishMech later changes when it hangs
    // the heel on the shoe. A null holder means the heel had no parent, and PutFreshBlankOnLathe
    // restores that as well.
    latheHolder_ = heel->transform().Parent() ? &heel->transform().Parent()->gameObject() : nullptr;
    latheLocalPosition_ = heel->transform().LocalPosition();
    latheLocalEuler_ = heel->transform().LocalEulerAngles();
    const size_t count = myMesh->vertices.size();
    // The copies below take exactly count vertices from each end, so a shorter end would be read
    // past its finish. Extra vertices in an end are simply left out.
    if (minMesh->vertices.size() < count || maxMesh->vertices.size() < count) {
        eng::LogWarning("heelManufacture on " + gameObject().Name() + ": the heel's two ends have fewer vertices than it");
        minMesh = maxMesh = nullptr;
        return;
    }
    minVert.assign(minMesh->vertices.begin(), minMesh->vertices.begin() + static_cast<std::ptrdiff_t>(count));
    maxVert.assign(maxMesh->vertices.begin(), maxMesh->vertices.begin() + static_cast<std::ptrdiff_t>(count));
    minNormals_.clear();
    maxNormals_.clear();
    // Normals are used as a pair: unless both ends have one for each heel vertex, both lists stay
    // empty.
    if (minMesh->normals.size() >= count && maxMesh->normals.size() >= count) {
        minNormals_.assign(minMesh->normals.begin(), minMesh->normals.begin() + static_cast<std::ptrdiff_t>(count));
        maxNormals_.assign(maxMesh->normals.begin(), maxMesh->normals.begin() + static_cast<std::ptrdiff_t>(count));
    }
    myVerticles = maxVert;  // the heel starts as the full blank
    geometry::WriteMorph(*myMesh, myVerticles, minNormals_, maxNormals_, 1);
    // Records that the full blank is already in the mesh, so the WriteHeel call in a first
    // StartMechanics finds nothing to send.
    writtenCoef_ = 1;
    if (heelParentM* carriage = _heelParentM.Get()) carriage->_heelManufacture = this;
    myCoef = 1;
    // Matches what MeshUpdating would paint for the blank: with a target of 0.3 the distance is 1
    // - 0.3 = 0.7, which gives 1 - 0.7 = 0.3 on the red to green scale.
    PaintMarker(eng::Clamp01(TargetCoef()));
}

// A run after an earlier one starts from a new blank on the lathe: the last heel went to the shoe.
void heelManufacture::PutFreshBlankOnLathe() {
    eng::GameObject* heel = myWorkHeel.Get();
    if (!heel || !myMesh) return;
    eng::Transform* holder = latheHolder_ ? &latheHolder_->transform() : nullptr;
    // True once FinishMech has moved the heel to the shoe. Its flight may still be running,
    // because the step ends before the heel lands, so the tweens are killed before they can
    // overwrite the lathe pose set below.
    if (heel->transform().Parent() != holder) {
        eng::tween::KillTweensOf(*heel);
        heel->transform().SetParent(holder, false);
    }
    heel->transform().SetLocalPosition(latheLocalPosition_);
    heel->transform().SetLocalEulerAngles(latheLocalEuler_);
    // Undoes what the last run left behind: FinishMech stopped the animation and the win hid the
    // marker.
    if (eng::Animation* spin = heel->GetComponent<eng::Animation>()) spin->SetEnabled(true);
    eng::SetActiveIfSet(heelInsideObj, true);
    myCoef = 1;
    WriteHeel();
    PaintMarker(eng::Clamp01(TargetCoef()));
}

// Expects SetValues to have run. The work state is entered from the completion of the camera's
// move, so presses and the progress bar have no effect until the camera has arrived.
void heelManufacture::StartMechanics() {
    PutFreshBlankOnLathe();
    eng::GameObject* camera = step_pattern::CameraObject();
    const eng::GameObject* view = refCameraObj.Get();
    if (camera && view) {
        // The lathe's view stands on its own, whatever the camera rode on before.
        camera->transform().SetParent(nullptr);
        eng::tween::Move(*camera, view->transform().Position(), kCameraSeconds).OnComplete(&gameObject(), "FinStartMech");
        eng::tween::Rotate(*camera, view->transform().EulerAngles(), kCameraSeconds);
    } else {
        eng::LogWarning("heelManufacture on " + gameObject().Name() + " has no camera or no refCameraObj");
    }
    heelParentM* carriage = _heelParentM.Get();
    // The rest position is wherever heelParentObj stands at this moment. Both points must be
    // handed over before the work state starts, since its onStart move already heads for the rest
    // position.
    if (carriage && heelParentObj && turningPlane)
        carriage->SetValues(heelParentObj->transform().Position(), turningPlane->transform().Position());
}

void heelManufacture::FinStartMech() { SetState(State::work); }

// Stores the new state first, then runs its entry actions once. Entering work resets the size in
// both places that hold it, here and in the carriage, because the carriage copies its own value
// over myCoef while turning.
void heelManufacture::SetState(State s) {
    myState = s;
    heelParentM* carriage = _heelParentM.Get();
    switch (s) {
        case State::work:
            myCoef = 1;
            // The carriage's size is set on its first active frame only; a second run starts anew.
            if (carriage) carriage->myWidthCoef = 1;
            eng::SetActiveIfSet(heelParentObj, true);
            if (carriage) carriage->SetState(heelParentM::State::onStart);
            step_feedback::ShowProgressBar();
            step_pattern::ShowHint(tutorUI::tutorType::tap_hold);
            break;
        case State::win:
            eng::SetActiveIfSet(heelInsideObj, false);
            // The move is in world space and the heel keeps its lathe parent here; FinishMech
            // changes the parent later.
            if (eng::GameObject* heel = myWorkHeel.Get())
                if (const eng::GameObject* camera = step_pattern::CameraObject())
                    eng::tween::Move(*heel, camera->transform().Position() + camera->transform().Forward() * kShowDistance,
                                     kShowSeconds);
            step_feedback::HideProgressBar();
            step_feedback::SuccessHaptic();
            // The delay must outlast the move to the camera, or the flight to the shoe would start
            // in the middle of it. With 0.7 s against 0.2 s the player sees the heel at rest for
            // about 0.5 s.
            Invoke("FinishMech", kFinishDelay);
            break;
        case State::wait:
            break;
    }
}

void heelManufacture::Update() {
    if (myState != State::work) return;
    // The range runs downward, from the blank at 1 to the target. With a target of 0.3, size 1
    // gives 0, size 0.65 gives 0.5 and size 0.3 gives a full bar.
    if (uiManager* ui = uiManager::Instance.Get()) ui->UpdateProgressBar(eng::InverseLerp(1, TargetCoef(), myCoef));
}

void heelManufacture::SetPressed() {
    if (heelParentM* carriage = _heelParentM.Get()) carriage->SetState(heelParentM::State::moveTo);
}

void heelManufacture::SetUnPressed() {
    // Sent back before the size is judged, which takes the carriage out of its turning state and
    // so freezes myCoef. If the heel is still too thick, the work state and the shape stay as they
    // are, and the next press carries on from there.
    if (heelParentM* carriage = _heelParentM.Get()) carriage->SetState(heelParentM::State::moveOut);
    const float d = myCoef - TargetCoef();
    // Any size below the target wins, however far below.
    if (d < 0 || std::abs(d) < kWinMargin) SetState(State::win);
    step_feedback::StopLongHaptic();
}

void heelManufacture::WriteHeel() {
    // The counts match only after SetValues has copied both ends for this mesh.
    if (!myMesh || minVert.size() != myMesh->vertices.size()) return;
    // The carriage can pass a size slightly below 0 for a frame; clamping keeps the blend from
    // going beyond the thinnest shape.
    const float t = eng::Clamp01(myCoef);
    if (t == writtenCoef_) return;  // the same shape is not sent again
    writtenCoef_ = t;
    // The result goes into myVerticles, which is kept between calls as the working buffer: t = 1
    // gives maxVert and t = 0 gives minVert.
    geometry::LerpVertices(minVert, maxVert, t, myVerticles);
    geometry::WriteMorph(*myMesh, myVerticles, minNormals_, maxNormals_, t);
}

// Called by the carriage on each turning frame, after it has stored the new size in myCoef.
void heelManufacture::MeshUpdating() {
    WriteHeel();
    const float d = myCoef - TargetCoef();
    // The two sides of the target fade at different rates. Above it the scale is a full size unit,
    // so 0.7 too thick gives 0.3. Below it the scale is kTooThinRange, so 0.15 too thin gives 0.5
    // and 0.3 too thin is fully red.
    PaintMarker(d >= 0 ? eng::InverseLerp(1, 0, d) : eng::InverseLerp(-kTooThinRange, 0, d));
}

void heelManufacture::FinishMech() {
    eng::GameObject* heel = myWorkHeel.Get();
    // Switched off before the rotation tween below sets the heel's final angles.
    if (heel)
        if (eng::Animation* spin = heel->GetComponent<eng::Animation>()) spin->SetEnabled(false);
    const levelManager* levels = levelManager::Instance.Get();
    const RepairObject* shoe = levels ? levels->myRepairObject.Get() : nullptr;
    eng::GameObject* newHeel = shoe ? shoe->heelNewObject.Get() : nullptr;
    if (heel && newHeel) {
        // The shoe's own new heel gives way to the turned one, which takes its place. Its look
        // may sit on a child of the new heel's object.
        for (eng::MeshRenderer* look : newHeel->GetComponentsInChildren<eng::MeshRenderer>(true)) look->SetEnabled(false);
        // The new heel's object has to be active even though its renderers are off, because the
        // turned heel is about to become its child.
        newHeel->SetActive(true);
        // Must follow the loop above: once parented here, the turned heel's own renderer would be
        // among the children found and would be switched off too.
        heel->transform().SetParent(&newHeel->transform());
        eng::tween::Move(*heel, heelOnShoePosition, kFlightSeconds, eng::tween::Space::Local);
        eng::tween::Rotate(*heel, heelOnShoeEuler, kFlightSeconds, eng::tween::Space::Local);
    } else {
        eng::LogWarning("heelManufacture on " + gameObject().Name() + ": no shoe with a new heel to put the heel on");
    }
    // The step ends while the heel is still flying into place.
    OnFinishHeelTurning.Raise();
}
