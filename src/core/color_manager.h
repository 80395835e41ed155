#pragma once
// Chooses a random colour preset for a kind of customer.
#include <memory>
#include <string>
#include <vector>

#include "core/character.h"

class colorPresetSO;

class colorManager : public eng::Component {
    ENG_TYPE(colorManager, eng::Component)
public:
    static inline eng::Handle<colorManager> Instance;
    eng::Handle<Character> testCharacter;
    std::vector<eng::Color> characterColors{eng::Color(0, 0, 0, 0), eng::Color(0, 0, 0, 0), eng::Color(0, 0, 0, 0)};

    void Awake() override { Instance = this; }
    // A colour preview aid: while testCharacter is set, its three slots show characterColors.
    void Update() override;

    bool CheckRandomColor(gameplayManager::CharacterType t);
    // The preset asset's own colours; only called after CheckRandomColor said yes.
    const std::vector<eng::Color>& GetRandomColor(gameplayManager::CharacterType t);

    static void Reflect(eng::TypeBuilder<colorManager>& t) {
        t.Field("testCharacter", &colorManager::testCharacter).Field("characterColors", &colorManager::characterColors);
    }

private:
    std::string path;  // unused
    std::vector<std::shared_ptr<colorPresetSO>> allColorPresetsSO;
    std::vector<std::shared_ptr<colorPresetSO>> presets;
};
