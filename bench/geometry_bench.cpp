// Budgets of the meshes that change shape: one glue lift on a 5,000-vertex layer and one morph
// frame of a 5,000-vertex heel, each at most 0.05 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/glue_mesh.h"
#include "geometry/mesh_lerping.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace {

using namespace eng;

// A layer 140 x 140 local units with a vertex every 2 (71 x 71 = 5,041), swept row by row with a
// contact every 2 units; once swept whole it is sunk again (outside the timing).
void BM_GlueLift5000Vertices(benchmark::State& state) {
    GameObject* o = CurrentScene().CreateObject("Glue");
    o->SetLayer(24);
    o->transform().SetEulerAngles({-90, 0, 0});
    o->transform().SetLocalScale(Vec3(0.01f));
    o->AddComponent<MeshFilter>()->SetSharedMesh(build::Grid({140, 140}, 70, 70));
    o->AddComponent<MeshCollider>();
    auto* glue = o->AddComponent<glueMesh>();
    glue->radius = 9;
    glue->winCoef = 2;  // never finishes
    glue->SetValues();
    const std::vector<Vec3> sunk = glue->allVerticles;
    std::vector<Vec3> contacts;
    for (float y = -69; y <= 69; y += 6)
        for (float x = -70; x <= 70; x += 2) contacts.push_back(o->transform().TransformPoint({x, y, -1}));
    size_t next = 0;
    for (auto _ : state) {
        glue->MoveTrisDist(contacts[next]);
        if (++next == contacts.size()) {
            state.PauseTiming();
            next = 0;
            glue->allVerticles = sunk;
            glue->myMesh->vertices = sunk;
            state.ResumeTiming();
        }
    }
    state.counters["vertices"] = static_cast<double>(glue->allVert);
    Engine::Get().Shutdown();
}
BENCHMARK(BM_GlueLift5000Vertices)->Unit(benchmark::kMicrosecond);

// A full heel blank and its thinnest shape from one lathe profile (50 points x 100 columns). No
// corner creases, so both split the same rows and list their vertices in one order.
std::vector<Vec2> HeelProfile(float waist) {
    std::vector<Vec2> profile{{0, 0}};
    for (int i = 0; i < 48; ++i) {
        const float t = static_cast<float>(i) / 47;
        profile.push_back({0.035f - waist * 4 * t * (1 - t), 0.06f * t});
    }
    profile.push_back({0, 0.06f});
    return profile;
}

void BM_HeelMorphFrame5000Vertices(benchmark::State& state) {
    GameObject* thin = CurrentScene().CreateObject("Thin");
    thin->AddComponent<MeshFilter>()->SetSharedMesh(build::Lathe(HeelProfile(0.012f), 99, 180));
    GameObject* heel = CurrentScene().CreateObject("Heel");
    heel->SetActive(false);
    heel->AddComponent<MeshFilter>()->SetSharedMesh(build::Lathe(HeelProfile(0.0f), 99, 180));
    heel->AddComponent<MeshRenderer>();
    auto* morph = heel->AddComponent<meshLerping>();
    morph->targetObject = thin;
    heel->SetActive(true);
    float coef = 0;
    for (auto _ : state) {
        coef = coef >= 1 ? 0 : coef + 0.01f;
        morph->lerpCoef = coef;
        morph->MeshUpdating();
        benchmark::DoNotOptimize(morph->allVerticles.data());
    }
    state.counters["vertices"] = static_cast<double>(morph->allVerticles.size());
    Engine::Get().Shutdown();
}
BENCHMARK(BM_HeelMorphFrame5000Vertices)->Unit(benchmark::kMicrosecond);

}  // namespace
