// The nails-in step as a player plays it: drag the new heel onto its place, then hold the hammer
// over each standing nail until it is home.
#include <algorithm>

#include "platform/core/engine.h"
#include "steps/oldshoe/nails_in/nail_in_mso_input.h"
#include "steps/oldshoe/nails_in/nail_in_mso_mechanics.h"
#include "steps/step_player.h"
#include "tools/hammer_in.h"
#include "tools/nail.h"

namespace {

constexpr float kHeelDragSeconds = 0.7f;
const eng::Vec2 kFingerBeside{150, -250};  // pixels from the hammer: the finger keeps off the work
constexpr float kSteerSeconds = 0.4f;
constexpr float kHoldSeconds = 1.0f;  // two strikes and a little
constexpr float kOverNail = 0.003f;   // close enough to strike without moving

// A nail that still stands out of its hole.
bool Standing(const nail& n) {
    const eng::GameObject* hole = n.myPlace.Get();
    return n.IsActiveAndEnabled() && hole && glm::distance(n.transform().Position(), hole->transform().Position()) > 1e-4f;
}

class nailInMSOPlayer final : public autoplay::StepPlayer {
public:
    bool Ready(const Mechanics& step) override {
        const auto& nails = static_cast<const nailInMSOMechanics&>(step);
        if (autoplay::CameraArrivedAt(nails.cameraDropMechanicsRef.Get())) return heelWatch_.Still(nails.myHeel.Get());
        const hammerIn* hammer = Hammer();
        return autoplay::CameraArrivedAt(step.cameraMechanicsRef.Get()) && hammerWatch_.Still(hammer ? &hammer->gameObject() : nullptr);
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        const auto& nails = static_cast<const nailInMSOMechanics&>(step);
        if (const hammerIn* hammer = Hammer()) return HammerNextNail(*hammer);
        const eng::GameObject* heel = nails.myHeel.Get();
        const eng::GameObject* place = nails.heelPlaceObj.Get();
        if (!heel || !place || !autoplay::CameraArrivedAt(nails.cameraDropMechanicsRef.Get())) return std::nullopt;
        // Picked up, the heel rises a little and then follows the finger.
        const eng::Vec3 lift(0, nailInMSOInput::kHeelLift, 0);
        const eng::Vec3 at = heel->transform().Position();
        return autoplay::LevelDragWorld(at, at + lift, {place->transform().Position() + lift}, kHeelDragSeconds,
                                        eng::Vec2(nailInMSOInput::kHeelNudge, 0));
    }

private:
    static const hammerIn* Hammer() {
        for (const hammerIn* h : eng::CurrentScene().FindComponents<hammerIn>())
            if (h->IsActiveAndEnabled() && !h->moveOut) return h;
        return nullptr;
    }

    static std::optional<autoplay::Gesture> HammerNextNail(const hammerIn& hammer) {
        std::vector<nail*> standing;
        for (nail* n : eng::CurrentScene().FindComponents<nail>())
            if (Standing(*n)) standing.push_back(n);
        if (standing.empty()) return std::nullopt;
        const eng::Vec3 at = hammer.transform().Position();
        nail* next = *std::ranges::min_element(standing, {}, [&](const nail* n) { return autoplay::FloorDistance(n->transform().Position(), at); });
        const eng::Vec3 over = next->transform().Position();
        const std::optional<eng::Vec3> finger = autoplay::WorldPointBeside(at, kFingerBeside);
        if (!finger) return std::nullopt;
        // Held over the nail until it is home, as a person watches it go in.
        const eng::Handle<nail> watched(next);
        const auto home = [watched] { return !watched || !Standing(*watched); };
        if (autoplay::FloorDistance(over, at) < kOverNail) return autoplay::HoldUntil(*autoplay::ScreenPointOf(*finger), home, kHoldSeconds);
        std::optional<autoplay::Gesture> steer = autoplay::LevelDragWorld(*finger, at, {{over.x, at.y, over.z}}, kSteerSeconds);
        if (!steer) return std::nullopt;
        steer->events.back().at += kHoldSeconds;
        steer->liftWhen = home;
        return steer;
    }

    autoplay::StillWatch heelWatch_, hammerWatch_;
};

}  // namespace

REGISTER_STEP_PLAYER(nailInMSOMechanics, nailInMSOPlayer)
