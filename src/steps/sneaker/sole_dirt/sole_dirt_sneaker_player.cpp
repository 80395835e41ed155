// The sneaker's sole dirt as a player plays it.
#include "steps/sneaker/sole_dirt/sole_dirt_player.h"
#include "steps/sneaker/sole_dirt/sole_dirt_sneaker_mechanics.h"

namespace {
using SoleDirtSneakerPlayer = sole_dirt::ScrapingPlayer<SoleDirtSneakerMechanics>;
}

REGISTER_STEP_PLAYER(SoleDirtSneakerMechanics, SoleDirtSneakerPlayer)
