#include "steps/oldshoe/sole_create/sole_create_mechanics.h"

#include "steps/oldshoe/sole_create/sole_manufacture.h"
#include "steps/oldshoe/station_step.h"

void soleCreateMSOMechanics::Reflect(eng::TypeBuilder<soleCreateMSOMechanics>& t) {
    t.Field("_soleManufacture", &soleCreateMSOMechanics::_soleManufacture)
        .Method("FinishSole", &soleCreateMSOMechanics::FinishSole);
}
ENG_REGISTER(soleCreateMSOMechanics)

void soleCreateMSOMechanics::Awake() { _soleManufacture = station_step::FromLocation(&myLocation::_soleManufacture); }

// Checked when the level is chosen, not when the scene loads: a scene may hold a location
// without the station as long as no level cuts a sole in it.
void soleCreateMSOMechanics::SetValues() {
    Mechanics::SetValues();
    if (!_soleManufacture) station_step::FailMissing(*this, "_soleManufacture");
}

void soleCreateMSOMechanics::StartMechanics() {
    Mechanics::StartMechanics();
    soleManufacture* station = _soleManufacture.Get();
    if (!station) return;  // refused when the level loaded
    station->StartMechanics();
    station->OnSoleCreateFinish.Subscribe(this, &soleCreateMSOMechanics::FinishSole);
}

void soleCreateMSOMechanics::FinishSole() {
    if (soleManufacture* station = _soleManufacture.Get())
        station->OnSoleCreateFinish.Unsubscribe(this, &soleCreateMSOMechanics::FinishSole);
    FinishMechanics();
}
