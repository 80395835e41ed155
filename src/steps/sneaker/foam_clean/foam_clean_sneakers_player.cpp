// Foam and rinse as a player plays them: once a sponge rests at its start, scrub the upper row by
// row, aiming where the sponge touches, and again until the phase is done; the rinse likewise.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "repair/drag_mapping.h"
#include "steps/sneaker/foam_clean/foam_clean_sneakers_mechanics.h"
#include "steps/step_player.h"

namespace {

constexpr int kRows = 5;
constexpr int kPointsPerRow = 10;
constexpr float kSecondsPerRow = 0.5f;
constexpr float kFingerBelow = 280;  // pixels
constexpr float kFingerLow = 60;

class foamCleanSneakersPlayer final : public autoplay::StepPlayer {
public:
    // A sponge that has come to rest, not one drifting off after its phase. It only comes once
    // the camera has arrived; the camera's anchor turns with the scrubbed shoe, so it is not
    // waited for.
    bool Ready(const Mechanics& step) override {
        const eng::GameObject* sponge = static_cast<const foamCleanSneakersMechanics&>(step).Tool();
        const foamTool* brush = sponge ? sponge->GetComponent<foamTool>() : nullptr;
        const bool still = spongeWatch_.Still(sponge);
        return brush && !brush->IsMovingOut() && still;
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        const auto& foam = static_cast<const foamCleanSneakersMechanics&>(step);
        const eng::Camera* camera = eng::Camera::Main();
        const eng::GameObject* sponge = foam.Tool();
        const std::optional<autoplay::ScreenRect> upper = UpperOnScreen(foam);
        if (!camera || !sponge || !upper) return std::nullopt;
        const eng::Transform& t = sponge->transform();
        // Where the sponge first stood: the drag keeps it near there.
        if (!start_) start_ = t.Position();
        const std::optional<eng::Vec2> onSponge = autoplay::ScreenPointOf(t.Position());
        if (!onSponge) return std::nullopt;
        // The finger goes down under the sponge, so it hides neither the sponge nor the shoe.
        const eng::Vec2 press(onSponge->x, std::max(kFingerLow, onSponge->y - kFingerBelow));
        const Feel feel = FeelOf(*camera, t, press, UpperCentre(foam));

        // Rows over the upper, a little shifted each time so the next scrub fills the gaps.
        const autoplay::ScreenRect& r = *upper;
        const float shift = (static_cast<float>(scrubs_++ % 3) - 1) / (3.0f * kRows);
        std::vector<eng::Vec2> path{press};
        for (int row = 0; row < kRows; ++row) {
            const float y = r.max.y - r.Size().y * (0.22f + 0.7f * (static_cast<float>(row) + 0.5f + shift) / kRows);
            for (int i = 0; i <= kPointsPerRow; ++i) {
                float along = static_cast<float>(i) / kPointsPerRow;
                if (row % 2 == 1) along = 1 - along;
                const eng::Vec2 aim(r.min.x + r.Size().x * (0.04f + 0.92f * along), y);
                path.push_back(FingerFor(feel, *camera, aim, path.back()));
            }
        }
        return autoplay::Drag(path, kRows * kSecondsPerRow + 0.2f);
    }

private:
    // How the sponge answers the finger, as a player learns it: it keeps its depth and its offset
    // from the finger, follows the drag, and touches the shoe `reach` ahead along its nose.
    struct Feel {
        eng::Vec2 press;
        float depth;
        eng::Vec3 offset;
        eng::Vec3 nose;
        float reach;
    };

    static Feel FeelOf(const eng::Camera& camera, const eng::Transform& sponge, const eng::Vec2& press, const eng::Vec3& target) {
        Feel f;
        f.press = press;
        f.depth = glm::distance(camera.transform().Position(), sponge.Position());
        f.offset = camera.ScreenToWorldPoint(eng::Vec3(press, f.depth)) - sponge.Position();
        f.nose = sponge.Forward();
        eng::physics::RaycastHit hit;
        f.reach = eng::physics::Raycast(sponge.Position(), f.nose, hit) ? hit.distance
                                                                        : glm::dot(target - sponge.Position(), f.nose);
        return f;
    }

    // Where on the screen the sponge would touch with the finger at `finger`.
    eng::Vec2 TouchFor(const Feel& f, const eng::Camera& camera, const eng::Vec2& finger) const {
        const eng::Vec3 grabbed = camera.ScreenToWorldPoint(eng::Vec3(finger, f.depth)) - f.offset;
        const eng::Vec3 at = step_pattern::UprightDrag(grabbed, finger - f.press, step_pattern::HalfScreen(), *start_,
                                                       std::nullopt);
        const eng::Vec3 s = camera.WorldToScreenPoint(at + f.nose * f.reach);
        return {s.x, s.y};
    }

    // The finger position that makes the sponge touch `aim`, found from `guess` by a few Newton steps.
    eng::Vec2 FingerFor(const Feel& f, const eng::Camera& camera, const eng::Vec2& aim, eng::Vec2 guess) const {
        constexpr float kStep = 8;
        for (int i = 0; i < 6; ++i) {
            const eng::Vec2 now = TouchFor(f, camera, guess);
            const eng::Vec2 dx = (TouchFor(f, camera, guess + eng::Vec2(kStep, 0)) - now) / kStep;
            const eng::Vec2 dy = (TouchFor(f, camera, guess + eng::Vec2(0, kStep)) - now) / kStep;
            const float det = dx.x * dy.y - dy.x * dx.y;
            if (std::abs(det) < 1e-6f) break;
            const eng::Vec2 miss = aim - now;
            guess += eng::Vec2((miss.x * dy.y - dy.x * miss.y) / det, (dx.x * miss.y - miss.x * dx.y) / det);
        }
        return guess;
    }

    static std::optional<autoplay::ScreenRect> UpperOnScreen(const foamCleanSneakersMechanics& step) {
        std::optional<autoplay::ScreenRect> all;
        for (const auto& part : step.myLeatherObj) {
            const auto r = part ? autoplay::ScreenBoundsOf(*part) : std::nullopt;
            if (!r) continue;
            if (!all) all = r;
            all->min = glm::min(all->min, r->min);
            all->max = glm::max(all->max, r->max);
        }
        return all;
    }
    static eng::Vec3 UpperCentre(const foamCleanSneakersMechanics& step) {
        eng::Vec3 sum(0);
        int n = 0;
        for (const auto& part : step.myLeatherObj)
            if (part) sum += part->transform().Position(), ++n;
        return n ? sum / float(n) : sum;
    }

    autoplay::StillWatch spongeWatch_;
    std::optional<eng::Vec3> start_;
    int scrubs_ = 0;
};

}  // namespace

REGISTER_STEP_PLAYER(foamCleanSneakersMechanics, foamCleanSneakersPlayer)
