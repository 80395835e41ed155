/*
 * Links a step of the level to the cutting station that belongs to the location. Awake takes the
 * station, SetValues refuses the level if there is none, StartMechanics sets it to work and
 * FinishSole ends the step on its finish event.
 */
#include "steps/oldshoe/sole_create/sole_create_mechanics.h"

#include "core/game_manager.h"
#include "core/location.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"

void soleCreateMSOMechanics::Reflect(eng::TypeBuilder<soleCreateMSOMechanics>& t) {
    t.Field("_soleManufacture", &soleCreateMSOMechanics::_soleManufacture)
        .Method("FinishSole", &soleCreateMSOMechanics::FinishSole);
}
ENG_REGISTER(soleCreateMSOMechanics)

void soleCreateMSOMechanics::Awake() {
    // A missing manager or location just leaves the handle empty; the complaint is left to
    // SetValues.
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    _soleManufacture = location ? location->_soleManufacture : nullptr;
}

// Checked when the level is chosen, not when the scene loads: a scene may hold a location
// without the station as long as no level cuts a sole in it.
void soleCreateMSOMechanics::SetValues() {
    Mechanics::SetValues();
    if (_soleManufacture) return;
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    const std::string owner = location ? eng::ObjectPath(&location->gameObject()) + "(myLocation)." : "myLocation.";
    throw eng::LoadError(eng::assets::ScenePath(eng::Engine::Get().ActiveSceneName()), owner + "_soleManufacture",
                         "is required by the level's sole-cutting step \"" + gameObject().Name() + "\"");
}

void soleCreateMSOMechanics::StartMechanics() {
    Mechanics::StartMechanics();
    soleManufacture* station = _soleManufacture.Get();
    if (!station) return;  // refused when the level loaded
    station->StartMechanics();
    // Subscribing after the start misses nothing, because the station raises the event from a
    // delayed call long after its StartMechanics returns.
    station->OnSoleCreateFinish.Subscribe(this, &soleCreateMSOMechanics::FinishSole);
}

void soleCreateMSOMechanics::FinishSole() {
    // The station outlives this step's run, so a subscription left behind would also answer the
    // next cut.
    if (soleManufacture* station = _soleManufacture.Get())
        station->OnSoleCreateFinish.Unsubscribe(this, &soleCreateMSOMechanics::FinishSole);
    FinishMechanics();
}
