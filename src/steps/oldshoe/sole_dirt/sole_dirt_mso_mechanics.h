#pragma once
// The old shoe's sole dirt: the sneaker's step on the new sole, with its differences: a slower
// opening, the spatula at its own start angles, the spatula's pressed flag as the work switch,
// and the end only once the last chunk is off.
#include <vector>

#include "steps/sneaker/sole_dirt/sole_dirt_scraping.h"

class soleDirtMSOInpur;

class soleDirtMSOMechanics : public SoleDirtScraping<soleDirtMSOMechanics, maleShoeOldRO> {
    ENG_TYPE(soleDirtMSOMechanics, Mechanics)
    friend class SoleDirtScraping<soleDirtMSOMechanics, maleShoeOldRO>;
    friend class SoleDirtScrapingInput<soleDirtMSOInpur, soleDirtMSOMechanics>;

public:
    enum class State : int32_t { wait = 0, work = 1, win = 2 };

    // intrumentStartOffsetPosition to zMin come first, declared by SoleDirtScraping.
    eng::Vec3 startInstrPos{0};

private:
    eng::Handle<eng::GameObject> chunksParentObj;
    std::vector<eng::Handle<eng::GameObject>> allChunks;  // still attached
    bool isActivating = false;                             // between press and release
    eng::Handle<soleDirtMSOInpur> _soleDirtMsoInpur;

public:
    State myState = State::wait;

    static constexpr step_pattern::Rows kPattern{.openingSeconds = 0.6f,
                                                 .tool = gameplayManager::GameTools::shpatelTool,
                                                 .spawnAngles = step_pattern::SpawnAngles::startOffsetRotation};
    static constexpr sole_dirt::Differences kDirt{.swapsOldSoleForNew = true,
                                                  .hintBeforeStartPoint = false,
                                                  .switchesThroughSpatulaCalls = false,
                                                  .chunksLeftAtTheEnd = 0};
    static constexpr State kFirstWorkingState = State::work;
    static constexpr auto kToolField = &soleDirtMSOMechanics::dirtInstrument;
    using Input = soleDirtMSOInpur;
    static constexpr auto kInputField = &soleDirtMSOMechanics::_soleDirtMsoInpur;
};

ENG_ENUM(soleDirtMSOMechanics::State, {"wait", 0}, {"work", 1}, {"win", 2})
