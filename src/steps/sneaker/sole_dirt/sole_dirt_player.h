#pragma once
// Both sole-dirt steps as a player plays them: once the spatula has come to rest, a stroke that
// takes its blade along the sole through the two nearest lumps still stuck there.
#include <optional>

#include "repair/mechanics.h"
#include "steps/step_player.h"

namespace eng {
class GameObject;
}

namespace sole_dirt {

// The stroke from the spatula's blade through the lumps still stuck under `shoe`.
std::optional<autoplay::Gesture> ScrapeStroke(const eng::GameObject& spatula, const eng::GameObject& shoe);

template <class Step>
class ScrapingPlayer final : public autoplay::StepPlayer {
public:
    bool Ready(const Mechanics& step) override {
        const eng::GameObject* spatula = static_cast<const Step&>(step).dirtInstrument.Get();
        return StepPlayer::Ready(step) && spatulaWatch_.Still(spatula);
    }
    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        const eng::GameObject* spatula = static_cast<const Step&>(step).dirtInstrument.Get();
        const eng::Transform* shoe = step.transform().Parent();
        if (!spatula || !shoe) return std::nullopt;
        return ScrapeStroke(*spatula, shoe->gameObject());
    }

private:
    autoplay::StillWatch spatulaWatch_;
};

}  // namespace sole_dirt
