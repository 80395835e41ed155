#pragma once
// The two old-shoe steps played at a station of the shop (the sole cutting and the heel turning):
// the step takes its station from the scene's location when it is made, and a level that lists
// the step in a scene whose location lacks the station is refused as the level loads.
#include "core/game_manager.h"
#include "core/location.h"
#include "repair/mechanics.h"

namespace station_step {

// The location's station in `field`; null without a location or a station.
template <class Station>
Station* FromLocation(eng::Handle<Station> myLocation::*field) {
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    return location ? (location->*field).Get() : nullptr;
}

// The load error of a level whose step needs the location's station `field`, naming the scene and
// the location's field.
[[noreturn]] void FailMissing(const Mechanics& step, const char* field);

}  // namespace station_step
