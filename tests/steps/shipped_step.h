#pragma once
// A step of the shipped game in its own level: the game scene loaded with the level, Start
// pressed, and the finger driven one frame at a time.
#include <gtest/gtest.h>

#include <functional>

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "platform/services/haptics.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace steps_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ShippedStep : public testing_support::EngineTest {
protected:
    void TearDown() override {
        levelManager::PlayOnly(nullptr);
        EngineTest::TearDown();
    }

    // The day of this level starts: the shoe is handed its steps and the first one begins.
    void Play(const char* level) {
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
        levelManager::PlayOnly(eng::Load<levelSO>(level));
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(1);
        uiManager::Instance->PressStartButton();
    }

    static RepairObject& Shoe() { return *levelManager::Instance->myRepairObject; }
    template <class Step>
    static Step& Running() {
        Step* step = dynamic_cast<Step*>(Shoe().CurrentStep());
        if (!step) throw std::runtime_error("the running step is not the one under test");
        return *step;
    }
    // Frames until `done`, at most `seconds` of them; whether it came.
    static bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frames(1, kFrame);
        }
        return done();
    }

    // One frame with the finger's event of that frame.
    static void Finger(eng::PointerEventKind kind, const eng::Vec2& at) {
        eng::Engine::Get().GetInput().QueuePointer({kind, at});
        Frames(1, kFrame);
    }
    static void Press(const eng::Vec2& at) { Finger(eng::PointerEventKind::Down, at); }
    static void MoveTo(const eng::Vec2& at) { Finger(eng::PointerEventKind::Move, at); }
    static void Release(const eng::Vec2& at) { Finger(eng::PointerEventKind::Up, at); }

    static int Pulses(eng::haptics::Pulse kind) {
        int n = 0;
        for (const auto& p : eng::haptics::Recorded()) n += p.kind == kind;
        return n;
    }
};

}  // namespace steps_test
