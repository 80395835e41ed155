// Sole drop as a player plays it: sweeps of the applicator back and forth over the new sole until
// its glue is on, then the sole carried across onto the shoe.
#include <algorithm>

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "repair/drag_mapping.h"
#include "steps/oldshoe/sole_drop/sole_drop_input.h"
#include "steps/oldshoe/sole_drop/sole_drop_mechanics.h"
#include "steps/step_player.h"

namespace {

// Where an object's mesh lies in the world, across the horizontal plane.
struct Footprint {
    eng::Vec3 min{1e9f}, max{-1e9f};
};
std::optional<Footprint> FootprintOf(const eng::GameObject& object) {
    const eng::MeshFilter* filter = object.GetComponent<eng::MeshFilter>();
    const eng::Mesh* mesh = filter ? filter->DrawnMesh() : nullptr;
    if (!mesh || mesh->vertices.empty()) return std::nullopt;
    const eng::Bounds local = mesh->ComputeBounds();
    Footprint f;
    for (int corner = 0; corner < 8; ++corner) {
        const eng::Vec3 p = object.transform().TransformPoint({corner & 1 ? local.max.x : local.min.x,
                                                                corner & 2 ? local.max.y : local.min.y,
                                                                corner & 4 ? local.max.z : local.min.z});
        f.min = glm::min(f.min, p);
        f.max = glm::max(f.max, p);
    }
    return f;
}

class soleDropPlayer final : public autoplay::StepPlayer {
public:
    bool Ready(const Mechanics& m) override {
        const auto& step = static_cast<const soleDropMsoMechanics&>(m);
        if (autoplay::CameraArrivedAt(step.cameraMechanicsRef.Get())) return watch_.Still(step.myInstrument.Get());
        return autoplay::CameraArrivedAt(step.dropRefCamera.Get()) && watch_.Still(step.mySoleTable.Get());
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& m) override {
        const auto& step = static_cast<const soleDropMsoMechanics&>(m);
        if (autoplay::CameraArrivedAt(step.cameraMechanicsRef.Get())) return SweepGlue(step);
        return CarrySole(step);
    }

private:
    // Back and forth along the sole, a row further across each time, shifted a little each sweep.
    std::optional<autoplay::Gesture> SweepGlue(const soleDropMsoMechanics& step) {
        const eng::GameObject* applicator = step.myInstrument.Get();
        const eng::GameObject* layer = step.soleGlueMesh.Get();
        const std::optional<Footprint> glue = layer ? FootprintOf(*layer) : std::nullopt;
        if (!applicator || !glue) return std::nullopt;
        const eng::Transform& can = applicator->transform();
        const eng::Vec3 from = can.Position();
        // The spray lands where the can points, a little off from under it: aim the spray.
        const eng::Vec3 down = -can.Up();
        const eng::Vec3 landsOff = down.y < -0.1f ? down * ((from.y - glue->max.y) / -down.y) : eng::Vec3(0);
        const float shift = kRowShift[sweeps_++ % kRowShift.size()];
        std::vector<eng::Vec3> targets;
        for (int row = 0; row < kRows; ++row) {
            const float across = (static_cast<float>(row) + 0.5f + shift) / kRows;
            const float z = glm::mix(glue->min.z, glue->max.z, std::clamp(across, 0.0f, 1.0f)) - landsOff.z;
            const bool outward = row % 2 == 0;
            targets.push_back({(outward ? glue->min.x : glue->max.x) - landsOff.x, from.y, z});
            targets.push_back({(outward ? glue->max.x : glue->min.x) - landsOff.x, from.y, z});
        }
        return autoplay::LevelDragWorld(from, from, targets, kSecondsPerRow * kRows, step_pattern::kLevelNudge);
    }

    // The sole picked up where it lies and carried over its place on the shoe.
    std::optional<autoplay::Gesture> CarrySole(const soleDropMsoMechanics& step) {
        const eng::GameObject* table = step.mySoleTable.Get();
        const eng::GameObject* place = step.mySolePlace.Get();
        if (!table || !place) return std::nullopt;
        const eng::Vec3 lifted = table->transform().Position() + soleDropMsoInput::kLift;
        return autoplay::LevelDragWorld(table->transform().Position(), lifted, {place->transform().Position()},
                                        kCarrySeconds);
    }

    static constexpr int kRows = 3;
    static constexpr std::array kRowShift{0.0f, -0.25f, 0.25f};
    static constexpr float kSecondsPerRow = 0.55f, kCarrySeconds = 0.9f;
    autoplay::StillWatch watch_;
    size_t sweeps_ = 0;
};

}  // namespace

REGISTER_STEP_PLAYER(soleDropMsoMechanics, soleDropPlayer)
