// The nails-in budget on the real step: one frame of the whole game scene (no drawing) while the
// shipped step is hammering, its six new nails standing in the heel and the finger sweeping the
// hammer over them. The nails never get home, so every frame has nails to hammer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "steps/gestures.h"
#include "steps/oldshoe/nails_in/nail_in_mso_mechanics.h"
#include "tools/hammer_in.h"
#include "tools/nail.h"
#include "ui/ui_manager.h"

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60;

struct HammeringStep {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "cobbler_bench_nails_in";
    nailInMSOMechanics* step = nullptr;
    std::vector<nail*> nails;
    Vec2 over{0};  // where the finger holds the hammer over the middle of the nails

    HammeringStep() {
        std::filesystem::create_directories(data);
        files::SetDataFolder(data.string());
        SetLogQuiet(true);
        haptics::SetBackend(haptics::Backend::Off);
        levelManager::PlayOnly(Load<levelSO>("SO/Levels/Steps/OldShoeNailsIn"));
        Engine::Get().LoadSceneNow("Game");
        Frames(1);
        uiManager::Instance->PressStartButton();
        step = levelManager::Instance->myRepairObject->gameObject().GetComponentInChildren<nailInMSOMechanics>();
        while (step->myState != nailInMSOMechanics::State::heelDrop) Frames(1);
        step->GetObjOnTrashTrigger(step->myHeel.Get());  // the heel dropped on its place
        while (step->myState != nailInMSOMechanics::State::control || !autoplay::CameraArrivedAt(step->cameraMechanicsRef.Get()))
            Frames(1);
        Vec3 middle{0};
        for (nail* n : CurrentScene().FindComponents<nail>()) {
            if (!n->myPlace) continue;  // the old nails of the nails-out slot, idle
            n->spikeTimes = 1000000;
            nails.push_back(n);
            middle += n->transform().Position();
        }
        middle /= static_cast<float>(nails.size());
        const Vec3 hammer = step->_hammerIn->transform().Position();
        const auto slide = autoplay::LevelDragWorld(hammer, hammer, {{middle.x, hammer.y, middle.z}}, kDt);
        const Vec2 press = slide->events.front().pointer.position;
        over = slide->events.back().pointer.position;
        Engine::Get().GetInput().QueuePointer({PointerEventKind::Down, press});
        Frames(1);
        for (int i = 0; i < 60; ++i) Frame(i);
    }
    ~HammeringStep() {
        levelManager::PlayOnly(nullptr);
        Engine::Get().Shutdown();
        std::filesystem::remove_all(data);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kDt);
    }
    // The finger circles over the nails, so the hammer rests a moment over one, then another.
    void Frame(int frame) {
        const float t = 0.05f * static_cast<float>(frame);
        Engine::Get().GetInput().QueuePointer({PointerEventKind::Move, over + Vec2(60 * std::cos(t), 90 * std::sin(1.7f * t))});
        Engine::Get().RunFrame(kDt);
    }
};

void BM_NailsInStepFrame(benchmark::State& state) {
    HammeringStep hammering;
    const auto strikes = [&] {
        int total = 0;
        for (const nail* n : hammering.nails) total += 1000000 - n->spikeTimes;
        return total;
    };
    const int before = strikes();
    int frame = 60;
    for (auto _ : state) hammering.Frame(frame++);
    state.counters["nails"] = static_cast<double>(hammering.nails.size());
    state.counters["strikes_per_100_frames"] = 100.0 * (strikes() - before) / static_cast<double>(frame - 60);
}
BENCHMARK(BM_NailsInStepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
