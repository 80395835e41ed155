/*
 * Holds the authored data that levelManager turns into a scene: a progression lists levels, and a
 * level names its shoe, its customer and the steps to play.
 */
#pragma once
// Editor-authored levels, the level order and the customers' colour presets.
#include <memory>
#include <vector>

#include "platform/core/assets.h"
#include "repair/gameplay_manager.h"

class colorPresetSO : public eng::DataAsset {
    ENG_TYPE(colorPresetSO, eng::DataAsset)
public:
    gameplayManager::CharacterType characterType = gameplayManager::CharacterType::male;
    std::vector<eng::Color> characterColors;
    static void Reflect(eng::TypeBuilder<colorPresetSO>& t);
};

class levelSO : public eng::DataAsset {
    ENG_TYPE(levelSO, eng::DataAsset)
public:
    int moneyAward = 0;
    // Chooses the dialog box only; which sequence runs is decided by the shoe prefab's own myType.
    gameplayManager::ROType objectType = gameplayManager::ROType::sneakers;
    gameplayManager::CharacterType characterType = gameplayManager::CharacterType::male;
    bool randomCharacterColor = false;
    // Used only when randomCharacterColor is false; null leaves the customer in the template's
    // colours.
    std::shared_ptr<colorPresetSO> loadColorPreset;
    std::shared_ptr<eng::Prefab> shoePrefab;
    std::vector<gameplayManager::SneakersMechanics> sneakerMechanicsSequence;
    std::vector<gameplayManager::MaleShoeOld> MSOMechanicsSequence;
    static void Reflect(eng::TypeBuilder<levelSO>& t);
};

class levelProgressionSO : public eng::DataAsset {
    ENG_TYPE(levelProgressionSO, eng::DataAsset)
public:
    // The saved level index is a position in this list, so reordering it changes which level an
    // existing save resumes at.
    std::vector<std::shared_ptr<levelSO>> allLevels;
    static void Reflect(eng::TypeBuilder<levelProgressionSO>& t);
};
