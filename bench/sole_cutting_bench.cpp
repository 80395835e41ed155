// A frame of the game while the sheet is cut, simulation only (no drawing): at most 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"
#include "ui/ui_manager.h"

namespace {

void BM_SoleCuttingFrame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "cobbler_bench_sole_cutting";
    std::filesystem::create_directories(data);
    eng::files::SetDataFolder(data.string());
    eng::SetLogQuiet(true);
    eng::Engine& engine = eng::Engine::Get();
    levelManager::PlayOnly(eng::Load<levelSO>("SO/Levels/Steps/OldShoeSoleCreate"));
    engine.LoadSceneNow("Game");
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);
    uiManager::Instance->PressStartButton();
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60);  // the camera at the station, the sheet in place
    soleManufacture& station = *gameManager::Instance->_myLocation->_soleManufacture;
    eng::Input& input = engine.GetInput();
    float y = 1900;
    int passes = 0;
    input.QueuePointer({eng::PointerEventKind::Down, {540, y}});
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) {
        y = y < 100 ? 1900 : y - 10;
        input.QueuePointer({eng::PointerEventKind::Move, {540, y}});
        engine.RunFrame(1.0f / 60);
        if (station.distance > 0.6f) {  // short of the strip's drop: every frame curls it
            state.PauseTiming();
            station.distance = 0;
            ++passes;
            state.ResumeTiming();
        }
    }
    state.counters["passes"] = passes;  // times the sheet went from the start to short of the drop
    state.counters["segment"] = station.rollArrNumb;
    state.counters["working"] = station.myState == soleManufacture::State::work && station.isPressed;
    engine.Shutdown();
    levelManager::PlayOnly(nullptr);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SoleCuttingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
