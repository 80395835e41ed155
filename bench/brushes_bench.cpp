// Brush budgets on one core: a paint-gun pass of radius 25 on a 1024 x 1024 mask with the upload
// of what it changed (on our side: planning the region and bringing the mip chain under it up to
// date), and a polisher pass of radius 25. Both passes land on fresh pixels every time, with a
// progress listener subscribed as the steps do, which is the dearest case. The long-stroke passes
// join each pass to the last across 120 pixels, a fast finger at 15 frames a second.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/texture_upload.h"
#include "tools/brushes/paint_tool.h"
#include "tools/brushes/polish_tool.h"

namespace {

constexpr int kMaskSide = 1024;

// Stands in for a step's progress handler.
class ProgressSink : public eng::Component {
public:
    float last = 0;
    void Progress(float value) { last = value; }
};

// A 1 x 1 quad facing -z at z = 0 whose uv runs over the whole mask, and a tool 1 m in front of it.
struct BrushBench {
    eng::GameObject* target = nullptr;
    ProgressSink* sink = nullptr;

    BrushBench() {
        eng::Engine::Get().Shutdown();
        eng::SetLogQuiet(true);
        eng::Scene& scene = eng::CurrentScene();
        auto quad = std::make_shared<eng::Mesh>();
        quad->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        quad->triangles = {0, 1, 2, 0, 2, 3};
        quad->RecalculateNormals();
        target = scene.CreateObject("Leather");
        target->AddComponent<eng::MeshFilter>()->SetSharedMesh(quad);
        auto material = std::make_shared<eng::Material>("maskColor");
        material->SetTexture("_MaskTex", std::make_shared<eng::Texture>(kMaskSide, kMaskSide, eng::Color(0, 0, 0, 1)));
        target->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
        target->AddComponent<eng::MeshCollider>()->SetMesh(quad);
        sink = scene.CreateObject("Step")->AddComponent<ProgressSink>();
        eng::Engine::Get().RunFrame(1.0f / 60);
    }
    ~BrushBench() { eng::Engine::Get().Shutdown(); }

    template <class Tool>
    Tool& MakeTool() {
        auto* tool = eng::CurrentScene().CreateObject("Tool")->AddComponent<Tool>();
        tool->radiusCast = 25;
        tool->OnProgressChange.Subscribe(sink, &ProgressSink::Progress);
        tool->SetTextureObject(target, 1);
        tool->StartPressed();
        return *tool;
    }
    // Along rows 60 pixels apart, `step` pixels a pass; a new row is a new touch.
    template <class Tool>
    static void StrokeOn(Tool& tool, int& index, int step) {
        const int perRow = (kMaskSide - 60) / step;
        const int row = (index / perRow) % (kMaskSide / 60), along = index % perRow;
        ++index;
        if (along == 0) {
            tool.EndPressed();
            tool.StartPressed();
        }
        const float u = (30.5f + static_cast<float>(step * along)) / kMaskSide;
        const float v = (30.5f + 60 * static_cast<float>(row)) / kMaskSide;
        tool.transform().SetPosition({u - 0.5f, v - 0.5f, -1});
    }
    // The next of a grid of points 60 pixels apart, so no two passes share a pixel; each is a
    // touch of its own, so a pass stamps one disc rather than a line from the last point.
    template <class Tool>
    static void MoveToNext(Tool& tool, int& index) {
        tool.EndPressed();
        tool.StartPressed();
        TouchAt(tool.transform(), index);
    }
    static void TouchAt(eng::Transform& tool, int& index) {
        constexpr int kPerRow = kMaskSide / 60;
        const int cell = index++ % (kPerRow * kPerRow);
        const float u = (30.5f + 60 * static_cast<float>(cell % kPerRow)) / kMaskSide;
        const float v = (30.5f + 60 * static_cast<float>(cell / kPerRow)) / kMaskSide;
        tool.SetPosition({u - 0.5f, v - 0.5f, -1});
    }
};

void BM_PaintPassWithRegionUpload(benchmark::State& state) {
    BrushBench bench;
    paintTool& gun = bench.MakeTool<paintTool>();
    eng::Texture& copy = *gun.copyTex;
    eng::MipChain mips;
    mips.Rebuild(copy);
    eng::UploadedTexture uploaded{true, kMaskSide, kMaskSide, copy.Version()};
    std::vector<eng::PixelRect> changedLevels;
    int index = 0, written = 0;
    for (auto _ : state) {
        BrushBench::MoveToNext(gun, index);
        const int before = gun.workPixels;
        gun.Update();  // one pass: ray, stamp, counting, progress raises, the region applied
        const eng::TextureUpload plan = eng::PlanTextureUpload(copy, uploaded);
        for (const eng::PixelRect& region : plan.regions) mips.Update(copy, region, changedLevels);
        copy.ClearPendingRegion();
        uploaded.version = copy.Version();
        written += gun.workPixels - before;
        if (index % 256 == 0) {  // the grid is used up: a black mask again, off the clock
            state.PauseTiming();
            copy.SetPixels8(std::vector<eng::Rgba8>(static_cast<size_t>(kMaskSide) * kMaskSide, {0, 0, 0, 255}));
            mips.Rebuild(copy);
            state.ResumeTiming();
        }
    }
    state.counters["done pixels/pass"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintPassWithRegionUpload)->Unit(benchmark::kMillisecond);

// Polisher passes, the tool moved by `move` before each, on a black mask again once `passesPerMask`
// have used it up.
template <class Move>
void PolishPasses(benchmark::State& state, float polishSpeed, int passesPerMask, Move move) {
    BrushBench bench;
    polishTool& polisher = bench.MakeTool<polishTool>();
    polisher.polishSpeed = polishSpeed;
    const std::vector<eng::Rgba8> black(static_cast<size_t>(kMaskSide) * kMaskSide, {0, 0, 0, 255});
    int index = 0;
    for (auto _ : state) {
        move(polisher, index);
        polisher.Update();
        if (index % passesPerMask == 0) {
            state.PauseTiming();
            polisher.copyTex->SetPixels8(black);
            state.ResumeTiming();
        }
    }
}

void BM_PolishPass(benchmark::State& state) {
    // Every sample fills its pixel, so each one counts and reports.
    PolishPasses(state, 30, 256, [](polishTool& polisher, int& index) { BrushBench::MoveToNext(polisher, index); });
}
BENCHMARK(BM_PolishPass)->Unit(benchmark::kMillisecond);

constexpr int kLongStroke = 120;

void BM_PaintPassLongStroke(benchmark::State& state) {
    BrushBench bench;
    paintTool& gun = bench.MakeTool<paintTool>();
    const std::vector<eng::Rgba8> black(static_cast<size_t>(kMaskSide) * kMaskSide, {0, 0, 0, 255});
    int index = 0, written = 0;
    for (auto _ : state) {
        BrushBench::StrokeOn(gun, index, kLongStroke);
        const int before = gun.workPixels;
        gun.Update();
        gun.copyTex->ClearPendingRegion();
        written += gun.workPixels - before;
        if (index % 128 == 0) {
            state.PauseTiming();
            gun.copyTex->SetPixels8(black);
            state.ResumeTiming();
        }
    }
    state.counters["done pixels/pass"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintPassLongStroke)->Unit(benchmark::kMillisecond);

void BM_PolishPassLongStroke(benchmark::State& state) {
    // Shared out along the stroke, still enough to fill every sample.
    PolishPasses(state, 30 * 8, 128, [](polishTool& polisher, int& index) { BrushBench::StrokeOn(polisher, index, kLongStroke); });
}
BENCHMARK(BM_PolishPassLongStroke)->Unit(benchmark::kMillisecond);

}  // namespace
