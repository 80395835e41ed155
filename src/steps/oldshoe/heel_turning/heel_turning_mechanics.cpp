#include "steps/oldshoe/heel_turning/heel_turning_mechanics.h"

#include "steps/oldshoe/heel_turning/heel_manufacture.h"
#include "steps/oldshoe/station_step.h"

void heelTurningMSOMechanics::Reflect(eng::TypeBuilder<heelTurningMSOMechanics>& t) {
    t.Field("_heelManufacture", &heelTurningMSOMechanics::_heelManufacture)
        .Method("FinishSole", &heelTurningMSOMechanics::FinishSole);
}
ENG_REGISTER(heelTurningMSOMechanics)

// The lathe stands in the scene, not in the shoe: the location knows it.
void heelTurningMSOMechanics::Awake() { _heelManufacture = station_step::FromLocation(&myLocation::_heelManufacture); }

// A level with this step needs the lathe: without it the step could never end, so the level is
// refused as it loads (a scene may lack the lathe while no level turns a heel in it).
void heelTurningMSOMechanics::SetValues() {
    Mechanics::SetValues();
    heelManufacture* lathe = _heelManufacture.Get();
    if (!lathe) station_step::FailMissing(*this, "_heelManufacture");
    lathe->SetValues();
}

void heelTurningMSOMechanics::StartMechanics() {
    Mechanics::StartMechanics();
    heelManufacture* lathe = _heelManufacture.Get();
    if (!lathe) return;  // refused when the level loaded
    lathe->StartMechanics();
    lathe->OnFinishHeelTurning.Subscribe(this, &heelTurningMSOMechanics::FinishSole);
}

void heelTurningMSOMechanics::FinishSole() {
    if (heelManufacture* lathe = _heelManufacture.Get())
        lathe->OnFinishHeelTurning.Unsubscribe(this, &heelTurningMSOMechanics::FinishSole);
    FinishMechanics();
}
