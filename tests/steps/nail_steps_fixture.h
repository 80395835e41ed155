#pragma once
// One of the nail steps on the shipped shoe, and a finger to play it with: pointer events at world
// points as the game's camera shows them, whole gestures, rubbing.
#include <algorithm>
#include <string>

#include "shipped_step.h"
#include "steps/gestures.h"

namespace nail_steps_test {

using steps_test::kFrame;

class NailStepTest : public steps_test::ShippedStep {
protected:
    // The level starts and plays until `ready` holds.
    void PlayLevel(const char* level, const std::function<bool()>& ready) {
        Play(level);
        ASSERT_TRUE(FramesUntil(ready, 5)) << "the step never became playable";
    }
    static bool Until(const std::function<bool()>& done, float seconds = 5) { return FramesUntil(done, seconds); }
    template <class Step>
    static Step& StepOfShoe() {
        return *Shoe().gameObject().GetComponentInChildren<Step>(true);
    }

    // The finger's event, taken in the next frame.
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
            for (; t + 1e-6f < e.at; t += kFrame) Frames(1, kFrame);
            Pointer(e.pointer.kind, e.pointer.position);
        }
        Frames(1, kFrame);
    }
    // The finger rubbing to and fro by `pixels` beside `at`, a frame at a time: every frame it is
    // somewhere else (or, for 0 pixels, rests at `at`).
    void Rub(const eng::Vec2& at, int frames, float pixels) {
        for (int i = 0; i < frames; ++i) {
            const eng::Vec2 aside = at + eng::Vec2(pixels, 0);
            Pointer(eng::PointerEventKind::Move, finger_ == aside ? at : aside);
            Frames(1, kFrame);
        }
    }

    static int Count(const std::string& line) {
        return static_cast<int>(std::count(eng::CapturedLog().begin(), eng::CapturedLog().end(), line));
    }

private:
    eng::Vec2 finger_{-1};
};

}  // namespace nail_steps_test
