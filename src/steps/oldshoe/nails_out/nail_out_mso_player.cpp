// The nails-out step as a player plays it: steer the pliers over a nail until they take it, rub
// until it comes out, and so on for every nail; then drag the old heel over the bin.
#include <algorithm>

#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "repair/repair_object.h"
#include "steps/oldshoe/nails_out/nail_out_mso_input.h"
#include "steps/oldshoe/nails_out/nail_out_mso_mechanics.h"
#include "steps/step_player.h"
#include "tools/hammer_out.h"
#include "tools/nail.h"
#include "tools/trash_tool.h"

namespace {

constexpr float kNailOutSteerSeconds = 0.5f;
constexpr float kRubSeconds = 0.9f;    // a little more than a nail needs; the rest steers a bit
constexpr float kRubPixels = 30;       // how far the finger rubs to each side
constexpr int kRubStrokes = 12;
constexpr float kNailOutHeelDragSeconds = 0.8f;
const eng::Vec2 kFingerBesideTool{150, -250};  // pixels from the tool: the finger keeps off the work

template <class T>
T* Visible() {
    for (T* c : eng::CurrentScene().FindComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

class nailOutMSOPlayer final : public autoplay::StepPlayer {
public:
    bool Ready(const Mechanics& step) override {
        const auto& nails = static_cast<const nailOutMSOMechanics&>(step);
        // The second view: the bin stands beside the shoe.
        if (autoplay::CameraArrivedAt(nails.cameraDropMechanicsRef.Get())) {
            const trashTool* bin = Visible<trashTool>();
            return binWatch_.Still(bin ? &bin->gameObject() : nullptr);
        }
        const hammerOut* puller = Visible<hammerOut>();
        return autoplay::CameraArrivedAt(step.cameraMechanicsRef.Get()) && pullerWatch_.Still(puller ? &puller->gameObject() : nullptr);
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        if (const trashTool* bin = Visible<trashTool>()) return DropHeelInto(*bin);
        const hammerOut* puller = Visible<hammerOut>();
        if (!puller) return std::nullopt;
        const eng::Vec3 at = puller->transform().Position();
        if (Grips(*puller)) return Rub(at);
        // The nails still in the heel; the nearest one next.
        const eng::GameObject* heel = OldHeel();
        std::vector<nail*> left = heel ? heel->GetComponentsInChildren<nail>() : std::vector<nail*>{};
        if (left.empty()) return std::nullopt;
        const nail* next = *std::ranges::min_element(left, {}, [&](const nail* n) { return autoplay::FloorDistance(n->transform().Position(), at); });
        const eng::Vec3 over = next->transform().Position();
        const std::optional<eng::Vec3> finger = autoplay::WorldPointBeside(at, kFingerBesideTool);
        if (!finger) return std::nullopt;
        return autoplay::LevelDragWorld(*finger, at, {{over.x, at.y, over.z}}, kNailOutSteerSeconds);
    }

private:
    // A nail in the jaws that has not begun to shrink away.
    static bool Grips(const hammerOut& puller) {
        for (const nail* n : puller.gameObject().GetComponentsInChildren<nail>())
            if (n->transform().LocalScale().x > 0.5f * nailOutMSOMechanics::kOldNailScaleX) return true;
        return false;
    }

    static std::optional<autoplay::Gesture> Rub(const eng::Vec3& puller) {
        const std::optional<eng::Vec2> centre = autoplay::ScreenPointOf(puller);
        if (!centre) return std::nullopt;
        std::vector<eng::Vec2> path;
        for (int i = 0; i <= kRubStrokes; ++i) path.push_back(*centre + eng::Vec2(i % 2 ? kRubPixels : -kRubPixels, 0));
        return autoplay::Drag(path, kRubSeconds);
    }

    static const eng::GameObject* OldHeel() {
        const levelManager* level = levelManager::Instance.Get();
        const auto* shoe = level && level->myRepairObject ? level->myRepairObject->gameObject().GetComponent<maleShoeOldRO>() : nullptr;
        return shoe ? shoe->heelOldObject.Get() : nullptr;
    }

    static std::optional<autoplay::Gesture> DropHeelInto(const trashTool& bin) {
        const eng::GameObject* heel = OldHeel();
        if (!heel) return std::nullopt;
        // Picked up, the heel rises and then follows the finger with a push towards the bin.
        const eng::Vec3 at = heel->transform().Position();
        const eng::Vec3 lifted = at + eng::Vec3(0, nailOutMSOInput::kHeelLift, 0);
        const eng::Vec3 binAt = bin.transform().Position();
        return autoplay::LevelDragWorld(at, lifted, {{binAt.x, lifted.y, binAt.z}}, kNailOutHeelDragSeconds,
                                        eng::Vec2(nailOutMSOInput::kHeelNudge, 0));
    }

    autoplay::StillWatch pullerWatch_, binWatch_;
};

}  // namespace

REGISTER_STEP_PLAYER(nailOutMSOMechanics, nailOutMSOPlayer)
