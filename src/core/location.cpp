/*
 * Makes the workplace's anchor objects and its sole and heel manufacture components available by
 * name through reflection, and registers both location types with the engine.
 */
#include "core/location.h"

#include "steps/oldshoe/heel_turning/heel_manufacture.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"

void myLocation::Reflect(eng::TypeBuilder<myLocation>& t) {
    t.Field("repairPlace", &myLocation::repairPlace)
        .Field("cameraPlace", &myLocation::cameraPlace)
        .Field("objectPlace", &myLocation::objectPlace)
        .Field("_soleManufacture", &myLocation::_soleManufacture)
        .Field("_heelManufacture", &myLocation::_heelManufacture);
}

ENG_REGISTER(Location)
ENG_REGISTER(myLocation)
