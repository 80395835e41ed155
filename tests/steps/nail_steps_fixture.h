#pragma once
// The shipped shop playing one of the nail steps' levels, and a finger to play it with: pointer
// events at world points as the game's camera shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "steps/gestures.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace nail_steps_test {

inline constexpr float kDt = 1.0f / 60.0f;

class NailStepTest : public testing_support::EngineTest {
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

    // Loads the shop with this level, presses Start and waits until `ready` holds.
    void Play(const std::string& level, const std::function<bool()>& ready) {
        levelManager::PlayOnly(eng::Load<levelSO>(level));
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(1);
        uiManager::Instance->PressStartButton();
        ASSERT_TRUE(Until(ready)) << "the step never became playable";
    }
    // Frames until `done` holds, at most `seconds`; whether it held.
    static bool Until(const std::function<bool()>& done, float seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static maleShoeOldRO& Shoe() {
        return *levelManager::Instance->myRepairObject->gameObject().GetComponent<maleShoeOldRO>();
    }
    template <class Step>
    static Step& StepOfShoe() {
        return *Shoe().gameObject().GetComponentInChildren<Step>(true);
    }

    // The finger.
    void Pointer(eng::PointerEventKind kind, const eng::Vec2& pixel) {
        eng::Engine::Get().GetInput().QueuePointer({kind, pixel});
        finger_ = pixel;
    }
    static eng::Vec2 PixelOf(const eng::Vec3& world) {
        const std::optional<eng::Vec2> pixel = autoplay::ScreenPointOf(world);
        EXPECT_TRUE(pixel) << "off the screen";
        return pixel.value_or(eng::Vec2(0));
    }
    // Plays a gesture out, a frame at a time; `lift` false keeps the finger down at its end.
    void Perform(const std::optional<autoplay::Gesture>& gesture, bool lift = true) {
        ASSERT_TRUE(gesture);
        float t = 0;
        for (const autoplay::Gesture::Event& e : gesture->events) {
            if (!lift && e.pointer.kind == eng::PointerEventKind::Up) break;
            for (; t + 1e-6f < e.at; t += kDt) Frames(1);
            Pointer(e.pointer.kind, e.pointer.position);
        }
        Frames(1);
    }
    // The finger rubbing to and fro by `pixels` beside `at`, a frame at a time: every frame it is
    // somewhere else (or, for 0 pixels, rests at `at`).
    void Rub(const eng::Vec2& at, int frames, float pixels) {
        for (int i = 0; i < frames; ++i) {
            const eng::Vec2 aside = at + eng::Vec2(pixels, 0);
            Pointer(eng::PointerEventKind::Move, finger_ == aside ? at : aside);
            Frames(1);
        }
    }

    static int Pulses(eng::haptics::Pulse kind) {
        const auto& all = eng::haptics::Recorded();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [kind](const auto& p) { return p.kind == kind; }));
    }
    static int Count(const std::string& line) {
        return static_cast<int>(std::count(eng::CapturedLog().begin(), eng::CapturedLog().end(), line));
    }

private:
    eng::Vec2 finger_{-1};
};

}  // namespace nail_steps_test
