/*
 * Registers the sole-dirt step, whose behaviour comes from the shared scraping templates.
 */
#include "steps/sneaker/sole_dirt/sole_dirt_sneaker_mechanics.h"

#include "steps/sneaker/sole_dirt/sole_dirt_sneaker_input.h"

ENG_REGISTER(SoleDirtSneakerMechanics)
