/*
 * Times four generators of render content: a lofted mesh, a rounded box, a vector icon drawn to
 * pixels and a noise texture. Inputs that need preparing are made before the timed loop, so an
 * iteration covers little but the generator call. Results go to the benchmark library's
 * optimisation barriers, since nothing else reads them and the compiler could otherwise drop the
 * work.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/assets.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/image/icon.h"
#include "platform/render/image/procedural.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

using namespace eng;

// A shoe-sized loft: 24 sections of 48 samples, the scale of an upper.
static void BM_LoftUpper(benchmark::State& state) {
    std::vector<build::LoftSection> sections;
    for (int i = 0; i < 24; ++i) {
        std::vector<Vec2> ring;
        // k stops at 19, so the ring does not repeat its first point. These 20 points are a
        // separate number from the 48 samples asked of Loft.
        for (int k = 0; k < 20; ++k) {
            const float a = 6.2831853f * k / 20;
            ring.push_back({0.05f * std::cos(a), 0.04f * std::sin(a) + 0.02f * std::sin(i * 0.2f)});
        }
        sections.push_back({{0, 0.01f * std::sin(i * 0.3f), 0.012f * i}, ring});
    }
    for (auto _ : state) benchmark::DoNotOptimize(build::Loft(sections, {.samples = 48}));
}
BENCHMARK(BM_LoftUpper)->Unit(benchmark::kMicrosecond);

static void BM_RoundedBox(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(build::RoundedBox({1, 0.5f, 2}, 0.1f, 6));
}
BENCHMARK(BM_RoundedBox)->Unit(benchmark::kMicrosecond);

// Drawing an authored icon at the interface's icon size and at a large one.
static void BM_IconRender(benchmark::State& state) {
    const auto icon = Load<VectorIcon>("UI/Icons/coin");
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(icon->Render(size, size));
}
BENCHMARK(BM_IconRender)->Arg(120)->Arg(512)->Unit(benchmark::kMicrosecond);

static void BM_Noise256(benchmark::State& state) {
    Texture t(256, 256);
    for (auto _ : state) {
        // The noise is written into the texture instead of being returned, so a memory clobber
        // does the job DoNotOptimize does elsewhere.
        image::FillNoise(t, {.seed = 5, .cells = 4, .octaves = 4});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Noise256)->Unit(benchmark::kMicrosecond);
