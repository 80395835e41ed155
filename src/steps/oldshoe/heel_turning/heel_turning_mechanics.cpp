/*
 * Connects the step's life cycle to a lathe found through the location. Awake looks it up,
 * SetValues and StartMechanics pass on to it, and its finish event comes back to FinishSole, which
 * ends the step.
 */
#include "steps/oldshoe/heel_turning/heel_turning_mechanics.h"

#include "core/game_manager.h"
#include "core/location.h"
#include "platform/core/log.h"
#include "steps/oldshoe/heel_turning/heel_manufacture.h"

void heelTurningMSOMechanics::Reflect(eng::TypeBuilder<heelTurningMSOMechanics>& t) {
    t.Field("_heelManufacture", &heelTurningMSOMechanics::_heelManufacture)
        .Method("FinishSole", &heelTurningMSOMechanics::FinishSole);
}
ENG_REGISTER(heelTurningMSOMechanics)

// The lathe stands in the scene, not in the shoe: the location knows it.
void heelTurningMSOMechanics::Awake() {
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    // Stays null if there is no game manager or location; the later calls then log a warning and
    // do not reach a lathe.
    _heelManufacture = location ? location->_heelManufacture : nullptr;
}

void heelTurningMSOMechanics::SetValues() {
    Mechanics::SetValues();
    if (heelManufacture* lathe = _heelManufacture.Get()) lathe->SetValues();
    else eng::LogWarning("step " + gameObject().Name() + ": the location has no heel lathe");
}

void heelTurningMSOMechanics::StartMechanics() {
    Mechanics::StartMechanics();
    heelManufacture* lathe = _heelManufacture.Get();
    if (!lathe) {
        eng::LogWarning("step " + gameObject().Name() + ": the location has no heel lathe");
        return;
    }
    lathe->StartMechanics();
    // Subscribing after the start misses nothing, because the event comes only after the camera
    // move, a release and the finish delay.
    lathe->OnFinishHeelTurning.Subscribe(this, &heelTurningMSOMechanics::FinishSole);
}

void heelTurningMSOMechanics::FinishSole() {
    // Without this the step would go on listening to the lathe's later runs.
    if (heelManufacture* lathe = _heelManufacture.Get())
        lathe->OnFinishHeelTurning.Unsubscribe(this, &heelTurningMSOMechanics::FinishSole);
    FinishMechanics();
}
