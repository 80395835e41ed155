// Physics budgets: one ray against a 20,000-triangle mesh collider, and one frame of a world with
// 50 dynamic bodies and 20 moving triggers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"

namespace {

using namespace eng;

// A wavy sheet of cells x cells quads facing -z: 2 * cells^2 triangles.
std::shared_ptr<Mesh> WavySheet(int cells) {
    // The sheet spans -1 to 1 in x and y and ripples at most 0.1 in z. Neighbouring quads share
    // their corners, so 100 cells give 101 * 101 = 10,201 vertices for 20,000 triangles.
    auto mesh = std::make_shared<Mesh>();
    const float step = 2.0f / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = -1 + step * static_cast<float>(i), y = -1 + step * static_cast<float>(j);
            mesh->vertices.push_back({x, y, 0.1f * std::sin(6 * x) * std::cos(5 * y)});
            mesh->uv.push_back({(x + 1) / 2, (y + 1) / 2});
        }
    // Gives a grid corner's vertex index, which holds only while the vertices are pushed row by
    // row as above: with 100 cells, corner (2, 1) is 1 * 101 + 2 = 103.
    const auto at = [cells](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            for (uint32_t v : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
                mesh->triangles.push_back(v);
    return mesh;
}

void BM_RaycastMesh20kTriangles(benchmark::State& state) {
    auto sheet = WavySheet(100);
    CurrentScene().CreateObject("Sheet")->AddComponent<MeshCollider>()->SetMesh(sheet);
    std::vector<Vec3> targets;
    Random random(7);
    // Chosen before the timed loop, so that picking them costs the rays nothing. The targets lie
    // inside the sheet's square at z = 0, but the ripple can still let a ray near the rim slip
    // past.
    for (int i = 0; i < 512; ++i) targets.push_back({random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0});
    const Vec3 origin{0.1f, -0.2f, -3};
    size_t next = 0, hits = 0;
    physics::RaycastHit hit;
    for (auto _ : state) {
        hits += physics::Raycast(origin, targets[next] - origin, hit);
        next = (next + 1) % targets.size();
        benchmark::DoNotOptimize(hit);
    }
    // Tells what was timed: a ratio far below 1 would mean mostly misses.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    Engine::Get().Shutdown();
}
BENCHMARK(BM_RaycastMesh20kTriangles)->Unit(benchmark::kMicrosecond);

// 50 boxes in a heap on a floor, 20 kinematic triggers sweeping through them.
struct BusyWorld {
    std::vector<GameObject*> sweepers;
    BusyWorld() {
        Scene& scene = CurrentScene();
        scene.CreateObject("Floor")->AddComponent<BoxCollider>()->size = {20, 1, 20};
        scene.Find("Floor")->transform().SetPosition({0, -0.5f, 0});
        // Two layers of 5 x 5 crates, 1.1 apart, which start just clear of the floor's top at y =
        // 0 and fall. Crate 37 is column 2, row 2, layer 1, so it starts at (0, 1.55, 0).
        for (int i = 0; i < 50; ++i) {
            GameObject* o = scene.CreateObject("Crate");
            o->transform().SetPosition({static_cast<float>(i % 5) * 1.1f - 2.2f, 0.5f + static_cast<float>(i / 25) * 1.05f,
                                        static_cast<float>((i / 5) % 5) * 1.1f - 2.2f});
            o->transform().SetEulerAngles({0, static_cast<float>(i) * 7.0f, 0});
            o->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
            o->AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* o = scene.CreateObject("Sweeper");
            auto* box = o->AddComponent<BoxCollider>();
            box->size = {0.6f, 0.6f, 0.6f};
            box->isTrigger = true;
            o->AddComponent<Rigidbody>()->isKinematic = true;
            sweepers.push_back(o);
        }
        for (int i = 0; i < 120; ++i) Frame(i);  // let the heap settle
    }
    ~BusyWorld() { Engine::Get().Shutdown(); }
    void Frame(int frame) {
        for (size_t i = 0; i < sweepers.size(); ++i) {
            // The sweepers follow one path, each a radian ahead of the one before: in frame 120,
            // sweeper 3 has phase 6 + 3 = 9. Their heights of 0.4 to 0.6 keep them among the lower
            // crates.
            const float phase = 0.05f * static_cast<float>(frame) + static_cast<float>(i);
            sweepers[i]->transform().SetPosition({3 * std::sin(phase), 0.4f + 0.1f * static_cast<float>(i % 3),
                                                  3 * std::cos(1.3f * phase)});
        }
        Engine::Get().RunFrame(1.0f / 60);
    }
};

void BM_PhysicsFrame50Bodies20Triggers(benchmark::State& state) {
    BusyWorld world;
    // Goes on from the 120 settling frames (0 to 119), so that the sweepers do not jump when
    // timing starts.
    int frame = 120;
    for (auto _ : state) world.Frame(frame++);
}
BENCHMARK(BM_PhysicsFrame50Bodies20Triggers)->Unit(benchmark::kMillisecond);

// A ray in that same world: the cost of bringing the world up to date before each ray.
void BM_RaycastInBusyWorld(benchmark::State& state) {
    // The settling frames run here, before the timed loop. No frame runs between the rays, so
    // nothing moves while they are timed.
    BusyWorld world;
    physics::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics::Raycast({0, 5, 0}, {0.1f, -1, 0.05f}, hit));
    }
}
BENCHMARK(BM_RaycastInBusyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
