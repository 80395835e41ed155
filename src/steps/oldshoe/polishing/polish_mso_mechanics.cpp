/*
 * Carries the polishing from the leather's change of material to the win. StartMechanics dresses
 * the leather found by SetValues and lets it take rays, then EnterPolish places and aims the
 * polisher and subscribes to its progress and finish events. The finish event leads through
 * FinishPolish to the win state, which sends the tool away and ends the step later.
 */
#include "steps/oldshoe/polishing/polish_mso_mechanics.h"

#include "platform/render/material.h"
#include "repair/repair_object.h"
#include "steps/oldshoe/leather_work.h"
#include "steps/oldshoe/polishing/polish_mso_input.h"
#include "tools/brushes/polish_tool.h"
#include "tools/tool_feedback.h"
#include "ui/ui_manager.h"

void polishMSOMechanics::Reflect(eng::TypeBuilder<polishMSOMechanics>& t) {
    t.Field("intrumentStartOffsetPosition", &polishMSOMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &polishMSOMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &polishMSOMechanics::isLimitingControl)
        .Field("limitBorder", &polishMSOMechanics::limitBorder)
        .Field("controlLimitsPosition", &polishMSOMechanics::controlLimitsPosition)
        .Field("xMax", &polishMSOMechanics::xMax)
        .Field("xMin", &polishMSOMechanics::xMin)
        .Field("zMax", &polishMSOMechanics::zMax)
        .Field("zMin", &polishMSOMechanics::zMin)
        .Field("winPercent", &polishMSOMechanics::winPercent)
        .Field("rotateSpeed", &polishMSOMechanics::rotateSpeed)
        .Field("myRO", &polishMSOMechanics::myRO)
        .Field("polishInstrumentObj", &polishMSOMechanics::polishInstrumentObj)
        .Field("_polishTool", &polishMSOMechanics::_polishTool)
        .Field("polishMaterial", &polishMSOMechanics::polishMaterial)
        .Required()
        .Field("myState", &polishMSOMechanics::myState)
        .Field("startInstrPos", &polishMSOMechanics::startInstrPos)
        .Check([](const polishMSOMechanics& step, eng::LoadContext& ctx) {
            leather_work::CheckLeatherMaterial(ctx, "polishMaterial", step.polishMaterial);
            leather_work::CheckWinPercent(ctx, step.winPercent);
        });
    PatternMethods(t);
}
ENG_REGISTER(polishMSOMechanics)


void polishMSOMechanics::SetValues() {
    Mechanics::SetValues();
    // The leather is not a reflected field, so it has to be looked up from myRO here.
    // StartMechanics and EnterPolish both return early when the lookup gives nothing.
    myLeatherObj = leather_work::FindLeather(myRO);
}

void polishMSOMechanics::StartMechanics() {
    myState = State::wait;
    leather_work::StartFresh<polishMSOInput>(*this, polishInstrumentObj, _polishTool);
    PatternStep::StartMechanics();
    eng::GameObject* leather = myLeatherObj.Get();
    if (!leather) return;
    // A leather painted earlier keeps its colour under the polish.
    const std::optional<leather_work::PaintedLook> painted = leather_work::PaintedLookOf(*leather);
    // The painted look has to be read before Wear changes the material. It is carried over only if
    // there was one and Wear gave back a material to put it on.
    if (eng::Material* own = leather_work::Wear(*leather, polishMaterial); own && painted)
        leather_work::KeepPaintedLook(*own, *painted);
    leather->SetActive(true);
    leather_work::TakeRays(*leather, true);
}

void polishMSOMechanics::FinishMechanicFunc() {
    // Takes back what StartMechanics switched on, so the leather takes rays only for the length of
    // the step.
    if (eng::GameObject* leather = myLeatherObj.Get()) leather_work::TakeRays(*leather, false);
    PatternStep::FinishMechanicFunc();
}

void polishMSOMechanics::ProgressUpdate(float progress) { leather_work::ShowProgress(progress); }

void polishMSOMechanics::FinishPolish() {
    if (polishTool* polisher = _polishTool.Get()) {
        // The polisher can go on working under a held finger after the win. With both
        // subscriptions gone it cannot enter the win again or move the progress bar.
        polisher->OnFinishPolish.Unsubscribe(this, &polishMSOMechanics::FinishPolish);
        polisher->OnProgressChange.Unsubscribe(this, &polishMSOMechanics::ProgressUpdate);
    }
    leather_work::CompleteLeather(myLeatherObj.Get());
    SetState(State::win);
}

void polishMSOMechanics::SetState(State s) {
    // Stored before the entry work, so whatever that work calls already sees the new state.
    myState = s;
    switch (s) {
        case State::polish: EnterPolish(); break;
        case State::win: EnterWin(); break;
        case State::wait: break;
    }
}

void polishMSOMechanics::EnterPolish() {
    eng::GameObject* polisher = PlaceTool();
    eng::GameObject* leather = myLeatherObj.Get();
    if (!polisher || !leather) return;
    eng::Transform& t = polisher->transform();
    // The direction is taken from where the polisher stands now, so PlaceTool has to come first.
    t.SetForward(glm::normalize(leather->transform().Position() - t.Position()));
    // The tilt is added to the facing just set: a pitch of 40 degrees becomes 47. In the other
    // order SetForward would wipe it out.
    t.SetEulerAngles(t.EulerAngles() + eng::Vec3(kPolisherTilt, 0, 0));

    _polishTool = polisher->GetComponent<polishTool>();
    if (polishTool* brush = _polishTool.Get()) {
        brush->SetTextureObject(leather, winPercent);
        brush->OnFinishPolish.Subscribe(this, &polishMSOMechanics::FinishPolish);
        brush->OnProgressChange.Subscribe(this, &polishMSOMechanics::ProgressUpdate);
    }
    RememberToolStart();
    if (isLimitingControl) CalculateControlLimits();
    if (uiManager* ui = uiManager::Instance.Get()) ui->ActivateProgressBar();
    leather_work::ShowHint();
}

void polishMSOMechanics::EnterWin() {
    leather_work::StopHoldHaptic();
    tool_feedback::MediumHaptic();
    // Not released: a finger still down keeps the polisher going until it is gone.
    if (polishTool* polisher = _polishTool.Get()) polisher->MoveMeOutAndDestroy();
    FinishLater();
}
