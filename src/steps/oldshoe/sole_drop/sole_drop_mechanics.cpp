/*
 * Runs the sole-drop step as a chain of states, each entered through SetState, which does that
 * phase's setup. The glue tool's completion event leads to FinishGlue and the drop phase, the
 * drop-zone watch on the table leads to GotSoleTrig and the glide, and the end of the glide calls
 * RealFinMove, which hands the sole to the shoe and finishes. Awake records the table's pose and
 * the glue texture's pixels before a run alters them, and later runs start from those records.
 */
#include "steps/oldshoe/sole_drop/sole_drop_mechanics.h"

#include "geometry/glue_mesh.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "repair/repair_object.h"
#include "repair/step_feedback.h"
#include "steps/oldshoe/sole_drop/sole_drop_input.h"
#include "tools/glue/glue_tool2.h"
#include "tools/trash_tool.h"

void soleDropMsoMechanics::Reflect(eng::TypeBuilder<soleDropMsoMechanics>& t) {
    t.Field("myRO", &soleDropMsoMechanics::myRO)
        .Field("intrumentStartOffsetPosition", &soleDropMsoMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &soleDropMsoMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &soleDropMsoMechanics::isLimitingControl)
        .Field("limitBorder", &soleDropMsoMechanics::limitBorder)
        .Field("controlLimitsPosition", &soleDropMsoMechanics::controlLimitsPosition)
        .Field("xMax", &soleDropMsoMechanics::xMax)
        .Field("xMin", &soleDropMsoMechanics::xMin)
        .Field("zMax", &soleDropMsoMechanics::zMax)
        .Field("zMin", &soleDropMsoMechanics::zMin)
        .Field("dropRefCamera", &soleDropMsoMechanics::dropRefCamera)
        .Required()
        .Field("_soleDropMsoInput", &soleDropMsoMechanics::_soleDropMsoInput)
        .Field("myInstrument", &soleDropMsoMechanics::myInstrument)
        .Field("_glueTool2", &soleDropMsoMechanics::_glueTool2)
        .Field("winPercent", &soleDropMsoMechanics::winPercent)
        .Field("mySolePlace", &soleDropMsoMechanics::mySolePlace)
        .Required()
        .Field("mySoleTable", &soleDropMsoMechanics::mySoleTable)
        .Required()
        .Field("soleGlueMesh", &soleDropMsoMechanics::soleGlueMesh)
        .Required()
        .Field("glueTextureMaterial", &soleDropMsoMechanics::glueTextureMaterial)
        .Field("glueCustomTexture", &soleDropMsoMechanics::glueCustomTexture)
        .Field("_glueMesh", &soleDropMsoMechanics::_glueMesh)
        .Field("myState", &soleDropMsoMechanics::myState)
        .Check(&soleDropMsoMechanics::CheckTable)
        .Method("FinishGlue", &soleDropMsoMechanics::FinishGlue)
        .Method("RealFinMove", &soleDropMsoMechanics::RealFinMove);
    PatternMethods(t);
}
ENG_REGISTER(soleDropMsoMechanics)

// The sole is picked up by its collider, leaves its board (the table's first child) behind and
// takes its glue along.
void soleDropMsoMechanics::CheckTable(const soleDropMsoMechanics& step, eng::LoadContext& ctx) {
    const eng::GameObject* table = step.mySoleTable.Get();
    const eng::GameObject* layer = step.soleGlueMesh.Get();
    if (!table || !layer) return;  // required, reported as such
    auto require = [&ctx](const char* field, bool ok, const char* what) {
        if (ok) return;
        eng::FieldScope scope(ctx, field);
        ctx.Fail(what);
    };
    const eng::Transform& t = table->transform();
    require("mySoleTable", table->GetComponent<eng::MeshCollider>(), "the sole table needs a mesh collider to be picked up by");
    // MakeTableDraggable hides the first child when the sole is lifted. Were that the glue layer,
    // the glue would vanish and the board would travel with the sole.
    require("mySoleTable", t.ChildCount() > 0 && &t.Child(0)->gameObject() != layer,
            "the sole table needs a first child other than its glue layer: the board it lies on");
    require("soleGlueMesh", layer->GetComponent<glueMesh>(), "needs a glueMesh");
    require("soleGlueMesh", layer->transform().IsChildOf(&t), "the glue layer lies on the sole table and moves with it");
}

void soleDropMsoMechanics::Awake() {
    // The slot file cannot name the shoe it is put into: that is the step's parent.
    if (!myRO)
        if (const eng::Transform* parent = transform().Parent()) myRO = parent->gameObject().GetComponent<maleShoeOldRO>();
    _soleDropMsoInput = gameObject().GetComponent<soleDropMsoInput>();
    if (eng::GameObject* layer = soleGlueMesh.Get()) _glueMesh = layer->GetComponent<glueMesh>();
    if (eng::GameObject* table = mySoleTable.Get()) {
        eng::Transform& t = table->transform();
        // The parent is kept besides the local pose because RealFinMove moves the table under the
        // shoe, where the same local values would mean another place.
        tableRest_ = {table, t.Parent() ? &t.Parent()->gameObject() : nullptr, t.LocalPosition(), t.LocalRotation(),
                      table->Layer()};
    }
    // A copy held by the step, since the texture can change during a run; StartMoveCamera writes
    // it back at the start of each.
    if (const eng::Texture* texture = glueCustomTexture.get()) texturePixels_ = texture->Pixels8();
}

void soleDropMsoMechanics::StartMechanics() {
    // A level may list the step twice: the sole goes back on its table and the drag starts anew.
    if (myState != State::wait) PutTableBack();
    PatternStep::StartMechanics();
}

// Undoes what MakeTableDraggable and RealFinMove did to the table. Each piece is looked up before
// it is removed, because the previous run may have stopped in any phase: after a normal drop the
// watch and the body are already gone, after one broken off during drop they are still there.
void soleDropMsoMechanics::PutTableBack() {
    eng::GameObject* table = tableRest_.table.Get();
    if (!table) return;
    if (dropObject* watch = dropZoneWatch_.Get()) {
        watch->OnTriggerGot.Unsubscribe(this, &soleDropMsoMechanics::GotSoleTrig);
        eng::Destroy(watch);
    }
    if (eng::Rigidbody* body = table->GetComponent<eng::Rigidbody>()) eng::Destroy(body);
    eng::Transform& t = table->transform();
    eng::GameObject* parent = tableRest_.parent.Get();
    // The parent comes first: the saved position and rotation are relative to it.
    t.SetParent(parent ? &parent->transform() : nullptr, false);
    t.SetLocalPosition(tableRest_.localPosition);
    t.SetLocalRotation(tableRest_.localRotation);
    table->SetLayer(tableRest_.layer);
    if (t.ChildCount() > 0) t.Child(0)->gameObject().SetActive(true);
    // Off again until the next drop phase, so the finger's ray cannot hit the sole while glue is
    // being applied.
    if (eng::MeshCollider* collider = table->GetComponent<eng::MeshCollider>()) collider->SetEnabled(false);
    eng::SetActiveIfSet(soleGlueMesh, true);
}

void soleDropMsoMechanics::StartMoveCamera() {
    PatternStep::StartMoveCamera();
    if (const maleShoeOldRO* shoe = myRO.Get()) {
        // The shoe's own heels and soles, old and new, are hidden because the sole from the table
        // is the one that ends up on it.
        for (const auto* part : {&shoe->heelOldObject, &shoe->heelNewObject, &shoe->soleOldObject, &shoe->soleNewObject})
            if (eng::GameObject* object = part->Get()) object->SetActive(false);
    }
    eng::SetActiveIfSet(mySoleTable, true);
    if (glueMesh* layer = _glueMesh.Get()) layer->SetValues();
    if (eng::Texture* texture = glueCustomTexture.get(); texture && !texturePixels_.empty()) {
        // Skipped when Awake found no pixels to keep; otherwise this run does not show what an
        // earlier one left in the texture.
        texture->SetPixels8(texturePixels_);
        texture->Apply();
    }
}

// The state is stored before the phase's setup runs, so calls made from that setup already see the
// new state, and the guards in StartPress, FinishPress and GotSoleTrig work by it.
void soleDropMsoMechanics::SetState(State s) {
    myState = s;
    switch (s) {
        case State::glue: {
            eng::GameObject* applicator = PlaceTool();
            _glueTool2 = applicator ? applicator->GetComponent<glueTool2>() : nullptr;
            if (glueTool2* tool = _glueTool2.Get()) {
                // The win threshold is handed to the tool, 0.6 unless authored otherwise. The step
                // does not measure the glue itself but waits for OnBlotsFinish.
                tool->SetValues(this, winPercent, _glueMesh.Get());
                tool->OnBlotsFinish.Unsubscribe(this, &soleDropMsoMechanics::FinishGlue);  // once per run
                tool->OnBlotsFinish.Subscribe(this, &soleDropMsoMechanics::FinishGlue);
            } else {
                eng::LogWarning("step " + gameObject().Name() + ": the catalogue has no glue applicator");
            }
            if (isLimitingControl) CalculateControlLimits();
            step_feedback::ShowProgressBar();
            step_pattern::ShowHint(tutorUI::tutorType::tap_move);
            break;
        }
        case State::drop: {
            // The glue can be completed with the finger still down on the applicator; that drag
            // must not run on into the drop phase.
            if (soleDropMsoInput* input = _soleDropMsoInput.Get()) input->ResetInputValues();
            if (glueTool2* tool = _glueTool2.Get()) tool->MoveMeOutAndDestroy();
            eng::Camera* camera = step_pattern::SceneCamera();
            if (const eng::GameObject* view = dropRefCamera.Get(); camera && view) {
                eng::tween::Move(camera->gameObject(), view->transform().Position(), kDropViewSeconds);
                eng::tween::Rotate(camera->gameObject(), view->transform().EulerAngles(), kDropViewSeconds);
            }
            MakeTableDraggable();
            step_feedback::HideProgressBar();
            step_feedback::MediumHaptic();
            if (const eng::GameObject* table = mySoleTable.Get(); table && mySolePlace)
                step_feedback::ShowHandHint(table->transform().Position() + kHintFromAbove,
                                            mySolePlace->transform().Position() + kHintToAbove, kHintScale, kHintSeconds);
            break;
        }
        case State::move: {
            eng::GameObject* table = mySoleTable.Get();
            const eng::GameObject* place = mySolePlace.Get();
            if (!table || !place) break;
            // The completion hangs on the move, the longer of the two tweens: the turn ends after
            // 0.3 seconds and the move after 0.5, so RealFinMove finds the sole both turned and in
            // place.
            eng::tween::Move(*table, place->transform().Position(), kGlideSeconds).OnComplete(&gameObject(), "RealFinMove");
            eng::tween::Rotate(*table, place->transform().EulerAngles(), kTurnSeconds);
            break;
        }
        case State::fin:
            step_feedback::MediumHaptic();
            // The glue layer is a descendant of the table and would otherwise stay visible on the
            // finished shoe; PutTableBack shows it again for another run.
            eng::SetActiveIfSet(soleGlueMesh, false);
            FinishLater();
            break;
        case State::wait:
            break;
    }
}

// The sole leaves its table: on the layer the drop zone reports, hit by the finger's ray, carried
// by a kinematic body and watched for the zone.
void soleDropMsoMechanics::MakeTableDraggable() {
    eng::GameObject* table = mySoleTable.Get();
    if (!table) return;
    // The input's mask lm defaults to this same layer, which is what lets SendRaycastOnTouch find
    // the sole.
    table->SetLayer(kDraggedLayer);
    eng::Transform& t = table->transform();
    // The board is a child of the table, so it can only seem to stay behind by being hidden;
    // otherwise it would be carried along.
    if (t.ChildCount() > 0) t.Child(0)->gameObject().SetActive(false);
    if (eng::MeshCollider* collider = table->GetComponent<eng::MeshCollider>()) collider->SetEnabled(true);
    // Kinematic, so gravity and collisions do not move the sole while the finger sets its
    // position.
    table->AddComponent<eng::Rigidbody>()->isKinematic = true;
    dropObject* watch = table->AddComponent<dropObject>();
    watch->OnTriggerGot.Subscribe(this, &soleDropMsoMechanics::GotSoleTrig);
    dropZoneWatch_ = watch;
}

void soleDropMsoMechanics::StartPress() {
    if (myState != State::glue) return;
    if (glueTool2* tool = _glueTool2.Get()) tool->ActivateWork();
}

// The input passes on a release whatever the state. One that comes after the glue is complete
// arrives in the drop phase, when the tool has already been sent away, and is ignored here.
void soleDropMsoMechanics::FinishPress() {
    if (myState != State::glue) return;
    if (glueTool2* tool = _glueTool2.Get()) tool->DisactivateWork();
}

void soleDropMsoMechanics::FinishGlue() {
    // Unsubscribed before the state changes: entering drop adds a body and a watch to the table,
    // and a second completion report would add them again.
    if (glueTool2* tool = _glueTool2.Get()) tool->OnBlotsFinish.Unsubscribe(this, &soleDropMsoMechanics::FinishGlue);
    SetState(State::drop);
}

void soleDropMsoMechanics::GotSoleTrig(eng::GameObject*) {
    // Only the first report counts, as it moves the state on to move; later ones would restart the
    // glide. The object reported is not looked at.
    if (myState != State::drop) return;
    if (dropObject* watch = dropZoneWatch_.Get()) {
        watch->OnTriggerGot.Unsubscribe(this, &soleDropMsoMechanics::GotSoleTrig);
        eng::Destroy(watch);
    }
    // The body served only the carry. From here the tweens place the sole, and the next run's
    // MakeTableDraggable adds a new one.
    if (eng::GameObject* table = mySoleTable.Get())
        if (eng::Rigidbody* body = table->GetComponent<eng::Rigidbody>()) eng::Destroy(body);
    // The carry ends here. Left on, it would still hold the sole when the step runs again, and a
    // finger held into that run's drop phase would carry the sole without touching it.
    if (soleDropMsoInput* input = _soleDropMsoInput.Get()) input->isDroping = false;
    SetState(State::move);
}

void soleDropMsoMechanics::RealFinMove() {
    eng::GameObject* table = mySoleTable.Get();
    const maleShoeOldRO* shoe = myRO.Get();
    // Done only after the glide, so that the sole moves with the shoe from now on. Without a shoe
    // the sole keeps its parent and the step still finishes.
    if (table && shoe) table->transform().SetParent(&shoe->transform());
    SetState(State::fin);
}
