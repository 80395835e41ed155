// The sole edge as a player plays it: once the cleaner rests on the edge, hold the finger on it
// and let the carrier take both round the sole; rest, and hold again until the lap is done.
#include <optional>

#include "platform/core/object.h"
#include "steps/sneaker/sole_side/sole_side_sneaker_mechanics.h"
#include "steps/step_player.h"

namespace {

constexpr float kSoleSideHoldSeconds = 2.5f;

class soleSideSneakerPlayer final : public autoplay::StepPlayer {
public:
    // The camera rides with the carrier from the first hold on, so it is not waited for at its
    // anchor: a cleaner at rest is enough.
    bool Ready(const Mechanics& step) override {
        const auto& side = static_cast<const soleSideSneakerMechanics&>(step);
        const eng::GameObject* cleaner = side.Tool();
        const cleanerTool* brush = cleaner ? cleaner->GetComponent<cleanerTool>() : nullptr;
        const bool still = cleanerWatch_.Still(cleaner);
        return brush && !brush->IsMovingOut() && still;
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        // On the cleaner's grip, so that it stays put under the finger while the carrier turns.
        const eng::GameObject* cleaner = static_cast<const soleSideSneakerMechanics&>(step).Tool();
        const auto at = cleaner ? autoplay::ScreenPointOf(cleaner->transform().Position()) : std::nullopt;
        if (!at) return std::nullopt;
        return autoplay::Hold(*at, kSoleSideHoldSeconds);
    }

private:
    autoplay::StillWatch cleanerWatch_;
};

}  // namespace

REGISTER_STEP_PLAYER(soleSideSneakerMechanics, soleSideSneakerPlayer)
