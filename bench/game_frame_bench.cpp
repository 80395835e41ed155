// The game's own scene, per frame: everything but the GPU (simulation, then the draw list).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Brings the game's scene up on a data folder of its own and takes both down afterwards. The
// folder is set before the scene loads, so the game does not start from saves in the usual place,
// and it is deleted once the engine has shut down.
struct GameScene {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "cobbler_bench_frame";
    GameScene() {
        std::filesystem::create_directories(data);
        eng::files::SetDataFolder(data.string());
        eng::SetLogQuiet(true);
        eng::Engine::Get().LoadSceneNow("Game");
        // 60 frames of 1/60 s are one second of game time, spent before any timing starts.
        for (int i = 0; i < 60; ++i) eng::Engine::Get().RunFrame(1.0f / 60);  // the customer is in place
    }
    ~GameScene() {
        eng::Engine::Get().Shutdown();
        std::filesystem::remove_all(data);
    }
};

void BM_GameFrameSimulation(benchmark::State& state) {
    GameScene scene;
    for (auto _ : state) eng::Engine::Get().RunFrame(1.0f / 60);
}
BENCHMARK(BM_GameFrameSimulation)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDrawList(benchmark::State& state) {
    GameScene scene;
    eng::DrawListBuilder builder;
    eng::DrawList list;
    // No frame runs in this loop, so the scene stands still and the counters taken from the last
    // list describe the earlier ones too.
    for (auto _ : state) {
        builder.Build(eng::CurrentScene(), eng::Camera::Main(), list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    double triangles = 0;
    // Items without a mesh add no triangles but still count as draws.
    for (const eng::DrawItem& item : list.opaque)
        if (item.mesh) triangles += static_cast<double>(item.mesh->TriangleCount());
    for (const eng::DrawItem& item : list.transparent)
        if (item.mesh) triangles += static_cast<double>(item.mesh->TriangleCount());
    state.counters["draws"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_GameFrameDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
