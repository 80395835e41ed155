// Sole removal as a player plays it: quick swipes down over the old sole until it comes off.
#include <algorithm>

#include "platform/core/screen.h"
#include "steps/oldshoe/sole_out/sole_out_mechanics.h"
#include "steps/step_player.h"

namespace {

class soleOutPlayer final : public autoplay::StepPlayer {
public:
    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        const eng::GameObject* sole = static_cast<const soleOutMSOMechanics&>(step).mySole.Get();
        if (!sole || !sole->ActiveInHierarchy()) return std::nullopt;  // it is off; the step is ending
        const auto onSole = autoplay::ScreenBoundsOf(*sole);
        if (!onSole) return std::nullopt;
        // From just above the sole's middle, a fifth of the screen down, kept on the screen.
        const float height = static_cast<float>(eng::screen::Height());
        const eng::Vec2 from(onSole->Center().x, std::min(onSole->max.y + height * 0.05f, height * 0.95f));
        const eng::Vec2 to(from.x, std::max(from.y - height * 0.2f, height * 0.05f));
        return autoplay::Swipe(from, to);
    }
};

}  // namespace

REGISTER_STEP_PLAYER(soleOutMSOMechanics, soleOutPlayer)
