/*
 * Finds the running old shoe and its leather, swaps the leather's material, and reads or writes
 * the mask texture that records the work. A step puts its material on through Wear and works on
 * the renderer's own copy. CompleteLeather ends the work by whitening that copy's mask.
 * PaintedLookOf takes a mask with full red everywhere as the sign of a finished painting, and
 * KeepPaintedLook carries that painting's colour and grain into another material. No state is kept
 * here: it stays in the scene's objects, and a missing manager makes a call do nothing.
 */
#include "steps/oldshoe/leather_work.h"

#include <algorithm>
#include <vector>

#include "core/haptic_manager.h"
#include "core/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "repair/repair_object.h"
#include "ui/pages.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

namespace leather_work {

maleShoeOldRO* RunningOldShoe() {
    const levelManager* levels = levelManager::Instance.Get();
    RepairObject* shoe = levels ? levels->myRepairObject.Get() : nullptr;
    return dynamic_cast<maleShoeOldRO*>(shoe);
}

eng::Handle<eng::GameObject> FindLeather(eng::Handle<maleShoeOldRO>& shoe) {
    // A handle that is already set is kept as it is, so a shoe given by the caller wins over the
    // running one.
    if (!shoe) shoe = RunningOldShoe();
    return shoe ? shoe->leatherObject : eng::Handle<eng::GameObject>();
}

void TakeRays(eng::GameObject& leather, bool on) {
    if (auto* collider = leather.GetComponent<eng::MeshCollider>()) collider->SetEnabled(on);
}

void CompleteLeather(eng::GameObject* leather) {
    if (leather) FillMaskWhite(*leather);
    // Runs even without a leather, so the bar does not outlive the step.
    if (uiManager* ui = uiManager::Instance.Get()) ui->DisactivateProgressBar();
}

eng::Material* Wear(eng::GameObject& leather, const std::shared_ptr<eng::Material>& material) {
    auto* renderer = leather.GetComponent<eng::MeshRenderer>();
    if (!renderer) return nullptr;
    renderer->SetSharedMaterial(material);
    // Asked for after the swap: the copy has to come from the new material, not from the one worn
    // before.
    return &renderer->GetMaterial(0);
}

eng::Material* OwnMaterial(eng::GameObject& leather) {
    auto* renderer = leather.GetComponent<eng::MeshRenderer>();
    return renderer && renderer->SharedMaterial() ? &renderer->GetMaterial(0) : nullptr;
}

std::optional<PaintedLook> PaintedLookOf(const eng::GameObject& leather) {
    const auto* renderer = leather.GetComponent<eng::MeshRenderer>();
    const eng::Material* material = renderer ? renderer->DrawnMaterial(0) : nullptr;
    if (!material || !material->HasProperty("_ColorB")) return std::nullopt;
    const std::shared_ptr<eng::Texture>& mask = material->GetTexture(kMask);
    // Only red is compared, and exactly: one pixel at 254 means the painting is not finished. The
    // empty test comes first because all_of is true for an empty range and would pass a mask
    // without pixels.
    if (!mask || mask->Pixels8().empty() ||
        !std::ranges::all_of(mask->Pixels8(), [](const eng::Rgba8& p) { return p.r == 255; }))
        return std::nullopt;
    return PaintedLook{material->GetColor("_ColorB"), material->GetTexture("_MaskedTex")};
}

void KeepPaintedLook(eng::Material& material, const PaintedLook& look) {
    // Both layers get the same colour, and below the same texture, so the mask has nothing left to
    // choose between.
    for (const char* color : {"_Color", "_ColorB"}) material.SetColor(color, look.color);
    for (const char* texture : {"_MainTex", "_MaskedTex"}) material.SetTexture(texture, look.grain);
}

void ShowProgress(float progress) {
    if (const uiManager* ui = uiManager::Instance.Get(); ui && ui->_progressBarUi) ui->_progressBarUi->UpdateProgress(progress);
}

void ShowHint() {
    if (const uiManager* ui = uiManager::Instance.Get(); ui && ui->_tutorUi) ui->_tutorUi->ActivateTutor(tutorUI::tutorType::tap_move);
}

void HoldHaptic(float period) {
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->ActivateLongHaptic(period);
}

void StopHoldHaptic() {
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->DisactivateLongHaptic();
}

void FillMaskWhite(eng::GameObject& leather) {
    auto* renderer = leather.GetComponent<eng::MeshRenderer>();
    if (!renderer || !renderer->SharedMaterial()) return;
    // The renderer's own copy: that is where the brush binds its working copy.
    eng::Material& material = *OwnMaterial(leather);
    // Held by value, so the pointer can be turned to a new texture below while the material keeps
    // its old one until SetTexture.
    std::shared_ptr<eng::Texture> mask = material.GetTexture(kMask);
    if (!mask) return;
    // Before any brush pass the bound mask is still the shared asset, which other shoes use: it
    // gets a white texture of its own instead of being written.
    if (mask == renderer->SharedMaterial()->GetTexture(kMask)) {
        mask = std::make_shared<eng::Texture>(mask->Width(), mask->Height(), eng::Color(1, 1, 1, 1));
        mask->Apply();
    } else {
        // One colour for each pixel, so a 256 by 256 mask takes 65536 entries; the sides are
        // widened before they are multiplied.
        mask->SetPixels(std::vector<eng::Color>(static_cast<size_t>(mask->Width()) * static_cast<size_t>(mask->Height()),
                                                eng::Color(1, 1, 1, 1)));
    }
    material.SetTexture(kMask, mask);
}

void CheckLeatherMaterial(eng::LoadContext& ctx, const char* field, const std::shared_ptr<eng::Material>& material) {
    if (!material) return;  // a required field: reported as missing
    eng::FieldScope scope(ctx, field);
    const std::shared_ptr<eng::Texture>& mask = material->GetTexture(kMask);
    if (!mask || mask->Width() == 0 || mask->Height() == 0)
        ctx.Fail("its material needs a readable \"_MaskTex\" texture for the brush to work on");
}

void CheckWinPercent(eng::LoadContext& ctx, float winPercent) {
    eng::FieldScope scope(ctx, "winPercent");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(winPercent >= 0 && winPercent <= 1)) ctx.Fail("must be a fraction from 0 to 1");
}

}  // namespace leather_work
