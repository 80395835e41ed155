#include "core/color_manager.h"

#include "core/level_data.h"
#include "platform/core/engine.h"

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

const std::vector<eng::Color>& colorManager::GetRandomColor(gameplayManager::CharacterType t) {
    allColorPresetsSO = eng::LoadAll<colorPresetSO>(kPresetFolder);
    std::vector<std::shared_ptr<colorPresetSO>> ofKind;
    for (const auto& p : allColorPresetsSO)
        if (p->characterType == t) ofKind.push_back(p);
    const int k = eng::Rng().Range(0, static_cast<int>(ofKind.size()));
    return ofKind[static_cast<size_t>(k)]->characterColors;
}
