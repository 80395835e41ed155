/*
 * Runs the painting of the leather: choose a colour, spray until the gun reports the work done,
 * then clear up. The colour panel's event stores the choice and starts the camera move, so the
 * colour is known before the paint state places the gun. From then on the gun's two events drive
 * the step, one feeding the progress bar and the other leading to win. Handlers are taken off as
 * soon as their event has served.
 */
#include "steps/oldshoe/painting/paint_mso_mechanics.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "repair/repair_object.h"
#include "steps/oldshoe/leather_work.h"
#include "steps/oldshoe/painting/paint_mso_input.h"
#include "tools/brushes/paint_tool.h"
#include "tools/tool_feedback.h"
#include "ui/color_selection_ui.h"
#include "ui/ui_manager.h"

void paintMSOMechanics::Reflect(eng::TypeBuilder<paintMSOMechanics>& t) {
    t.Field("cameraFov", &paintMSOMechanics::cameraFov)
        .Field("colorsToSelect", &paintMSOMechanics::colorsToSelect)
        .Field("selectedColor", &paintMSOMechanics::selectedColor)
        .Field("intrumentStartOffsetPosition", &paintMSOMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &paintMSOMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &paintMSOMechanics::isLimitingControl)
        .Field("limitBorder", &paintMSOMechanics::limitBorder)
        .Field("xMax", &paintMSOMechanics::xMax)
        .Field("xMin", &paintMSOMechanics::xMin)
        .Field("zMax", &paintMSOMechanics::zMax)
        .Field("zMin", &paintMSOMechanics::zMin)
        .Field("controlLimitsPosition", &paintMSOMechanics::controlLimitsPosition)
        .Field("winPercent", &paintMSOMechanics::winPercent)
        .Field("rotateSpeed", &paintMSOMechanics::rotateSpeed)
        .Field("myRO", &paintMSOMechanics::myRO)
        .Field("paintInstrumentObj", &paintMSOMechanics::paintInstrumentObj)
        .Field("_paintTool", &paintMSOMechanics::_paintTool)
        .Field("myLeatherObj", &paintMSOMechanics::myLeatherObj)
        .Field("paintMaterial", &paintMSOMechanics::paintMaterial)
        .Required()
        .Field("myState", &paintMSOMechanics::myState)
        .Field("startInstrPos", &paintMSOMechanics::startInstrPos)
        .Check([](const paintMSOMechanics& step, eng::LoadContext& ctx) {
            leather_work::CheckLeatherMaterial(ctx, "paintMaterial", step.paintMaterial);
            leather_work::CheckWinPercent(ctx, step.winPercent);
            eng::FieldScope scope(ctx, "colorsToSelect");
            if (step.colorsToSelect.size() < 3) ctx.Fail("the colour panel offers three colours: needs at least three");
        })
        .Method("SelectColor", &paintMSOMechanics::SelectColor);
    PatternMethods(t);
}
ENG_REGISTER(paintMSOMechanics)


void paintMSOMechanics::SetValues() {
    Mechanics::SetValues();
    myLeatherObj = leather_work::FindLeather(myRO);
}

// Gives StartFresh the gun handles left from an earlier run before the base class starts this one.
// The leather then puts on the paint material and takes rays, which FinishMechanicFunc turns off
// again.
void paintMSOMechanics::StartMechanics() {
    myState = State::wait;
    leather_work::StartFresh<paintMSOInput>(*this, paintInstrumentObj, _paintTool);
    PatternStep::StartMechanics();
    if (eng::GameObject* leather = myLeatherObj.Get()) {
        leather_work::Wear(*leather, paintMaterial);
        leather_work::TakeRays(*leather, true);
    }
}

void paintMSOMechanics::FinishMechanicFunc() {
    if (eng::GameObject* leather = myLeatherObj.Get()) leather_work::TakeRays(*leather, false);
    PatternStep::FinishMechanicFunc();
}

// Takes itself off first, so one showing of the panel yields one choice. The colour is stored
// before the camera sets off because EnterPaint reads it later.
void paintMSOMechanics::FinSelCol(eng::Color col) {
    if (const uiManager* ui = uiManager::Instance.Get(); ui && ui->_colorSelectionUi)
        ui->_colorSelectionUi->OnFinishSelectColor.Unsubscribe(this, &paintMSOMechanics::FinSelCol);
    selectedColor = col;
    StartMoveCamera();
}

void paintMSOMechanics::ProgressUpdate(float progress) { leather_work::ShowProgress(progress); }

// Both handlers come off before anything else, so neither late progress nor a second finish
// reaches the step while the gun is on its way out.
void paintMSOMechanics::FinishPaint() {
    if (paintTool* gun = _paintTool.Get()) {
        gun->OnFinishPaint.Unsubscribe(this, &paintMSOMechanics::FinishPaint);
        gun->OnProgressChange.Unsubscribe(this, &paintMSOMechanics::ProgressUpdate);
    }
    leather_work::CompleteLeather(myLeatherObj.Get());
    SetState(State::win);
}

void paintMSOMechanics::SetState(State s) {
    myState = s;
    switch (s) {
        case State::chooseColor:
            if (uiManager* ui = uiManager::Instance.Get(); ui && ui->_colorSelectionUi) {
                ui->ActivateColorSelection(colorsToSelect);
                ui->_colorSelectionUi->OnFinishSelectColor.Subscribe(this, &paintMSOMechanics::FinSelCol);
            }
            break;
        case State::paint: EnterPaint(); break;
        case State::win: EnterWin(); break;
        case State::wait: break;
    }
}

// Places the gun, aims it, connects it to the leather and only then shows the progress bar and the
// hint. Without a gun or leather it stops before any of that.
void paintMSOMechanics::EnterPaint() {
    eng::GameObject* gun = PlaceTool();
    eng::GameObject* leather = myLeatherObj.Get();
    if (!gun || !leather) return;
    eng::Transform& t = gun->transform();
    t.SetForward(glm::normalize(leather->transform().Position() - t.Position()));
    eng::Vec3 euler = t.EulerAngles();
    // Aiming at the leather serves to find the heading; the pitch it gives is overwritten. An aim
    // of 40 degrees pitch and 90 degrees yaw becomes kGunPitch with the yaw still 90.
    euler.x = kGunPitch;
    t.SetEulerAngles(euler);

    _paintTool = gun->GetComponent<paintTool>();
    if (paintTool* brush = _paintTool.Get()) {
        // The step compares no percentages itself: it hands winPercent to the gun and waits for
        // OnFinishPaint.
        brush->SetTextureObject(leather, winPercent);
        brush->OnFinishPaint.Subscribe(this, &paintMSOMechanics::FinishPaint);
        brush->OnProgressChange.Subscribe(this, &paintMSOMechanics::ProgressUpdate);
        // The chosen colour on the gun's paint cup and its mist, and where the mask is painted.
        brush->SetSprayColor(selectedColor);
    }
    if (eng::Material* own = leather_work::OwnMaterial(*leather)) own->SetColor("_ColorB", selectedColor);
    // Has to follow PlaceTool, since the start position is only meaningful once the gun stands in
    // its place.
    RememberToolStart();
    if (uiManager* ui = uiManager::Instance.Get()) ui->ActivateProgressBar();
    if (isLimitingControl) CalculateControlLimits();
    leather_work::ShowHint();
}

// The finger is usually still down when the last patch is covered, so this does what the input's
// ReleaseHooks would do, stopping the pulse and the spray, before the gun leaves.
void paintMSOMechanics::EnterWin() {
    leather_work::StopHoldHaptic();
    tool_feedback::MediumHaptic();
    if (paintTool* gun = _paintTool.Get()) {
        gun->EndPressed();
        gun->MoveMeOutAndDestroy();
    }
    // Starts from the lens's present angle, so the view widens or narrows to 60 without a jump.
    if (const eng::Camera* lens = step_pattern::SceneCamera()) ChangeFov(lens->fieldOfView, 60, 0.3f);
    FinishLater();
}
