#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/motion/tween.h"

namespace {

// 1,000 tweens of every kind running at once, advanced by one frame each iteration. Only the
// tween phase runs: the objects have no components, so the rest of the frame is nearly empty.
void BM_TweensAdvanceOneFrame(benchmark::State& state) {
    eng::Engine& engine = eng::Engine::Get();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        eng::GameObject* o = engine.GetScene().CreateObject("Tweened");
        const float f = static_cast<float>(i);
        switch (i % 3) {
            case 0: eng::tween::Move(*o, {f, 1, -f}, 1e9f); break;
            case 1: eng::tween::Rotate(*o, {10, f, 0}, 1e9f); break;
            case 2: eng::tween::Scale(*o, {2, 2, 2}, 1e9f, eng::tween::Ease::Linear); break;
        }
    }
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.counters["tweens"] = eng::tween::RunningCount();
    engine.Shutdown();
}
BENCHMARK(BM_TweensAdvanceOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same frame with no tweens, to tell the frame loop's own cost apart.
void BM_EmptyFrameWithObjects(benchmark::State& state) {
    eng::Engine& engine = eng::Engine::Get();
    for (int i = 0; i < 1000; ++i) engine.GetScene().CreateObject("Still");
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    engine.Shutdown();
}
BENCHMARK(BM_EmptyFrameWithObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
