/*
 * Maps step class names to player factories, filled by registration and searched when a step needs
 * its player.
 */
#include "steps/step_player.h"

#include <unordered_map>

#include "repair/mechanics.h"

namespace autoplay {

namespace {
std::unordered_map<std::string, StepPlayerFactory>& Players() {
    // Built on first use, so registrations made by static initialisers in other source files find
    // it ready.
    static std::unordered_map<std::string, StepPlayerFactory> players;  // by step class
    return players;
}
}  // namespace

bool StepPlayer::Ready(const Mechanics& step) { return CameraArrivedAt(step.cameraMechanicsRef.Get()); }

bool RegisterStepPlayer(const std::string& stepClass, StepPlayerFactory make) {
    // The first factory for a name stays; a duplicate yields false.
    return Players().emplace(stepClass, std::move(make)).second;
}

std::unique_ptr<StepPlayer> CreateStepPlayer(const Mechanics& step) {
    for (const eng::TypeInfo* type = &step.Type(); type; type = type->base)
        if (auto it = Players().find(type->name); it != Players().end()) return it->second();
    return nullptr;
}

}  // namespace autoplay
