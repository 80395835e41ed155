#include "steps/oldshoe/sole_create/sole_create_mechanics.h"

#include "core/game_manager.h"
#include "core/location.h"
#include "platform/core/engine.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"

void soleCreateMSOMechanics::Reflect(eng::TypeBuilder<soleCreateMSOMechanics>& t) {
    t.Field("_soleManufacture", &soleCreateMSOMechanics::_soleManufacture)
        .Method("FinishSole", &soleCreateMSOMechanics::FinishSole);
}
ENG_REGISTER(soleCreateMSOMechanics)

void soleCreateMSOMechanics::Awake() {
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    _soleManufacture = location ? location->_soleManufacture : nullptr;
}

void soleCreateMSOMechanics::SetValues() {
    Mechanics::SetValues();
    if (!_soleManufacture)
        throw eng::LoadError("Scenes/" + eng::Engine::Get().ActiveSceneName() + ".json", "myLocation._soleManufacture",
                             "the level's sole-cutting step \"" + gameObject().Name() +
                                 "\" needs the location's sole-cutting station");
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
