#pragma once
// The old shoe's sole-dirt input: the finger drags the spatula over the new sole; the release
// itself stops the work.
#include "steps/oldshoe/sole_dirt/sole_dirt_mso_mechanics.h"

class soleDirtMSOInpur : public SoleDirtScrapingInput<soleDirtMSOInpur, soleDirtMSOMechanics> {
    ENG_TYPE(soleDirtMSOInpur, eng::Component)
};
