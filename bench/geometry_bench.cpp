// Budgets of the meshes that change shape: one glue lift on a 5,000-vertex layer, one morph frame
// of a 5,000-vertex heel and one turning frame of the heel lathe on such a heel, each at most 0.05 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/glue_mesh.h"
#include "geometry/mesh_lerping.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/mesh.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "steps/oldshoe/heel_turning/heel_manufacture.h"
#include "steps/oldshoe/heel_turning/heel_parent_m.h"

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

// What the lathe does in a frame while the finger holds the carriage on the heel: the carriage
// follows the surface, the size goes down, the heel is morphed and the marker recoloured. Around
// again at the thinnest shape, so that every frame writes a new shape.
void BM_HeelLatheTurningFrame5000Vertices(benchmark::State& state) {
    SetLogQuiet(true);  // the carriage logs its state changes
    Scene& scene = CurrentScene();
    const auto withMesh = [&](const char* name, std::shared_ptr<Mesh> mesh) {
        GameObject* o = scene.CreateObject(name);
        o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        return o;
    };
    GameObject* blank = withMesh("Blank", build::Lathe(HeelProfile(0.0f), 99, 180));
    GameObject* thin = withMesh("Thin", build::Lathe(HeelProfile(0.012f), 99, 180));
    GameObject* heel = withMesh("Heel", blank->GetComponent<MeshFilter>()->SharedMesh());
    heel->AddComponent<MeshRenderer>();
    GameObject* marker = withMesh("Marker", build::Cylinder(0.03f, 0.001f));
    marker->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("transparent"));
    GameObject* carriageObject = scene.CreateObject("Carriage");
    auto* carriage = carriageObject->AddComponent<heelParentM>();
    carriage->turningSpeed = 0.3f;
    carriage->minXOffset = -0.03f;
    carriage->maxXOffset = -0.035f;
    GameObject* shavings = scene.CreateObject("Shavings");
    shavings->AddComponent<ParticleSystem>();
    auto* lathe = scene.CreateObject("Lathe")->AddComponent<heelManufacture>();
    lathe->heelParentObj = carriageObject;
    lathe->_heelParentM = carriage;
    lathe->myWorkHeel = heel;
    lathe->maxHeelObj = blank;
    lathe->minHeelObj = thin;
    lathe->heelInsideObj = marker;
    lathe->particleEffect = shavings;
    lathe->turningPlane = scene.CreateObject("Work");
    lathe->SetValues();
    Engine::Get().RunFrame(1.0f / 60.0f);  // the carriage's first frame, and the frame time
    carriage->SetValues(carriageObject->transform().Position(), Vec3(0));
    carriage->SetState(heelParentM::State::turning);
    for (auto _ : state) {
        carriage->Update();
        if (carriage->myWidthCoef <= 0) carriage->myWidthCoef = 1;
        benchmark::DoNotOptimize(lathe->myVerticles.data());
    }
    state.counters["vertices"] = static_cast<double>(lathe->myVerticles.size());
    Engine::Get().Shutdown();
}
BENCHMARK(BM_HeelLatheTurningFrame5000Vertices)->Unit(benchmark::kMicrosecond);

}  // namespace
