#include "core/location.h"

ENG_REGISTER(Location)
ENG_REGISTER(myLocation)
