#pragma once
// The shipped game playing one of the old shoe's leather levels: the real shop, shoe, tools and
// materials, driven frame by frame with pointer events as a player's finger gives them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace leather_test {

class LeatherLevel : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
    }
    void TearDown() override {
        levelManager::PlayOnly(nullptr);
        EngineTest::TearDown();
    }

    // Loads the shop on a level of these old-shoe steps and presses Start.
    void Play(std::vector<gameplayManager::MaleShoeOld> steps) {
        auto level = std::make_shared<levelSO>(*eng::Load<levelSO>("SO/Levels/Steps/OldShoePainting"));
        level->MSOMechanicsSequence = std::move(steps);
        levelManager::PlayOnly(level);
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(1);
        uiManager::Instance->PressStartButton();
    }

    static maleShoeOldRO& Shoe() { return *dynamic_cast<maleShoeOldRO*>(levelManager::Instance->myRepairObject.Get()); }
    static eng::GameObject& Leather() { return *Shoe().leatherObject; }
    static eng::MeshRenderer& LeatherRenderer() { return *Leather().GetComponent<eng::MeshRenderer>(); }
    static const eng::Material& LeatherLook() { return *LeatherRenderer().DrawnMaterial(0); }
    static eng::Camera& MainCamera() { return *eng::Camera::Main(); }

    // Frames until `done` says yes, at most `seconds` of game time; whether it did.
    static bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // The finger, in pixels from the bottom-left corner; each takes effect in the next frame.
    static void Press(const eng::Vec2& at) { Queue(eng::PointerEventKind::Down, at); }
    static void Move(const eng::Vec2& at) { Queue(eng::PointerEventKind::Move, at); }
    static void Lift(const eng::Vec2& at) { Queue(eng::PointerEventKind::Up, at); }
    static eng::Vec2 OnScreen(const eng::Vec3& world) {
        const eng::Vec3 p = MainCamera().WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    static size_t Count(eng::haptics::Pulse pulse) {
        size_t n = 0;
        for (const eng::haptics::RecordedPulse& p : eng::haptics::Recorded()) n += p.kind == pulse;
        return n;
    }
    static bool AllWhite(const eng::Texture& texture) {
        for (const eng::Rgba8& p : texture.Pixels8())
            if (p.r != 255) return false;
        return true;
    }
    static bool AllBlack(const eng::Texture& texture) {
        for (const eng::Rgba8& p : texture.Pixels8())
            if (p.r != 0) return false;
        return true;
    }

private:
    static void Queue(eng::PointerEventKind kind, const eng::Vec2& at) {
        eng::Engine::Get().GetInput().QueuePointer({kind, at});
    }
};

}  // namespace leather_test
