#pragma once
// The sneaker's sole-dirt input: the finger drags the spatula over the sole.
#include "steps/sneaker/sole_dirt/sole_dirt_sneaker_mechanics.h"

class SoleDirtSneakerInput : public SoleDirtScrapingInput<SoleDirtSneakerInput, SoleDirtSneakerMechanics> {
    ENG_TYPE(SoleDirtSneakerInput, eng::Component)
};
