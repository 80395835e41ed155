#pragma once
// The level index and the money while the game runs; raises the start-up lists.
#include <vector>

#include "platform/core/object.h"

class playerManager : public eng::Component {
    ENG_TYPE(playerManager, eng::Component)
public:
    static inline eng::Handle<playerManager> Instance;
    int mainLevel = 0;
    int money = 0;
    std::vector<eng::WiredCallbacks> StartIntits;

    void Awake() override { Instance = this; }

    void SetValues();
    // Both hold at the 32-bit limit rather than wrap.
    void IncreaseMainLevel() { mainLevel = eng::SaturatingAdd(mainLevel, 1); }
    void IncreaseMoney(int mon) { money = eng::SaturatingAdd(money, mon); }
    void SaveValues();

    static void Reflect(eng::TypeBuilder<playerManager>& t);
};
