// The heel lathe as a player plays it: once the camera has come to the lathe, hold the finger on
// the heel and lift it a moment after the marker has turned green.
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "steps/oldshoe/heel_turning/heel_manufacture.h"
#include "steps/oldshoe/heel_turning/heel_turning_mechanics.h"
#include "steps/step_player.h"

namespace {

constexpr float kReactionSeconds = 0.15f;  // from seeing green to lifting the finger
constexpr float kLongestHold = 12.0f;      // a person gives up and looks again after this

// What the player calls green: the marker's colour as drawn, all but pure green.
bool LooksGreen(const eng::GameObject* marker) {
    const eng::MeshRenderer* look = marker && marker->ActiveInHierarchy() ? marker->GetComponent<eng::MeshRenderer>() : nullptr;
    const eng::Material* material = look ? look->DrawnMaterial(0) : nullptr;
    if (!material) return false;
    const eng::Color color = material->GetColor("_Color");
    return color.g >= 0.95f && color.r <= 0.05f;
}

class heelTurningPlayer final : public autoplay::StepPlayer {
public:
    // The lathe in view, its marker showing (it goes once the heel is done).
    bool Ready(const Mechanics& step) override {
        const heelManufacture* lathe = Lathe(step);
        const eng::GameObject* marker = lathe ? lathe->heelInsideObj.Get() : nullptr;
        return lathe && autoplay::CameraArrivedAt(lathe->refCameraObj.Get()) && marker && marker->ActiveInHierarchy();
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        const heelManufacture* lathe = Lathe(step);
        const eng::GameObject* heel = lathe ? lathe->myWorkHeel.Get() : nullptr;
        const auto onHeel = heel ? autoplay::ScreenBoundsOf(*heel) : std::nullopt;
        if (!onHeel) return std::nullopt;
        return autoplay::HoldUntil(
            onHeel->Center(),
            [marker = lathe->heelInsideObj, greenFor = 0.0f]() mutable {
                greenFor = LooksGreen(marker.Get()) ? greenFor + eng::DeltaTime() : 0.0f;
                return greenFor >= kReactionSeconds;
            },
            kLongestHold);
    }

private:
    static const heelManufacture* Lathe(const Mechanics& step) {
        const auto* turning = dynamic_cast<const heelTurningMSOMechanics*>(&step);
        return turning ? turning->_heelManufacture.Get() : nullptr;
    }
};

}  // namespace

REGISTER_STEP_PLAYER(heelTurningMSOMechanics, heelTurningPlayer)
