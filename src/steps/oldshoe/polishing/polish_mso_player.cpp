// The polishing as a player plays it: once the camera has come to the shoe and the polisher stands
// still, slow strokes of the pad across the leather, row after row, until the leather shines.
#include <optional>

#include "repair/repair_object.h"
#include "steps/oldshoe/leather_strokes.h"
#include "steps/oldshoe/polishing/polish_mso_mechanics.h"
#include "steps/step_player.h"

namespace {

// Polish builds up where the pad lingers: close rows at a buffing pace.
constexpr leather_strokes::Pace kPolishPace{.rowSpacing = 45, .pixelsPerSecond = 450, .edgeOverrun = 0, .rowsPerStroke = 2};

class polishMSOPlayer final : public autoplay::StepPlayer {
public:
    bool Ready(const Mechanics& step) override {
        const auto& polishing = static_cast<const polishMSOMechanics&>(step);
        return StepPlayer::Ready(step) && polisherWatch_.Still(polishing.polishInstrumentObj.Get());
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        const auto& polishing = static_cast<const polishMSOMechanics&>(step);
        const eng::GameObject* polisher = polishing.polishInstrumentObj.Get();
        const eng::GameObject* leather = polishing.Leather();
        if (!polisher || !leather) return std::nullopt;
        return sweeper_.Next(*polisher, *leather);
    }

private:
    autoplay::StillWatch polisherWatch_;
    leather_strokes::Sweeper sweeper_{kPolishPace};
};

}  // namespace

REGISTER_STEP_PLAYER(polishMSOMechanics, polishMSOPlayer)
