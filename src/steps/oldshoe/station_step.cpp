/*
 * Builds and throws the load error for a step whose station is missing; control does not return to
 * the caller.
 */
#include "steps/oldshoe/station_step.h"

#include <string>

#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace station_step {

void FailMissing(const Mechanics& step, const char* field) {
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    // With a location, its object's path comes before "(myLocation)."; with no game or location
    // the owner is just "myLocation.".
    const std::string owner = location ? eng::ObjectPath(&location->gameObject()) + "(myLocation)." : "myLocation.";
    throw eng::LoadError(eng::assets::ScenePath(eng::Engine::Get().ActiveSceneName()), owner + field,
                         "is required by the level's step \"" + step.gameObject().Name() + "\"");
}

}  // namespace station_step
