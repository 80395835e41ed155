#pragma once
// Chooses the level for the saved index, places the camera, the customer and the shoe, and
// wires the shoe to the game flow.
#include <memory>

#include "platform/core/object.h"

class Character;
class RepairObject;
class levelSO;
class levelProgressionSO;
namespace eng {
class Prefab;
}

class levelManager : public eng::Component {
    ENG_TYPE(levelManager, eng::Component)
public:
    static inline eng::Handle<levelManager> Instance;
    bool debugLevel = false;
    std::shared_ptr<levelProgressionSO> _levelProgression;
    std::shared_ptr<levelSO> debugLevelSO;
    eng::Handle<Character> myCharacter;
    eng::Handle<RepairObject> myRepairObject;
    std::shared_ptr<levelSO> curentLevel;
    std::shared_ptr<eng::Prefab> characterPrefab;

    void Awake() override;

    void SetValues() { LoadLevel(); }
    std::shared_ptr<levelSO> GetRandomLevel() const;
    void FinishLevelFunc(int mon);
    void LooseLevelFunc();
    // From now on every level load plays this level, whatever the save or the debug level say
    // (the program's --level); null gives the choice back.
    static void PlayOnly(std::shared_ptr<levelSO> level) { playOnly_ = std::move(level); }

    static void Reflect(eng::TypeBuilder<levelManager>& t);

private:
    void LoadLevel();
    void FinishRepairObject();
    std::shared_ptr<eng::Prefab> shoesPrefab;
    static inline std::shared_ptr<levelSO> playOnly_;
};
