// Sole cutting as a player plays it: once the camera has come to the cutting station and the
// sheet lies still under the cutter, a swipe down past the cutter, again and again until the
// sole is cut. A still finger would not move the sheet, so every gesture is a swipe.
#include <algorithm>

#include "core/game_manager.h"
#include "core/location.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "steps/oldshoe/sole_create/sole_create_mechanics.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"
#include "steps/step_player.h"

namespace {

constexpr float kSwipeSeconds = 0.5f;
// From a little above the cutter to well below it, in screen heights.
constexpr float kAboveCutter = 0.15f, kBelowCutter = 0.25f;

const soleManufacture* Station() {
    const gameManager* game = gameManager::Instance.Get();
    const myLocation* location = game ? game->_myLocation.Get() : nullptr;
    return location ? location->_soleManufacture.Get() : nullptr;
}

std::optional<eng::Vec2> CutterOnScreen(const soleManufacture& station) {
    const eng::GameObject* cutter = station.myCutCube.Get();
    return cutter ? autoplay::ScreenPointOf(cutter->transform().Position()) : std::nullopt;
}

class soleCreatePlayer final : public autoplay::StepPlayer {
public:
    // The view is the station's, not the step's cameraMechanicsRef: the cutter is in sight and
    // neither it nor the sheet is moving into place.
    bool Ready(const Mechanics&) override {
        const soleManufacture* station = Station();
        if (!station) return false;
        const bool sheetStill = sheet_.Still(station->listPodoshviObj.Get());
        const bool cutterStill = cutter_.Still(station->myCutCube.Get());
        return sheetStill && cutterStill && CutterOnScreen(*station);
    }

    std::optional<autoplay::Gesture> Next(const Mechanics&) override {
        const soleManufacture* station = Station();
        const std::optional<eng::Vec2> cutter = station ? CutterOnScreen(*station) : std::nullopt;
        if (!cutter) return std::nullopt;
        const float height = static_cast<float>(eng::screen::Height());
        const eng::Vec2 from(cutter->x, std::min(cutter->y + kAboveCutter * height, 0.9f * height));
        const eng::Vec2 to(cutter->x, std::max(cutter->y - kBelowCutter * height, 0.1f * height));
        return autoplay::Swipe(from, to, kSwipeSeconds);
    }

private:
    autoplay::StillWatch sheet_, cutter_;
};

}  // namespace

REGISTER_STEP_PLAYER(soleCreateMSOMechanics, soleCreatePlayer)
