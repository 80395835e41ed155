/*
 * Reads the colour presets from one resource folder, keeps those of the wanted kind and hands out
 * the colours of one at random. The caller asks CheckRandomColor first, since GetRandomColor has
 * nothing to return when no preset fits. Separately, Update repaints the preview customer each
 * frame.
 */
#include "core/color_manager.h"

#include "core/level_data.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

ENG_REGISTER(colorManager)

namespace {
constexpr const char* kPresetFolder = "SO/Colors";
}

bool colorManager::CheckRandomColor(gameplayManager::CharacterType t) {
    allColorPresetsSO = eng::LoadAll<colorPresetSO>(kPresetFolder);
    presets.clear();
    for (const auto& p : allColorPresetsSO)
        if (p->characterType == t) presets.push_back(p);
    return !presets.empty();
}

// Returns a reference into the chosen preset, not a copy. allColorPresetsSO keeps that preset
// alive until the next call of this method or CheckRandomColor reloads the list, so use the
// colours before then.
const std::vector<eng::Color>& colorManager::GetRandomColor(gameplayManager::CharacterType t) {
    allColorPresetsSO = eng::LoadAll<colorPresetSO>(kPresetFolder);
    std::vector<std::shared_ptr<colorPresetSO>> ofKind;
    for (const auto& p : allColorPresetsSO)
        if (p->characterType == t) ofKind.push_back(p);
    const int k = eng::Rng().Range(0, static_cast<int>(ofKind.size()));
    return ofKind[static_cast<size_t>(k)]->characterColors;
}

void colorManager::Update() {
    Character* preview = testCharacter.Get();
    eng::MeshRenderer* renderer = preview ? preview->myRenderer.Get() : nullptr;
    const auto slots = preview ? Character::ColorSlots(preview->myType) : std::nullopt;
    if (!renderer || !slots || characterColors.size() < 3) return;
    // A woman is previewed on her own copies, a man on the shared materials themselves.
    const auto& materials = preview->myType == gameplayManager::CharacterType::female ? renderer->Materials()
                                                                                      : renderer->SharedMaterials();
    for (size_t i = 0; i < 3; ++i) {
        const size_t slot = static_cast<size_t>((*slots)[i]);
        // The renderer may have fewer materials than the kind's highest slot, 7, or an empty slot;
        // those are passed over.
        if (slot < materials.size() && materials[slot]) materials[slot]->SetColor(characterColors[i]);
    }
}
