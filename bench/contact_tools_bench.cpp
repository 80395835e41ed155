// The nails-in budget: one frame of simulation (physics and contacts, the hammer's strikes and
// their sparks) with a heel's six new nails at their holes and the shipped hammer sweeping over
// them with the finger down. No drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/haptics.h"
#include "tools/hammer_in.h"
#include "tools/nail.h"

namespace {

using namespace eng;

struct NailedHeel {
    GameObject* hammer = nullptr;
    std::vector<nail*> nails;

    NailedHeel() {
        SetLogQuiet(true);
        haptics::SetBackend(haptics::Backend::Off);
        const auto nailTemplate = LoadPrefab("Prefab/Tools/NAiLPfb");
        // The heel's nail pattern, as on the old shoe, its holes pointing down into the heel.
        const Vec3 holes[] = {{-0.139f, 0, 0}, {-0.126f, 0, 0.018f}, {-0.126f, 0, -0.018f},
                              {-0.102f, 0, 0.02f}, {-0.102f, 0, -0.02f}, {-0.09f, 0, 0}};
        for (const Vec3& at : holes) {
            GameObject* hole = CurrentScene().CreateObject("Hole");
            hole->transform().SetPosition(at);
            hole->transform().SetEulerAngles({180, 0, 0});
            GameObject* o = Instantiate(*nailTemplate->Root());
            o->transform().SetPosition(at + Vec3(0, 0.03f, 0));
            o->transform().SetRotation(hole->transform().Rotation());
            nail* n = o->GetComponent<nail>();
            n->myPlace = hole;
            // Never home, so every frame of the run has nails to hammer.
            n->spikeTimes = 1000000;
            nails.push_back(n);
        }
        hammer = Instantiate(*LoadPrefab("Prefab/Tools/HammerPfb")->Root());
        auto* tool = hammer->GetComponent<hammerIn>();
        tool->SetState(hammerIn::State::moving);
        tool->StartPressed();
        for (int i = 0; i < 60; ++i) Frame(i);
    }
    ~NailedHeel() { Engine::Get().Shutdown(); }

    // The hammer circles over the nails, resting a moment over each.
    void Frame(int frame) {
        const float t = 0.01f * static_cast<float>(frame);
        hammer->transform().SetPosition({-0.115f + 0.03f * std::cos(t), 0.035f, 0.022f * std::sin(1.7f * t)});
        Engine::Get().RunFrame(1.0f / 60);
    }
};

void BM_NailsInFrameSixNailsAndTheHammer(benchmark::State& state) {
    NailedHeel heel;
    int frame = 60;
    for (auto _ : state) heel.Frame(frame++);
    int struck = 0;
    for (const nail* n : heel.nails) struck += n->spikeTimes < 1000000 ? 1 : 0;
    state.counters["nails_struck"] = struck;
}
BENCHMARK(BM_NailsInFrameSixNailsAndTheHammer)->Unit(benchmark::kMicrosecond);

}  // namespace
