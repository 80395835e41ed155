// The old shoe's sole dirt as a player plays it.
#include "steps/oldshoe/sole_dirt/sole_dirt_mso_mechanics.h"
#include "steps/sneaker/sole_dirt/sole_dirt_player.h"

namespace {
using soleDirtMSOPlayer = sole_dirt::ScrapingPlayer<soleDirtMSOMechanics>;
}

REGISTER_STEP_PLAYER(soleDirtMSOMechanics, soleDirtMSOPlayer)
