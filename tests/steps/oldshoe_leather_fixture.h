#pragma once
// The shipped game playing the old shoe's leather steps in a level of the steps a test names, and
// what the tests look at on the leather.
#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "steps/shipped_step.h"

namespace leather_test {

class LeatherLevel : public steps_test::ShippedStep {
protected:
    // The painting's own level with these old-shoe steps instead.
    void Play(std::vector<gameplayManager::MaleShoeOld> steps) {
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        auto level = std::make_shared<levelSO>(*eng::Load<levelSO>("SO/Levels/Steps/OldShoePainting"));
        level->MSOMechanicsSequence = std::move(steps);
        ShippedStep::Play(level);
    }

    static maleShoeOldRO& OldShoe() { return dynamic_cast<maleShoeOldRO&>(Shoe()); }
    static eng::GameObject& Leather() { return *OldShoe().leatherObject; }
    static const eng::Material& LeatherLook() { return *Leather().GetComponent<eng::MeshRenderer>()->DrawnMaterial(0); }
    static eng::Camera& MainCamera() { return *eng::Camera::Main(); }
    static eng::Vec2 OnScreen(const eng::Vec3& world) {
        const eng::Vec3 p = MainCamera().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static bool All(const eng::Texture& texture, uint8_t red) {
        for (const eng::Rgba8& p : texture.Pixels8())
            if (p.r != red) return false;
        return true;
    }
};

}  // namespace leather_test
