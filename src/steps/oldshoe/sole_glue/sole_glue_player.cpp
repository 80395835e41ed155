// Sole gluing as a player plays it: a thumb held on the screen while the nozzle runs, lifted once
// on the way, until the nozzle has reached the path's end.
#include "platform/core/screen.h"
#include "steps/oldshoe/sole_glue/sole_glue_mechanics.h"
#include "steps/step_player.h"

namespace {

class glueMSOPlayer final : public autoplay::StepPlayer {
public:
    // The nozzle has come and stands still; the camera rides on it, so it is not at its anchor.
    bool Ready(const Mechanics& step) override {
        return nozzle_.Still(static_cast<const glueMSOMechanics&>(step).glueInstrumentobj.Get());
    }
    std::optional<autoplay::Gesture> Next(const Mechanics&) override {
        // Low on the right, where a thumb rests, clear of the work.
        const eng::Vec2 thumb(eng::screen::Width() * 0.75f, eng::screen::Height() * 0.2f);
        return autoplay::Hold(thumb, kHoldSeconds);
    }

private:
    static constexpr float kHoldSeconds = 1.8f;
    autoplay::StillWatch nozzle_;
};

}  // namespace

REGISTER_STEP_PLAYER(glueMSOMechanics, glueMSOPlayer)
