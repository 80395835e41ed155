// Drawing budgets on one core: submitting a scene of 300 meshes and 500 particles, and sending a
// 64 x 64 changed region of a 1024 x 1024 texture.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace {

// Builds the same scene on each call, after shutting the engine down, and runs one frame of it
// before anything is timed.
void BuildCrowd() {
    eng::Engine::Get().Shutdown();
    eng::Scene& scene = eng::CurrentScene();
    scene.CreateObject("Camera")->AddComponent<eng::Camera>()->transform().SetPosition({0, 0, -12});
    const std::shared_ptr<eng::Mesh> meshes[] = {eng::build::Box({1, 1, 1}), eng::build::Sphere(0.5f),
                                                 eng::build::Cylinder(0.5f, 1)};
    std::vector<std::shared_ptr<eng::Material>> materials;
    for (const char* shader : {"lit", "mask", "unlit", "transparent"}) materials.push_back(std::make_shared<eng::Material>(shader));
    // A wall of 15 columns and 20 rows, 0.5 apart, in seven depths: thing 100 is column 10, row 6,
    // depth 2, so it stands at (1.5, -2, 1). As 3 meshes and 4 materials have no common factor,
    // all 12 pairings occur.
    for (int i = 0; i < 300; ++i) {
        eng::GameObject* o = scene.CreateObject("Thing");
        o->transform().SetPosition({(i % 15 - 7) * 0.5f, (i / 15 - 10) * 0.5f, (i % 7) * 0.5f});
        o->transform().SetLocalScale(eng::Vec3(0.3f));
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(meshes[i % 3]);
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(materials[i % materials.size()]);
    }
    for (int i = 0; i < 5; ++i) {
        auto* p = scene.CreateObject("Sparks")->AddComponent<eng::ParticleSystem>();
        // With emission off, the 100 particles emitted by hand are the whole load, and their long
        // lifetime carries them past the one short frame below.
        p->emitting = false;
        p->lifetime = 100;
        p->maxParticles = 100;
        p->Emit(100);
    }
    eng::Engine::Get().RunFrame(1.0f / 60);
}

// The CPU side alone: culling, sorting, matrices, billboards.
void BM_BuildDrawList(benchmark::State& state) {
    BuildCrowd();
    // The builder and the list outlive the iterations, so any storage they keep is there for the
    // next build.
    eng::DrawListBuilder builder;
    eng::DrawList list;
    for (auto _ : state) {
        builder.Build(eng::CurrentScene(), eng::Camera::Main(), list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    // Read from the last build: a count near zero would show that culling had left nothing to
    // measure.
    state.counters["draws"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    eng::Engine::Get().Shutdown();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

// The display and renderer for one benchmark. If either cannot be made, the benchmark is marked as
// skipped and renderer stays null, so the caller must test it and return before using it.
struct Offscreen {
    std::unique_ptr<eng::Display> display;
    std::unique_ptr<eng::Renderer> renderer;
    explicit Offscreen(benchmark::State& state) {
        std::string error;
        display = eng::Display::Open({.width = 270, .height = 480, .offscreen = true}, error);
        if (display) renderer = eng::Renderer::Create({.samples = 1}, error);
        if (!renderer) state.SkipWithError(error.c_str());
        eng::screen::SetSize(270, 480);
    }
    // The renderer goes while its display is still there. The order of the members gives the same,
    // and must stay so if this line goes.
    ~Offscreen() { renderer.reset(); }
};

// Building and submitting the list to a real (software) context; the GPU's own work is left out
// by waiting for it outside the timed part.
void BM_SubmitFrame(benchmark::State& state) {
    Offscreen gpu(state);
    if (!gpu.renderer) return;
    BuildCrowd();
    eng::DrawList list;
    gpu.renderer->BuildList(list);
    gpu.renderer->Submit(list);  // first frame uploads the meshes
    // Waits for the uploads, so that they do not run on into the first timed frame.
    gpu.renderer->Finish();
    for (auto _ : state) {
        gpu.renderer->BuildList(list);
        gpu.renderer->Submit(list);
        state.PauseTiming();
        gpu.renderer->Finish();
        state.ResumeTiming();
    }
    eng::Engine::Get().Shutdown();
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMillisecond);

void BM_UploadRegion(benchmark::State& state) {
    Offscreen gpu(state);
    if (!gpu.renderer) return;
    eng::Texture texture(1024, 1024, eng::Color(0.9f, 0.8f, 0.7f, 1));
    // The whole texture is sent once before timing, which leaves the loop only the changed
    // regions.
    texture.Apply();
    gpu.renderer->PrepareTexture(texture);
    int step = 0;
    for (auto _ : state) {
        // Both offsets are multiples of 64 up to 896, so the region stays inside the texture. Step
        // 8 gives x0 = 512 and y0 = 1024 % 960 = 64. The places repeat after 15 steps, by which
        // time the red value has changed.
        const int x0 = (step * 64) % 960, y0 = (step * 128) % 960;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture.SetPixel8(x0 + x, y0 + y, {uint8_t(step), 40, 90, 255});
        texture.Apply();
        gpu.renderer->PrepareTexture(texture);
        ++step;
    }
    gpu.renderer->Finish();
}
BENCHMARK(BM_UploadRegion)->Unit(benchmark::kMicrosecond);

}  // namespace
