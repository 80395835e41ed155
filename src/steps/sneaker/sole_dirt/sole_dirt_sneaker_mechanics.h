#pragma once
// The sneaker's sole dirt: the spatula scrapes the clumps off the sole until four or fewer are
// left, which then fly off at once.
#include <vector>

#include "steps/sneaker/sole_dirt/sole_dirt_scraping.h"

class SoleDirtSneakerInput;

class SoleDirtSneakerMechanics : public SoleDirtScraping<SoleDirtSneakerMechanics, SneakerShoeRO> {
    ENG_TYPE(SoleDirtSneakerMechanics, Mechanics)
    friend class SoleDirtScraping<SoleDirtSneakerMechanics, SneakerShoeRO>;
    friend class SoleDirtScrapingInput<SoleDirtSneakerInput, SoleDirtSneakerMechanics>;

public:
    enum class State : int32_t { wait = 0, work = 1, win = 2 };

    // intrumentStartOffsetPosition to zMin come first, declared by SoleDirtScraping.

private:
    eng::Handle<eng::GameObject> chunksParentObj;
    std::vector<eng::Handle<eng::GameObject>> allChunks;  // still attached
    bool isActivating = false;                             // between press and release
    eng::Handle<SoleDirtSneakerInput> _soleDirtSneakerInput;

public:
    eng::Vec3 startInstrPos{0};
    State myState = State::wait;

    static constexpr step_pattern::Rows kPattern{.tool = gameplayManager::GameTools::shpatelTool};
    static constexpr sole_dirt::Differences kDirt{};
    static constexpr State kFirstWorkingState = State::work;
    static constexpr auto kToolField = &SoleDirtSneakerMechanics::dirtInstrument;
    using Input = SoleDirtSneakerInput;
    static constexpr auto kInputField = &SoleDirtSneakerMechanics::_soleDirtSneakerInput;
};

ENG_ENUM(SoleDirtSneakerMechanics::State, {"wait", 0}, {"work", 1}, {"win", 2})
