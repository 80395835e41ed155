// Animation and interface costs per frame: many animated rigs, and building the overlay of a
// busy interface page.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/overlay.h"
#include "platform/ui/text.h"

namespace {

// 200 animators, each posing itself and four descendants from a looping clip with an event.
void BM_AnimatorsAdvance(benchmark::State& state) {
    eng::SetLogQuiet(true);
    // The 200 animators share this one clip: five paths times two properties give 10 curves of
    // four keys. The first and last keys hold the same values, so the pose does not jump where the
    // loop wraps.
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->length = 1;
    const char* paths[] = {"", "A", "A/B", "A/B/C", "D"};
    for (const char* p : paths)
        for (auto property : {eng::CurveProperty::Position, eng::CurveProperty::Euler})
            clip->curves.push_back({p, property, {{0, 0, 0, 0}, {0.3f, 1, 2, 3}, {0.7f, -1, 0, 2}, {1, 0, 0, 0}}});
    auto& scene = eng::CurrentScene();
    // The child names have to spell the paths in the clip: C sits under B under A, which is
    // "A/B/C", while D hangs straight from the root. That makes 5 objects a rig and 1,000 in all.
    for (int i = 0; i < 200; ++i) {
        eng::GameObject* root = scene.CreateObject("Rig");
        eng::GameObject* a = scene.CreateObject("A", &root->transform());
        eng::GameObject* b = scene.CreateObject("B", &a->transform());
        scene.CreateObject("C", &b->transform());
        scene.CreateObject("D", &root->transform());
        auto* animator = root->AddComponent<eng::Animator>();
        animator->states = {{clip, 1}};
    }
    // One frame goes by before the clock starts, so first-frame work stays out of the measurement.
    eng::Engine::Get().RunFrame(1.0f / 60);
    for (auto _ : state) eng::Engine::Get().RunFrame(1.0f / 60);
    // The engine is one shared instance and the library may call this function several times to
    // settle its iteration count, so rigs left behind would add to the next run.
    eng::Engine::Get().Shutdown();
}
BENCHMARK(BM_AnimatorsAdvance)->Unit(benchmark::kMicrosecond);

// A page like the game's: an icon row of 8, a progress bar, 3 buttons with labels, money and hints.
void BM_OverlayBuild(benchmark::State& state) {
    auto& scene = eng::CurrentScene();
    eng::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    // Returns the new object so that the caller can hang the visible component on it in the same
    // expression.
    auto widget = [&](eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size) {
        eng::GameObject* o = scene.CreateObject("W", &parent->transform());
        auto* rect = o->AddComponent<eng::RectTransform>();
        rect->anchoredPosition = position;
        rect->size = size;
        return o;
    };
    eng::GameObject* row = widget(canvas, {0, 800}, {1000, 140});
    row->AddComponent<eng::HorizontalLayout>()->spacing = 10;
    for (int i = 0; i < 8; ++i) widget(row, {0, 0}, {120, 120})->AddComponent<eng::Image>()->cornerRadius = 24;
    auto* bar = widget(canvas, {0, 640}, {800, 60})->AddComponent<eng::Image>();
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillAmount = 0.6f;
    for (int i = 0; i < 3; ++i) {
        // y goes -300, -520, -740: steps of 220 with a height of 180 leave 40 units between
        // buttons.
        eng::GameObject* button = widget(canvas, {0, -300.0f - 220.0f * i}, {700, 180});
        button->AddComponent<eng::Image>()->cornerRadius = 40;
        button->AddComponent<eng::Button>();
        auto* label = widget(button, {0, 0}, {700, 180})->AddComponent<eng::Text>();
        label->text = "CONTINUE";
        label->fontSize = 72;
        label->bold = true;
        label->outlineWidth = 3;
    }
    widget(canvas, {300, 880}, {300, 80})->AddComponent<eng::Text>()->text = "$ 1,250";
    auto* hint = widget(canvas, {0, -800}, {900, 200})->AddComponent<eng::Text>();
    hint->text = "SWIPE DOWN TO PEEL THE OLD SOLE";
    hint->wrap = true;
    eng::OverlayList list;
    eng::BuildOverlay(list);  // glyphs rasterised once
    size_t vertices = 0;
    for (auto _ : state) {
        eng::BuildOverlay(list);
        // Starting again from zero makes the counter the size of the last build, not a sum over
        // iterations. The walk over the batches is inside the timing.
        vertices = 0;
        for (const auto& b : list.Batches()) vertices += b.vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    eng::Engine::Get().Shutdown();
}
BENCHMARK(BM_OverlayBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
