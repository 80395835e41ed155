// A whole frame of the foam step in the game's own scene, simulation only (no drawing), with the
// finger scrubbing the sponge to and fro over the upper: as it goes, and with the sponge's mask
// black again before every frame, so that each measured frame stamps and counts a whole fresh disc
// (at 15 frames a second, a whole fresh line from the last frame's touch).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "repair/repair_object.h"
#include "steps/sneaker/foam_clean/foam_clean_sneakers_mechanics.h"
#include "ui/ui_manager.h"

namespace {

class FoamScrub {
public:
    FoamScrub() {
        std::filesystem::create_directories(data_);
        eng::files::SetDataFolder(data_.string());
        eng::SetLogQuiet(true);
        eng::Engine& engine = eng::Engine::Get();
        levelManager::PlayOnly(eng::Load<levelSO>("SO/Levels/Steps/SneakerClean"));
        engine.LoadSceneNow("Game");
        for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);
        uiManager::Instance->PressStartButton();
        step_ = dynamic_cast<foamCleanSneakersMechanics*>(levelManager::Instance->myRepairObject->CurrentStep());
        if (!step_) return;
        step_->winPercent = 1;  // the whole mask: the phase never ends while it is measured
        for (int i = 0; i < 120 && step_->myState != foamCleanSneakersMechanics::State::foam; ++i) engine.RunFrame(1.0f / 60);
        const eng::Vec3 s = eng::Camera::Main()->WorldToScreenPoint(step_->Tool()->transform().Position());
        press_ = {s.x, s.y};
        engine.GetInput().QueuePointer({eng::PointerEventKind::Down, press_});
        engine.RunFrame(1.0f / 60);
    }
    ~FoamScrub() {
        levelManager::PlayOnly(nullptr);
        eng::Engine::Get().Shutdown();
        std::filesystem::remove_all(data_);
    }
    bool Ready() const { return step_ && step_->_foamTool; }
    // Across the shoe and back in two seconds, drifting up and down a little.
    void Frame(float dt = 1.0f / 60) {
        seconds_ += dt;
        const float t = seconds_ / 2;
        const eng::Vec2 at = press_ + eng::Vec2(-520 * (0.5f - 0.5f * std::cos(t * 6.2831853f)), 60 * std::sin(t * 0.7f));
        eng::Engine::Get().GetInput().QueuePointer({eng::PointerEventKind::Move, at});
        eng::Engine::Get().RunFrame(dt);
    }
    // The sponge's copy black again and its count back to zero, so the phase goes on.
    void Unfoam(const std::vector<eng::Rgba8>& black) const {
        step_->_foamTool->WorkingCopy()->SetPixels8(black);
        step_->_foamTool->workPixels = 0;
    }
    size_t MaskPixels() const { return step_->_foamTool->WorkingCopy()->Pixels8().size(); }
    int WorkPixels() const { return step_->_foamTool->WorkPixels(); }

private:
    std::filesystem::path data_ = std::filesystem::temp_directory_path() / "cobbler_bench_foam";
    foamCleanSneakersMechanics* step_ = nullptr;
    eng::Vec2 press_{0};
    float seconds_ = 0;
};

void BM_FoamStepFrame(benchmark::State& state) {
    FoamScrub scrub;
    if (!scrub.Ready()) return state.SkipWithError("no foam step");
    for (auto _ : state) scrub.Frame();
    state.counters["workPixels"] = scrub.WorkPixels();
}
BENCHMARK(BM_FoamStepFrame)->Unit(benchmark::kMicrosecond);

// The argument is the frame rate.
void BM_FoamStepFrameFreshFoam(benchmark::State& state) {
    const float dt = 1.0f / static_cast<float>(state.range(0));
    FoamScrub scrub;
    if (!scrub.Ready()) return state.SkipWithError("no foam step");
    const std::vector<eng::Rgba8> black(scrub.MaskPixels(), eng::Rgba8{0, 0, 0, 255});
    double counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scrub.Unfoam(black);
        state.ResumeTiming();
        scrub.Frame(dt);
        counted += scrub.WorkPixels();
    }
    state.counters["counted per frame"] = counted / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FoamStepFrameFreshFoam)->Arg(60)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
