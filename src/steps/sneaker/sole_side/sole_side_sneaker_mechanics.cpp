/*
 * Takes the sole edge from dirty to clean. SetValues finds the edge and gives it the dirt
 * material, StartMechanics swaps in the material with the mask, and entering work places the
 * cleaner and hangs it and the camera on the carrier. Update then adds distance while isMoving is
 * set, and reaching the length of shoePath leads to the win, which whitens the whole mask and
 * finishes the step. SetValues has to come before StartMechanics, because it sets mySoleObj.
 */
#include "steps/sneaker/sole_side/sole_side_sneaker_mechanics.h"

#include <vector>

#include "core/game_manager.h"
#include "core/haptic_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/image/procedural.h"
#include "platform/render/texture.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kAimBelow = 7;  // degrees the cleaner tips down past the sole's middle

// Gives null for an empty handle as well as for an object without a renderer, so callers need one
// test.
eng::MeshRenderer* RendererOf(const eng::Handle<eng::GameObject>& object) {
    return object ? object->GetComponent<eng::MeshRenderer>() : nullptr;
}
}  // namespace

void soleSideSneakerMechanics::Reflect(eng::TypeBuilder<soleSideSneakerMechanics>& t) {
    t.Field("intrumentStartOffsetPosition", &soleSideSneakerMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &soleSideSneakerMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &soleSideSneakerMechanics::isLimitingControl)
        .Field("limitBorder", &soleSideSneakerMechanics::limitBorder)
        .Field("controlLimitsPosition", &soleSideSneakerMechanics::controlLimitsPosition)
        .Field("xMax", &soleSideSneakerMechanics::xMax)
        .Field("xMin", &soleSideSneakerMechanics::xMin)
        .Field("zMax", &soleSideSneakerMechanics::zMax)
        .Field("zMin", &soleSideSneakerMechanics::zMin)
        .Field("shoeRotateSpeed", &soleSideSneakerMechanics::shoeRotateSpeed)
        .Field("roadPath", &soleSideSneakerMechanics::roadPath)
        .Required()
        .Field("shoePath", &soleSideSneakerMechanics::shoePath)
        .Required()
        .Field("cubePathObj", &soleSideSneakerMechanics::cubePathObj)
        .Required()
        .Field("mySoleObj", &soleSideSneakerMechanics::mySoleObj)
        .Field("myRO", &soleSideSneakerMechanics::myRO)
        .Field("cleanInstrumentObj", &soleSideSneakerMechanics::cleanInstrumentObj)
        .Field("_cleanerTool", &soleSideSneakerMechanics::_cleanerTool)
        .Field("workMaterial", &soleSideSneakerMechanics::workMaterial)
        .Required()
        .Field("dirtMaterial", &soleSideSneakerMechanics::dirtMaterial)
        .Required()
        .Field("myState", &soleSideSneakerMechanics::myState)
        .Field("isMoving", &soleSideSneakerMechanics::isMoving)
        .Field("moveTimer", &soleSideSneakerMechanics::moveTimer)
        .Field("startInstrPos", &soleSideSneakerMechanics::startInstrPos)
        .Check([](const soleSideSneakerMechanics& step, eng::LoadContext& ctx) {
            const auto& mask = step.workMaterial->GetTexture(eng::Material::kMaskTexture);
            eng::FieldScope field(ctx, "workMaterial");
            // A missing mask, or one with a side of 0 pixels, fails the load here and is reported
            // under workMaterial.
            if (!mask || mask->Width() < 1 || mask->Height() < 1) ctx.Fail("needs a _MaskTex mask to wipe");
        })
        .Method("StartMoveShoe", &soleSideSneakerMechanics::StartMoveShoe)
        .Method("StopMoveShoe", &soleSideSneakerMechanics::StopMoveShoe);
    PatternMethods(t);
}
ENG_REGISTER(soleSideSneakerMechanics)

void soleSideSneakerMechanics::SetValues() {
    Mechanics::SetValues();
    // With no myRO this becomes null, and StartMechanics then leaves materials and layer alone.
    mySoleObj = myRO ? myRO->heelNewObject.Get() : nullptr;
    if (!mySoleObj) {
        eng::LogWarning("sole side: the sneaker has no sole edge (heelNewObject) to clean");
        return;
    }
    // The edge wears dirtMaterial only until StartMechanics puts workMaterial in its place.
    if (eng::MeshRenderer* renderer = RendererOf(mySoleObj)) renderer->SetSharedMaterial(dirtMaterial);
    mySoleObj->SetActive(true);
}

void soleSideSneakerMechanics::StartMechanics() {
    // A level may list the step twice: every run starts from the opening.
    myState = State::wait;
    // These resets come before the base start, so they cannot undo anything that call sets up.
    isMoving = false;
    moveTimer = 0;
    PatternStep::StartMechanics();
    if (!mySoleObj) return;
    if (eng::MeshRenderer* renderer = RendererOf(mySoleObj)) renderer->SetSharedMaterial(workMaterial);
    // The same layer that the cleaner's BrushSettings name; change one and the other has to
    // follow.
    mySoleObj->SetLayer(textureBrush::kPolishLayer);
}

eng::GameObject* soleSideSneakerMechanics::ControlLimitsReference() const {
    const eng::Transform* shoe = transform().Parent();
    return shoe ? &shoe->gameObject() : nullptr;
}

// The state is stored before its entry work runs, so whatever that work calls already sees the new
// state.
void soleSideSneakerMechanics::SetState(State s) {
    myState = s;
    switch (s) {
        case State::wait: break;
        case State::work: PlaceCleaner(); break;
        case State::win:
            // Comes before the cleaner is sent away, because the mask copy to whiten is taken from
            // it.
            WipeWholeEdge();
            if (hapticManager* haptics = hapticManager::Instance.Get()) {
                // The win arrives during a hold, before any release has switched the long haptic
                // off, so it is stopped here.
                haptics->DisactivateLongHaptic();
                haptics->MediumHaptic();
            }
            if (_cleanerTool) _cleanerTool->MoveMeOutAndDestroy();
            FinishLater();
            break;
    }
}

void soleSideSneakerMechanics::PlaceCleaner() {
    eng::GameObject* cleaner = PlaceTool();
    if (!cleaner) {
        eng::LogWarning("sole side: no cleaner in the tool catalogue");
        return;
    }
    eng::Transform& t = cleaner->transform();
    // Turns the cleaner's forward axis towards the edge object's position; the next line then adds
    // kAimBelow to the x angle, so a pitch of 10 degrees becomes 17.
    if (mySoleObj) t.SetForward(glm::normalize(mySoleObj->transform().Position() - t.Position()));
    t.SetEulerAngles(t.EulerAngles() + eng::Vec3(kAimBelow, 0, 0));
    _cleanerTool = cleaner->GetComponent<cleanerTool>();
    if (_cleanerTool) {
        // The edge is handed over before Init, which seats the head on the surface by a raycast.
        _cleanerTool->SetTextureObject(mySoleObj.Get(), 0);
        _cleanerTool->Init();
    }
    RememberToolStart();
    if (isLimitingControl) CalculateControlLimits();
    if (roadPath) roadPath->gameObject().SetActive(true);
    if (shoePath) {
        shoePath->gameObject().SetActive(true);
        // Once detached, the path no longer follows the movements of its former parent.
        shoePath->transform().SetParent(nullptr);
    }
    // The carrier goes to the start of the road before the cleaner and the camera become its
    // children; the other way round, this jump would drag both along.
    PlaceCarrier(0);
    if (cubePathObj) {
        t.SetParent(&cubePathObj->transform());
        if (const gameManager* game = gameManager::Instance.Get(); game && game->myCamObj)
            game->myCamObj->transform().SetParent(&cubePathObj->transform());
    }
    if (const uiManager* ui = uiManager::Instance.Get(); ui && ui->_tutorUi)
        ui->_tutorUi->ActivateTutor(tutorUI::tutorType::tap_move_LR);
}

// Does nothing without a carrier or a road, yet Update still counts the distance, so the step can
// end all the same.
void soleSideSneakerMechanics::PlaceCarrier(float distance) {
    if (!cubePathObj || !roadPath) return;
    cubePathObj->transform().SetPositionAndRotation(roadPath->PointAtDistance(distance),
                                                    roadPath->RotationAtDistance(distance));
}

void soleSideSneakerMechanics::Update() {
    if (!isMoving) return;
    // Compared before the step forward: the frame that reaches the length still moves, and the
    // win comes with the next held frame.
    if (moveTimer < (shoePath ? shoePath->Length() : 0.0f)) {
        moveTimer += eng::DeltaTime() * shoeRotateSpeed;
        PlaceCarrier(moveTimer);
    } else {
        moveTimer = 0;
        // Cleared before the win, so that later frames return at the top instead of winning again,
        // unless something sets the flag anew.
        isMoving = false;
        SetState(State::win);
    }
}

// Makes the end result independent of how much the player wiped: the full copy turns white, which
// workMaterial shows as clean.
void soleSideSneakerMechanics::WipeWholeEdge() const {
    eng::MeshRenderer* renderer = RendererOf(mySoleObj);
    const std::shared_ptr<eng::Texture> copy = _cleanerTool ? _cleanerTool->WorkingCopy() : nullptr;
    if (!renderer || !copy) return;
    // The cleaner's copy, even when it never touched the edge and the material still shows the
    // mask it came with, which belongs to every edge that uses the material.
    eng::image::FillSolid(*copy, eng::Color(1, 1, 1, 1));
    copy->Apply();
    renderer->GetMaterial(0).SetTexture(eng::Material::kMaskTexture, copy);
}
