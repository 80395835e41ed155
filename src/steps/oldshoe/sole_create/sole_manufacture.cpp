/*
 * Cuts the sole one segment at a time. The camera flies in, FinCam enters the work state, and
 * while a press is held Update slides the sheet along the segment's route until its line is used
 * up. The change state then picks the next segment or the win, where the sole is shown, carried
 * off and reported through OnSoleCreateFinish. rollArrNumb selects the matching entries of
 * rollparts, myPathLine and myPathObject, so the three lists must keep the same order. FinCam,
 * MoveSoleOut and FinishMech are called by name and depend on their entries in Reflect.
 */
#include "steps/oldshoe/sole_create/sole_manufacture.h"

#include <string>

#include "core/haptic_manager.h"
#include "core/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/path.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "repair/repair_object.h"
#include "repair/step_pattern.h"
#include "steps/oldshoe/sole_create/sole_manufacture_input.h"
#include "tools/oneshot.h"

void soleManufacture::Reflect(eng::TypeBuilder<soleManufacture>& t) {
    t.Field("refCamera", &soleManufacture::refCamera)
        .Required()
        .Field("refCamera2", &soleManufacture::refCamera2)
        .Required()
        .Field("myCutCube", &soleManufacture::myCutCube)
        .Required()
        .Field("myPathLine", &soleManufacture::myPathLine)
        .Required()
        .Field("myPathObject", &soleManufacture::myPathObject)
        .Required()
        .Field("allSolesparentObj", &soleManufacture::allSolesparentObj)
        .Required()
        .Field("listPodoshviObj", &soleManufacture::listPodoshviObj)
        .Required()
        .Field("debugCubeObj", &soleManufacture::debugCubeObj)
        .Required()
        .Field("rollparts", &soleManufacture::rollparts)
        .Required()
        .Field("testCameraParent", &soleManufacture::testCameraParent)
        .Required()
        .Field("rollArrNumb", &soleManufacture::rollArrNumb)
        .Field("isPressed", &soleManufacture::isPressed)
        .Field("cubeSpeed", &soleManufacture::cubeSpeed)
        .Field("myState", &soleManufacture::myState)
        .Field("distance", &soleManufacture::distance)
        .Method("StartMechanics", &soleManufacture::StartMechanics)
        .Method("FinCam", &soleManufacture::FinCam)
        .Method("SetPressed", &soleManufacture::SetPressed)
        .Method("SetUnPressed", &soleManufacture::SetUnPressed)
        .Method("MoveSoleOut", &soleManufacture::MoveSoleOut)
        .Method("FinishMech", &soleManufacture::FinishMech)
        .Method("AllFinish", &soleManufacture::AllFinish);
}
ENG_REGISTER(soleManufacture)

namespace {

hapticManager* Haptics() { return hapticManager::Instance.Get(); }

// Gives null for an index outside the list as well as for an empty handle, so callers need one
// test. The sign is checked before the cast, since -1 would turn into a huge unsigned index.
template <class T>
T* At(const std::vector<eng::Handle<T>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

void Warn(const std::string& what) { eng::LogWarning("soleManufacture: " + what); }

}  // namespace

// rollArrNumb moves on during a cut, so the loaded value is kept for StartMechanics to return to.
void soleManufacture::Awake() { firstRoll_ = rollArrNumb; }

// Beyond the required references, which are checked first.
void soleManufacture::CheckLoaded(eng::LoadContext& ctx) const {
    const auto fail = [&ctx](const char* field, const std::string& message) {
        eng::FieldScope scope(ctx, field);
        ctx.Fail(message);
    };
    const eng::Transform& cutter = myCutCube->transform();
    // CutterParticles looks at the first child and nowhere else, so an emitter further down would
    // not be found.
    if (cutter.ChildCount() == 0 || !cutter.Child(0)->gameObject().GetComponent<eng::ParticleSystem>())
        fail("myCutCube", "the cutter's first child needs the cutter's particle emitter");
    // Advance writes the sheet's local position in the space of allSolesparentObj, which is right
    // only for a direct child.
    if (listPodoshviObj->transform().Parent() != &allSolesparentObj->transform())
        fail("listPodoshviObj", "the sheet must be a direct child of allSolesparentObj");
    for (size_t i = 0; i < rollparts.size(); ++i) {
        const eng::MeshRenderer* renderer = rollparts[i]->GetComponent<eng::MeshRenderer>();
        // SetRoll writes the curl of the strip into this material as the cut advances.
        if (!renderer || !renderer->SharedMaterial())
            fail(("rollparts" + eng::IndexLabel(i)).c_str(), "the waste strip needs a mesh renderer with its material");
    }
    for (const auto& [field, paths] : {std::pair{"myPathLine", &myPathLine}, std::pair{"myPathObject", &myPathObject}}) {
        // Spare paths are allowed, missing ones are not: with four strips, five paths pass and
        // three fail.
        if (paths->size() < rollparts.size())
            fail(field, "needs a path for each of the " + std::to_string(rollparts.size()) + " segments");
        // Written as a negated comparison so that a length that is not a number fails too. A line
        // of length zero would end its segment on the first pressed frame.
        for (size_t i = 0; i < paths->size(); ++i)
            if (!((*paths)[i]->Length() > 0)) fail((field + eng::IndexLabel(i)).c_str(), "the path has no length");
    }
    if (rollArrNumb < 0 || rollArrNumb >= SegmentCount()) fail("rollArrNumb", "the first segment is not one of rollparts");
}

void soleManufacture::StartMechanics() {
    // Every run starts from the first segment (a level may list the step twice), with no finger
    // held over from the last run.
    rollArrNumb = firstRoll_;
    distance = 0;
    cubeSpeed = 0;
    isPressed = false;
    if (soleManufactureInput* input = gameObject().GetComponent<soleManufactureInput>()) input->ResetInputValues();
    eng::GameObject* camera = step_pattern::CameraObject();
    if (!camera || !refCamera) {
        Warn("no camera or no refCamera");
        return;
    }
    const eng::Transform& view = refCamera->transform();
    // Move and turn both last one second, but only the move reports back, so FinCam runs once.
    eng::tween::Move(*camera, view.Position(), 1.0f).OnComplete(&gameObject(), "FinCam");
    eng::tween::Rotate(*camera, view.EulerAngles(), 1.0f);
}

void soleManufacture::FinCam() {
    // From here the camera swings with testCameraParent, which Advance turns along the cut;
    // FinishMech detaches it again.
    if (eng::GameObject* camera = step_pattern::CameraObject(); camera && testCameraParent)
        camera->transform().SetParent(&testCameraParent->transform());
    SetState(State::work);
}

void soleManufacture::SetState(State s) {
    eng::Log(std::string("SET SOLE STATE ") + eng::EnumTraits<State>::Names()->Name(static_cast<int>(s)) + " arrnumb " +
             std::to_string(rollArrNumb));
    // Set before the switch because the calls nest: change runs NextSegment, which calls SetState
    // again, and the inner state must be the one that remains.
    myState = s;
    switch (s) {
        case State::work:
            StartSegment();
            break;
        case State::change:
            NextSegment();
            break;
        case State::win:
            PresentSole();
            break;
        case State::wait:
            break;
    }
}

void soleManufacture::StartSegment() {
    const eng::Path* route = At(myPathObject, rollArrNumb);
    if (!route || !allSolesparentObj || !myCutCube || !listPodoshviObj) {
        Warn("segment " + std::to_string(rollArrNumb) + " has no route, or the sheet or the cutter is missing");
        return;
    }
    // The holder goes to the route's first point and the cutter to kCutterHeight above it, so each
    // segment begins with the cutter over its start.
    const eng::Vec3 start = route->PointAtDistance(0);
    eng::tween::Move(*allSolesparentObj, start, 0.5f);
    eng::tween::Move(*myCutCube, start + eng::Vec3(0, kCutterHeight, 0), 0.5f);
    // Local zero is the holder's own place, which is also where Advance puts the sheet at distance
    // 0, so sliding starts without a jump. The tween is kept because Update waits for it.
    sheetSettling_ = eng::tween::Move(*listPodoshviObj, eng::Vec3(0), 0.5f, eng::tween::Space::Local);
    distance = 0;
    cubeSpeed = 0;
    step_pattern::ShowHint(tutorUI::tutorType::swipe_down);
}

void soleManufacture::NextSegment() {
    // With three segments starting from 0, the index goes to 1 and 2, and the end of segment 2
    // leads to the win.
    if (rollArrNumb + 1 < SegmentCount()) {
        ++rollArrNumb;
        SetState(State::work);
    } else {
        SetState(State::win);
    }
    // The sheet waits for the finger to be lifted and pressed again.
    SetUnPressed();
}

void soleManufacture::PresentSole() {
    if (eng::GameObject* camera = step_pattern::CameraObject(); camera && refCamera2) {
        const eng::Transform& view = refCamera2->transform();
        eng::tween::Move(*camera, view.Position(), 0.3f);
        eng::tween::Rotate(*camera, view.EulerAngles(), 0.3f);
    }
    if (hapticManager* haptics = Haptics()) {
        haptics->MediumHaptic();
        haptics->DisactivateLongHaptic();
    }
    // Placed by refCamera2 and not by the camera, which is still on its way there: the sole
    // arrives after 0.2 seconds, the camera after 0.3.
    if (allSolesparentObj && refCamera2) {
        const eng::Transform& view = refCamera2->transform();
        eng::tween::Move(*allSolesparentObj, view.Position() + view.Forward() * 1.0f + view.Up() * 0.3f, 0.2f);
    }
    // By 0.7 seconds the camera has arrived, so MoveSoleOut can use its axes. The finish follows
    // at 1.0, while the sole's half-second move out is still running.
    Invoke("MoveSoleOut", 0.7f);
    Invoke("FinishMech", 1.0f);
}

void soleManufacture::Update() {
    // The sheet slides only once it lies at the segment's start: until then its tween would hold
    // it there while the cut ran on, and let it jump ahead when it ends.
    if (myState == State::work && isPressed && !sheetSettling_.IsRunning()) Advance();
}

void soleManufacture::Advance() {
    // Progress depends on cubeSpeed as well as the press: at speed 0.5 a frame of 0.02 seconds
    // adds 0.01, and at speed 0 a held finger cuts nothing.
    distance += eng::DeltaTime() * cubeSpeed;
    const eng::Path* line = At(myPathLine, rollArrNumb);
    const eng::Path* route = At(myPathObject, rollArrNumb);
    if (!line || !route || !allSolesparentObj || !listPodoshviObj || !myCutCube || !testCameraParent || !debugCubeObj)
        return;
    // The length of myPathLine decides the end, while the sheet itself follows myPathObject. The
    // camera's holder goes back to a fixed heading, and the return keeps the old segment's values
    // from being applied after the switch.
    if (distance >= line->Length()) {
        testCameraParent->transform().SetEulerAngles({0, 90, 0});
        SetState(State::change);
        return;
    }
    const eng::Transform& holder = allSolesparentObj->transform();
    eng::Transform& sheet = listPodoshviObj->transform();
    // The holder stays at the segment's start and only the sheet moves, so the world point is
    // converted to the holder's space. With an unturned, unscaled holder at x 2, a route point at
    // x 2.3 gives a local x of 0.3.
    sheet.SetLocalPosition(holder.InverseTransformPoint(route->PointAtDistance(distance)));

    const eng::Vec3 ahead = line->PointAtDistance(distance + kLookAhead);
    // Taking the holder's height keeps the look direction level, so the camera turns sideways
    // without pitching.
    const eng::Vec3 marker(ahead.x, holder.Position().y, ahead.z);
    debugCubeObj->transform().SetPosition(marker);
    // A marker straight above or below the holder gives no direction: the camera keeps its own.
    const eng::Vec3 look = marker - holder.Position();
    // This compares a squared length, so the limit amounts to a distance of one millionth.
    if (glm::dot(look, look) > 1e-12f) testCameraParent->transform().SetForward(glm::normalize(look));

    const float xRaz = myCutCube->transform().Position().x - sheet.Position().x;
    eng::GameObject* strip = At(rollparts, rollArrNumb);
    if (!strip) return;  // dropped and gone in an earlier run
    if (eng::MeshRenderer* renderer = strip->GetComponent<eng::MeshRenderer>()) SetRoll(renderer->GetMaterial(), xRaz);
    // The rigidbody doubles as the mark of a dropped strip: the offset stays past the limit on
    // later frames, and without this test components would be added again each time.
    if (xRaz > kStripDropOffset && !strip->GetComponent<eng::Rigidbody>()) {
        strip->AddComponent<eng::Rigidbody>()->useGravity = true;
        strip->AddComponent<oneshot>()->deathDelay = 1;
    }
}

void soleManufacture::SetRoll(eng::Material& material, float xRaz) {
    // Maps the offset from cutter to sheet onto the shader value: 0 gives 1.6, 0.4 gives -0.2 and
    // 0.8 gives -2.
    material.SetFloat("_PointY", eng::Lerp(1.6f, -2.0f, eng::InverseLerp(0, 0.8f, xRaz)));
}

eng::ParticleSystem* soleManufacture::CutterParticles() const {
    const eng::GameObject* cutter = myCutCube.Get();
    if (!cutter || cutter->transform().ChildCount() == 0) return nullptr;
    return cutter->transform().Child(0)->gameObject().GetComponent<eng::ParticleSystem>();
}

void soleManufacture::SetPressed() {
    isPressed = true;
    if (eng::ParticleSystem* particles = CutterParticles()) particles->Play();
    if (hapticManager* haptics = Haptics()) haptics->ActivateLongHaptic(0.15f);
}

// NextSegment calls this too, so it must bear being run when the particles and haptic are already
// stopped, as after PresentSole.
void soleManufacture::SetUnPressed() {
    isPressed = false;
    if (eng::ParticleSystem* particles = CutterParticles()) particles->Stop();
    if (hapticManager* haptics = Haptics()) haptics->DisactivateLongHaptic();
}

void soleManufacture::MoveSoleOut() {
    const eng::GameObject* camera = step_pattern::CameraObject();
    if (!camera || !allSolesparentObj) return;
    const eng::Transform& view = camera->transform();
    // Measured along the camera's axes, so the sole leaves towards the upper right of the view
    // whatever way the camera faces.
    const eng::Vec3 away = view.Right() * 2.0f + view.Forward() * 2.0f + view.Up() * 5.0f;
    eng::tween::Move(*allSolesparentObj, allSolesparentObj->transform().Position() + away, 0.5f);
}

void soleManufacture::FinishMech() {
    if (allSolesparentObj)
        if (eng::Animation* animation = allSolesparentObj->GetComponent<eng::Animation>()) animation->SetEnabled(false);
    const levelManager* levels = levelManager::Instance.Get();
    const RepairObject* shoe = levels ? levels->myRepairObject.Get() : nullptr;
    // The shoe's new sole is switched on before the event, so listeners already find it active.
    if (shoe && shoe->soleNewObject) shoe->soleNewObject->SetActive(true);
    OnSoleCreateFinish.Raise();
    if (eng::GameObject* camera = step_pattern::CameraObject()) camera->transform().SetParent(nullptr);
}

void soleManufacture::AllFinish() {
    if (allSolesparentObj) allSolesparentObj->SetActive(false);
    const levelManager* levels = levelManager::Instance.Get();
    const RepairObject* shoe = levels ? levels->myRepairObject.Get() : nullptr;
    // Enabling renderers is separate from the SetActive in FinishMech: on an active object a
    // disabled renderer still draws nothing.
    if (eng::GameObject* sole = shoe ? shoe->soleNewObject.Get() : nullptr)
        for (eng::MeshRenderer* renderer : sole->GetComponentsInChildren<eng::MeshRenderer>(true)) renderer->SetEnabled(true);
    OnSoleCreateFinish.Raise();
}
