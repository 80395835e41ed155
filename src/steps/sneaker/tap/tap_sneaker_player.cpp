// The tap step as a player plays it: once the camera has come to the shoe, one tap on the shoe.
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "steps/sneaker/tap/tap_sneaker_mechanics.h"
#include "steps/step_player.h"

namespace {

class tapSneakerPlayer final : public autoplay::StepPlayer {
public:
    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        // The step's object sits under the shoe it works on.
        const eng::Transform* shoe = step.transform().Parent();
        const auto onShoe = shoe ? autoplay::ScreenBoundsOf(shoe->gameObject()) : std::nullopt;
        const eng::Vec2 screenMiddle(eng::screen::Width() * 0.5f, eng::screen::Height() * 0.5f);
        return autoplay::Tap(onShoe ? onShoe->Center() : screenMiddle);
    }
};

}  // namespace

REGISTER_STEP_PLAYER(tapSneakerMechanics, tapSneakerPlayer)
