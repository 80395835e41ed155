#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/motion/path.h"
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

namespace {

// A smooth closed path of 64 points: one point and one rotation at a distance.
void BM_PathPointAndRotation(benchmark::State& state) {
    eng::Engine& engine = eng::Engine::Get();
    auto* path = engine.GetScene().CreateObject("Path")->AddComponent<eng::Path>();
    std::vector<eng::Vec3> points;
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) / 64 * 6.2831853f;
        points.push_back({std::cos(a), 0.1f * static_cast<float>(i % 4), std::sin(a)});
    }
    path->SetPoints(points);
    path->SetClosed(true);
    const float length = path->Length();
    float d = 0;
    for (auto _ : state) {
        d = d + 0.013f > length ? 0 : d + 0.013f;
        benchmark::DoNotOptimize(path->PointAtDistance(d));
        benchmark::DoNotOptimize(path->RotationAtDistance(d));
    }
    engine.Shutdown();
}
BENCHMARK(BM_PathPointAndRotation)->Unit(benchmark::kNanosecond);

}  // namespace
