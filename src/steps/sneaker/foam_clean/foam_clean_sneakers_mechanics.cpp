/*
 * Drives a two-phase brushing job as a state machine. Entering foam or clean places a sponge,
 * binds it to the first upper part and subscribes to its events; progress goes to the progress
 * bar, and the finish event ends the phase. FinishFoam sends the sponge away and starts the shoe's
 * return to its pose, whose named callback RotateToNull enters clean; FinishClean enters win. The
 * phases share _foamTool, so whatever needs the brush's mask copy has to run before that sponge is
 * sent away.
 */
#include "steps/sneaker/foam_clean/foam_clean_sneakers_mechanics.h"

#include <string>
#include <utility>

#include "core/haptic_manager.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/image/procedural.h"
#include "platform/render/texture.h"
#include "steps/sneaker/foam_clean/foam_clean_sneakers_input.h"
#include "ui/pages.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kSpongeTilt = 25;  // degrees down toward the shoe
constexpr float kSpongeYaw = 90;

// Looked up afresh on each call and possibly null, so the callers test it; the step runs on
// without a UI.
uiManager* Ui() { return uiManager::Instance.Get(); }

// Content check hooked in by Reflect. It reports under the field or list index at fault, so the
// scopes must be opened before Fail is called.
void CheckContent(const foamCleanSneakersMechanics& step, eng::LoadContext& ctx) {
    for (const auto& [name, material] : {std::pair{"foamMaterial", &step.foamMaterial}, std::pair{"cleanMaterial", &step.cleanMaterial}}) {
        // The material pointers are dereferenced without a test, which leans on both fields being
        // marked Required in Reflect.
        const auto& mask = (*material)->GetTexture(eng::Material::kMaskTexture);
        eng::FieldScope field(ctx, name);
        if (!mask || mask->Width() < 1 || mask->Height() < 1) ctx.Fail("the material needs a _MaskTex mask to brush");
    }
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false,
    // and the negation turns that into a failure. A plain "less than 0 or greater than 1" would
    // let it through.
    if (!(step.winPercent >= 0 && step.winPercent <= 1)) {
        eng::FieldScope field(ctx, "winPercent");
        ctx.Fail("is a fraction of the mask, 0..1");
    }
    eng::FieldScope field(ctx, "myLeatherObj");
    // A slot file on its own names nothing beyond itself; in a shoe the upper must be there.
    if (step.myLeatherObj.empty() && step.transform().Parent()) ctx.Fail("needs the upper's parts, the brushed one first");
    for (size_t i = 0; i < step.myLeatherObj.size(); ++i) {
        eng::FieldScope item(ctx, i);
        const eng::GameObject* part = step.myLeatherObj[i].Get();
        // Fail must not return here, since the next check dereferences part.
        if (!part) ctx.Fail("an empty part");
        if (!part->GetComponent<eng::MeshRenderer>()) ctx.Fail("\"" + part->Name() + "\" has no renderer to change");
        // Only element 0 is handed to the brush in ReadySponge; the other parts just show the
        // result, so a renderer is enough for them.
        if (i == 0 && !part->GetComponent<eng::MeshCollider>())
            ctx.Fail("\"" + part->Name() + "\" is brushed and needs a mesh collider");
    }
}
}  // namespace

// RotateToNull is registered as a method because FinishFoam passes it to PoseShoe as a string.
// Renaming it means changing both strings, and the compiler will not notice a mismatch.
void foamCleanSneakersMechanics::Reflect(eng::TypeBuilder<foamCleanSneakersMechanics>& t) {
    t.Field("intrumentStartOffsetPosition", &foamCleanSneakersMechanics::intrumentStartOffsetPosition)
        .Field("intrumentStartOffsetRotation", &foamCleanSneakersMechanics::intrumentStartOffsetRotation)
        .Field("isLimitingControl", &foamCleanSneakersMechanics::isLimitingControl)
        .Field("limitBorder", &foamCleanSneakersMechanics::limitBorder)
        .Field("xMax", &foamCleanSneakersMechanics::xMax)
        .Field("xMin", &foamCleanSneakersMechanics::xMin)
        .Field("zMax", &foamCleanSneakersMechanics::zMax)
        .Field("zMin", &foamCleanSneakersMechanics::zMin)
        .Field("controlLimitsPosition", &foamCleanSneakersMechanics::controlLimitsPosition)
        .Field("winPercent", &foamCleanSneakersMechanics::winPercent)
        .Field("rotateSpeed", &foamCleanSneakersMechanics::rotateSpeed)
        .Field("myLeatherObj", &foamCleanSneakersMechanics::myLeatherObj)
        .Field("myRO", &foamCleanSneakersMechanics::myRO)
        .Field("foamInstrumentObj", &foamCleanSneakersMechanics::foamInstrumentObj)
        .Field("_foamTool", &foamCleanSneakersMechanics::_foamTool)
        .Field("foamMaterial", &foamCleanSneakersMechanics::foamMaterial)
        .Required()
        .Field("cleanMaterial", &foamCleanSneakersMechanics::cleanMaterial)
        .Required()
        .Field("paintMaterials", &foamCleanSneakersMechanics::paintMaterials)
        .Field("myState", &foamCleanSneakersMechanics::myState)
        .Field("startInstrPos", &foamCleanSneakersMechanics::startInstrPos)
        .Field("_foamCleanSneakersInput", &foamCleanSneakersMechanics::_foamCleanSneakersInput)
        .Check(CheckContent)
        .Method("RotateToNull", &foamCleanSneakersMechanics::RotateToNull);
    PatternMethods(t);
}
ENG_REGISTER(foamCleanSneakersMechanics)

void foamCleanSneakersMechanics::Awake() { _foamCleanSneakersInput = gameObject().GetComponent<foamCleanSneakersInput>(); }

// Puts the foam material on the upper ahead of the work, so the shoe shows its dirty look wherever
// the mask is black.
void foamCleanSneakersMechanics::SetValues() {
    Mechanics::SetValues();
    SetUpperMaterial(foamMaterial);
}

void foamCleanSneakersMechanics::StartMechanics() {
    // A level may list the step twice: every run starts from the opening. A sponge the editor put
    // in foamInstrumentObj is kept for the foam; the last run's are gone by now.
    myState = State::wait;
    // With the handle cleared, a run that gets no sponge meets null in the guards below instead of
    // the previous run's tool.
    _foamTool = nullptr;
    PatternStep::StartMechanics();
}

void foamCleanSneakersMechanics::SetUpperMaterial(const std::shared_ptr<eng::Material>& material) const {
    for (const auto& part : myLeatherObj)
        if (auto* renderer = part ? part->GetComponent<eng::MeshRenderer>() : nullptr) renderer->SetSharedMaterial(material);
}

// The finish handler is a parameter so both phases share this setup. If there is no sponge, no
// foamTool or no upper, it logs a warning and returns before subscribing anything.
void foamCleanSneakersMechanics::ReadySponge(void (foamCleanSneakersMechanics::*finish)()) {
    eng::GameObject* sponge = PlaceTool();
    if (!sponge) {
        eng::LogWarning("foam: no sponge in the tool catalogue");
        return;
    }
    // Only the roll survives from the placed sponge: angles of (10, 40, 5) become (25, 90, 5).
    const eng::Vec3 euler = sponge->transform().EulerAngles();
    sponge->transform().SetEulerAngles({kSpongeTilt, kSpongeYaw, euler.z});
    _foamTool = sponge->GetComponent<foamTool>();
    if (!_foamTool || myLeatherObj.empty()) {
        eng::LogWarning("foam: the sponge has no foamTool or there is no upper to brush");
        return;
    }
    _foamTool->SetTextureObject(myLeatherObj[0].Get(), winPercent);
    _foamTool->OnFinishFoam.Subscribe(this, finish);
    _foamTool->OnProgressChange.Subscribe(this, &foamCleanSneakersMechanics::ProgressUpdate);
}

// Needs the same handler that ReadySponge was given, or the finish subscription stays. Only the
// listeners go: _foamTool remains set because the callers still need its mask copy and have yet to
// send the sponge away.
void foamCleanSneakersMechanics::ForgetSponge(void (foamCleanSneakersMechanics::*finish)()) {
    if (!_foamTool) return;
    _foamTool->OnFinishFoam.Unsubscribe(this, finish);
    _foamTool->OnProgressChange.Unsubscribe(this, &foamCleanSneakersMechanics::ProgressUpdate);
}

void foamCleanSneakersMechanics::ShowHint() const {
    if (uiManager* ui = Ui(); ui && ui->_tutorUi) ui->_tutorUi->ActivateTutor(tutorUI::tutorType::tap_move);
}

// Does the entry work of each state. myState is written first, so code called from a case already
// sees the new state.
void foamCleanSneakersMechanics::SetState(State s) {
    myState = s;
    eng::Log(std::string("FOAM SET STATE ") + eng::EnumTraits<State>::Names()->Name(static_cast<int>(s)));
    uiManager* ui = Ui();
    switch (s) {
        case State::wait: break;
        case State::foam:
            ReadySponge(&foamCleanSneakersMechanics::FinishFoam);
            // Comes after ReadySponge, because the sponge has to be placed before its start can be
            // remembered.
            RememberToolStart();
            if (ui) ui->ActivateProgressBar();
            if (isLimitingControl) CalculateControlLimits();
            ShowHint();
            break;
        case State::clean:
            // The first sponge is on its way out: its count and its listeners go.
            if (_foamTool) _foamTool->ResetEvents();
            // Swapped before ReadySponge so the second brush binds to an upper that already shows
            // cleanMaterial. White in foamMaterial and black in cleanMaterial both mean foam, so a
            // black starting mask carries on from the filled foam without a visible jump.
            SetUpperMaterial(cleanMaterial);
            foamInstrumentObj = nullptr;  // the rinse always has a sponge of its own
            ReadySponge(&foamCleanSneakersMechanics::FinishClean);
            // startInstrPos stays where the first sponge started.
            if (ui) ui->ActivateProgressBar();
            if (isLimitingControl) CalculateControlLimits();
            ShowHint();
            break;
        case State::win:
            if (hapticManager* haptics = hapticManager::Instance.Get()) {
                haptics->DisactivateLongHaptic();
                haptics->MediumHaptic();
            }
            if (_foamTool) {
                _foamTool->EndPressed(true);
                _foamTool->MoveMeOutAndDestroy();
            }
            FinishLater();
            break;
    }
}

// Closes the gaps a phase may leave: with winPercent at 0.8 it can end with a fifth of the mask
// still black. It compares against the brush's working copy, so it has to run while _foamTool is
// still there.
void foamCleanSneakersMechanics::FillUpperMask() const {
    if (myLeatherObj.empty() || !myLeatherObj[0] || !_foamTool) return;
    auto* renderer = myLeatherObj[0]->GetComponent<eng::MeshRenderer>();
    if (!renderer) return;
    const std::shared_ptr<eng::Texture> bound = renderer->GetMaterial(0).GetTexture(eng::Material::kMaskTexture);
    // Only the brush's own copy is ever filled, never the mask the material came with.
    if (!bound || bound != _foamTool->WorkingCopy()) {
        eng::LogWarning("foam: the upper does not show the sponge's mask; nothing filled");
        return;
    }
    eng::image::FillSolid(*bound, eng::Color(1, 1, 1, 1));
    bound->Apply();
    // Every part shows the filled mask, also one the sponge never touched.
    for (const auto& part : myLeatherObj)
        if (auto* r = part ? part->GetComponent<eng::MeshRenderer>() : nullptr) r->GetMaterial(0).SetTexture(eng::Material::kMaskTexture, bound);
}

// Listeners are dropped first, then the mask is filled while the brush exists, then the input lets
// go before the sponge leaves. myState stays foam during the shoe's return; RotateToNull moves it
// on.
void foamCleanSneakersMechanics::FinishFoam() {
    ForgetSponge(&foamCleanSneakersMechanics::FinishFoam);
    FillUpperMask();
    if (uiManager* ui = Ui()) ui->DisactivateProgressBar();
    if (_foamTool) _foamTool->EndPressed(false);
    if (_foamCleanSneakersInput) _foamCleanSneakersInput->ResetInputValues();
    if (_foamTool) _foamTool->MoveMeOutAndDestroy();
    // The turning of the phase undone; the rinse begins when the shoe is back.
    step_pattern::PoseShoe(*this, step_pattern::StepAnchor(*this), 0.5f, 0.5f, "RotateToNull");
}

// Turns nothing itself: it is the callback for the end of the turn that PoseShoe makes.
void foamCleanSneakersMechanics::RotateToNull() { SetState(State::clean); }

// Unlike FinishFoam, it leaves releasing and removing the sponge to the win state, which still
// finds it in _foamTool.
void foamCleanSneakersMechanics::FinishClean() {
    ForgetSponge(&foamCleanSneakersMechanics::FinishClean);
    FillUpperMask();
    if (uiManager* ui = Ui()) ui->DisactivateProgressBar();
    if (_foamCleanSneakersInput) _foamCleanSneakersInput->ResetInputValues();
    SetState(State::win);
}

// Display only. The phase ends through OnFinishFoam, so a missing progress bar does not hold the
// step up.
void foamCleanSneakersMechanics::ProgressUpdate(float progress) {
    if (uiManager* ui = Ui(); ui && ui->_progressBarUi) ui->_progressBarUi->UpdateProgress(progress);
}
