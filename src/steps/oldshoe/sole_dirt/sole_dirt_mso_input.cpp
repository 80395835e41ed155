/*
 * Registers the spatula input component; its behaviour is inherited from SoleDirtScrapingInput.
 */
#include "steps/oldshoe/sole_dirt/sole_dirt_mso_input.h"

ENG_REGISTER(soleDirtMSOInpur)
