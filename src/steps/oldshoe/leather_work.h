#pragma once
// What the old shoe's two leather steps (painting, polishing) do alike to the leather: put on the
// step's material, fill its mask when the work is done, and the content rules of that material.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/object.h"

class maleShoeOldRO;
namespace eng {
class Material;
class LoadContext;
class Texture;
}  // namespace eng

namespace leather_work {

inline constexpr const char* kMask = "_MaskTex";

// The old shoe being repaired; null when the running shoe is another kind or there is none.
maleShoeOldRO* RunningOldShoe();

// The running shoe's leather, through the step's `shoe`, which is filled from the running shoe
// when the slot leaves it empty (a slot file cannot name the shoe it is pulled into).
eng::Handle<eng::GameObject> FindLeather(eng::Handle<maleShoeOldRO>& shoe);

// A fresh run of a leather step (a level may list it twice): a finger held over from the last run
// is let go, and a tool that is already leaving is forgotten, so a new one comes.
template <class Input, class Brush>
void StartFresh(eng::Component& step, eng::Handle<eng::GameObject>& tool, eng::Handle<Brush>& brush) {
    if (auto* input = step.gameObject().GetComponent<Input>(); input && input->pressed) input->ResetInputValues();
    if (const Brush* b = brush.Get(); b && b->IsMovingOut()) {
        tool = nullptr;
        brush = nullptr;
    }
}

// The leather's collider, which only the steps that work the leather switch on: the brushes
// need it for texture coordinates, other steps' rays must pass.
void TakeRays(eng::GameObject& leather, bool on);

// The work is done: the whole leather shows it (its mask filled white) and the progress bar goes.
void CompleteLeather(eng::GameObject* leather);

// The leather's renderer wears `material`; returns the renderer's own copy of it, which is what
// the brush and the finish work on (null when the leather has no renderer).
eng::Material* Wear(eng::GameObject& leather, const std::shared_ptr<eng::Material>& material);

// Every pixel of the texture bound to "_MaskTex" on the leather's own material set to white and
// bound again. Not uploaded: the brush pass that reports the finish uploads it.
void FillMaskWhite(eng::GameObject& leather);

// What a finished painting shows: the leather's material has its mask white all over, so it shows
// its "_ColorB" over its "_MaskedTex".
struct PaintedLook {
    eng::Color color;
    std::shared_ptr<eng::Texture> grain;
};
std::optional<PaintedLook> PaintedLookOf(const eng::GameObject& leather);
// `material` shows the painted look whatever its mask says: only its shine may change.
void KeepPaintedLook(eng::Material& material, const PaintedLook& look);

// The leather renderer's own copy of its material; null without a renderer or material.
eng::Material* OwnMaterial(eng::GameObject& leather);

// The interface and the vibrations the two steps drive; each does nothing when the scene lacks
// its manager.
void ShowProgress(float progress);  // the progress bar's figure
void ShowHint();                    // the tap-and-move hint
void HoldHaptic(float period);      // the light pulse while the tool is held on the leather
void StopHoldHaptic();

// Load rules of a step's leather material (a "_MaskTex" texture to work on) and of winPercent.
void CheckLeatherMaterial(eng::LoadContext& ctx, const char* field, const std::shared_ptr<eng::Material>& material);
void CheckWinPercent(eng::LoadContext& ctx, float winPercent);

}  // namespace leather_work
