#pragma once
// The game's own scene and content with one step's level played whatever the save says, Start
// pressed, and a finger driven through pointer events as the window gives them.
#include <functional>
#include <optional>

#include "core/haptic_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace sneaker_step_test {

class SneakerStepTest : public testing_support::EngineTest {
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

    // The level loaded and Start pressed; the step's opening has begun.
    template <class Step>
    Step& Start(const char* level) {
        levelManager::PlayOnly(eng::Load<levelSO>(level));
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(2);
        uiManager::Instance->PressStartButton();
        Frames(1);
        Step* step = dynamic_cast<Step*>(Shoe().CurrentStep());
        if (!step) throw std::runtime_error("the level's first step is not the one under test");
        return *step;
    }
    static RepairObject& Shoe() { return *levelManager::Instance->myRepairObject; }

    // Frames until `done` says yes; false when it has not after `limit` frames.
    static bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static eng::Vec2 ScreenOf(const eng::Vec3& world) {
        const eng::Vec3 p = eng::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // One frame with the finger going down, moving or coming up at `at`.
    static void Finger(eng::PointerEventKind kind, const eng::Vec2& at) {
        eng::Engine::Get().GetInput().QueuePointer({kind, at});
        Frames(1);
    }
    static void Down(const eng::Vec2& at) { Finger(eng::PointerEventKind::Down, at); }
    static void Move(const eng::Vec2& at) { Finger(eng::PointerEventKind::Move, at); }
    static void Up(const eng::Vec2& at) { Finger(eng::PointerEventKind::Up, at); }

    static const std::shared_ptr<eng::Texture>& MaskOf(eng::GameObject& object) {
        return object.GetComponent<eng::MeshRenderer>()->GetMaterial(0).GetTexture("_MaskTex");
    }
    static bool AllOf(const eng::Texture& t, uint8_t red) {
        for (const eng::Rgba8& p : t.Pixels8())
            if (p.r != red) return false;
        return true;
    }
    static int Pulses(eng::haptics::Pulse kind) {
        int n = 0;
        for (const auto& p : eng::haptics::Recorded()) n += p.kind == kind;
        return n;
    }
};

}  // namespace sneaker_step_test
