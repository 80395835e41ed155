// From the scene reload to the first frame of the next day, headless, on the game's own content.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/level_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

static void BM_NextDayReload(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "cobbler_bench_day";
    std::filesystem::create_directories(data);
    eng::files::SetDataFolder(data.string());
    eng::SetLogQuiet(true);
    eng::Engine& engine = eng::Engine::Get();
    engine.LoadSceneNow("Game");
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) {
        engine.RequestSceneLoad("Game");
        engine.RunFrame(1.0f / 60);  // the reload happens at the end of this frame
        engine.RunFrame(1.0f / 60);  // the next day's first frame: save read, level loaded
        benchmark::DoNotOptimize(levelManager::Instance.Get());
    }
    engine.Shutdown();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_NextDayReload)->Unit(benchmark::kMillisecond);
