/*
 * Tests particles and draw lists without a display or a renderer. Each test fills the current
 * scene, then either steps the particles, by whole frames or by a direct call, or builds a draw
 * list for a camera and inspects its items. The engine and its scene are shared by the whole
 * process, so the fixture shuts the engine down after each test to keep objects from leaking into
 * the next.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/builders/mesh_builders.h"

namespace particles_test {

class RenderScene : public ::testing::Test {
protected:
    void TearDown() override { eng::Engine::Get().Shutdown(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) eng::Engine::Get().RunFrame(1.0f / 60);
    }
    // With frames of 1/60 second these settings give one new particle a frame, each living for 30
    // frames.
    eng::ParticleSystem* Emitter() {
        auto* p = eng::CurrentScene().CreateObject("Emitter")->AddComponent<eng::ParticleSystem>();
        p->rate = 60;
        p->lifetime = 0.5f;
        return p;
    }
};

TEST_F(RenderScene, ParticlesRepeatForASeedAndLiveTheirLifetime) {
    auto positionsAfter = [&](uint64_t seed) {
        // Clears the emitter of the previous call, so that it neither draws from the random
        // numbers nor is found later. Seeding comes after this and before any particle is born.
        eng::Engine::Get().Shutdown();
        eng::Rng().Seed(seed);
        eng::ParticleSystem* p = Emitter();
        Run(20);
        std::vector<eng::Vec3> out;
        for (const eng::Particle& q : p->Particles()) out.push_back(q.position);
        return out;
    };
    const auto first = positionsAfter(7);
    EXPECT_EQ(first.size(), 20u);  // one a frame at 60 per second
    EXPECT_EQ(positionsAfter(7), first);
    EXPECT_NE(positionsAfter(8), first);

    // This is the emitter of the last call, with seed 8, since each call shuts the engine down
    // before it makes its own.
    eng::ParticleSystem* p = eng::CurrentScene().FindComponent<eng::ParticleSystem>();
    p->Stop();
    // The youngest particle was born in the last frame before the stop, so it is about 29/60 =
    // 0.483 seconds old after this, just short of its 0.5. Two more frames bring it to about
    // 0.517.
    Run(29);
    EXPECT_FALSE(p->Particles().empty());
    Run(2);  // every particle is older than its half second now
    EXPECT_TRUE(p->Particles().empty());
}

TEST_F(RenderScene, ParticlesFallWithGravityAndStopAtTheirCap) {
    eng::ParticleSystem* p = Emitter();
    // Only the Emit call below makes particles, and with no speed of their own gravity alone moves
    // them.
    p->emitting = false;
    p->speed = 0;
    p->gravity = 1;
    p->maxParticles = 3;
    p->Emit(10);
    ASSERT_EQ(p->Particles().size(), 3u);
    p->Simulate(0.25f);
    // One step changes the velocity first and then moves by the new velocity: -9.81 * 0.25 =
    // -2.4525, times 0.25 is -0.613. The exact fall, half of that, would fail here. The same 0.25
    // seconds are half the lifetime, hence the 0.5 in the checks below.
    EXPECT_NEAR(p->Particles()[0].position.y, -9.81f * 0.25f * 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(p->SizeAt(p->Particles()[0]), eng::Lerp(p->startSize, p->endSize, 0.5f));
    EXPECT_FLOAT_EQ(p->ColorAt(p->Particles()[0]).a, 0.5f);
}

TEST_F(RenderScene, DrawListCullsSortsAndSkipsInactive) {
    auto* cam = eng::CurrentScene().CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 0, -5});
    const auto box = eng::build::Box({1, 1, 1});
    auto solid = std::make_shared<eng::Material>("lit");
    auto glass = std::make_shared<eng::Material>("transparent");
    auto place = [&](const char* name, eng::Vec3 at, std::shared_ptr<eng::Material> m) {
        eng::GameObject* o = eng::CurrentScene().CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(box);
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::move(m));
        return o;
    };
    // The camera stands at z = -5 and looks along +z, so an object's depth is its z plus 5. Behind
    // gets a depth of -5, FarRight lies far outside the view to the side, and Off is inactive;
    // Seen is the one opaque draw left.
    place("Seen", {0, 0, 0}, solid);
    place("Behind", {0, 0, -10}, solid);
    place("FarRight", {40, 0, 0}, solid);
    place("Off", {0, 0, 1}, solid)->SetActive(false);
    place("NearGlass", {0.5f, 0, -2}, glass);
    place("FarGlass", {-0.5f, 0, 3}, glass);
    auto* sprite = eng::CurrentScene().CreateObject("Sprite")->AddComponent<eng::SpriteRenderer>();
    sprite->transform().SetPosition({0, 0, 1});
    Run(1);

    eng::DrawList list;
    eng::DrawListBuilder builder;
    builder.Build(eng::CurrentScene(), cam, list);
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_FLOAT_EQ(list.transparent[0].depth, 8);  // far glass first
    EXPECT_FLOAT_EQ(list.transparent[1].depth, 6);  // the sprite
    EXPECT_EQ(list.transparent[1].count, 6u);
    EXPECT_FLOAT_EQ(list.transparent[2].depth, 3);
}

// Opaque draws keep to their shader and material (fewer state changes) and go front to back
// within them, so that hidden pixels fail the depth test before they are shaded.
TEST_F(RenderScene, OpaqueDrawsGoFrontToBackWithinTheirMaterial) {
    auto* cam = eng::CurrentScene().CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 0, -5});
    const auto box = eng::build::Box({0.2f, 0.2f, 0.2f});
    const auto ball = eng::build::Sphere(0.1f);
    // Two separate materials share the lit shader, so grouping by shader alone would not pass.
    const std::shared_ptr<eng::Material> materials[] = {std::make_shared<eng::Material>("lit"),
                                                        std::make_shared<eng::Material>("lit"),
                                                        std::make_shared<eng::Material>("unlit")};
    // (material, depth from the camera), in an order that sorts nothing by itself.
    const std::pair<int, float> placed[] = {{0, 9}, {2, 4}, {1, 3}, {0, 2}, {2, 8}, {1, 7}, {0, 5}, {1, 1}, {0, 6}};
    int n = 0;
    for (auto [material, depth] : placed) {
        eng::GameObject* o = eng::CurrentScene().CreateObject("Thing");
        o->transform().SetPosition({0.3f * static_cast<float>(n % 3 - 1), 0, depth - 5});
        // Boxes and balls alternate in placing order, so each of the first two materials uses both
        // meshes. The second must come out as box, ball, box at depths 1, 3 and 7, which a sort by
        // mesh before depth would break.
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(n++ % 2 ? box : ball);
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(materials[material]);
    }
    Run(1);
    eng::DrawList list;
    eng::DrawListBuilder builder;
    builder.Build(eng::CurrentScene(), cam, list);
    ASSERT_EQ(list.opaque.size(), std::size(placed));
    std::vector<const eng::Material*> runs;  // each material once, each shader in one stretch
    for (size_t i = 0; i < list.opaque.size(); ++i) {
        const eng::DrawItem& item = list.opaque[i];
        if (i == 0 || item.material != list.opaque[i - 1].material) {
            // A material that already had a run must not start another one.
            EXPECT_EQ(std::find(runs.begin(), runs.end(), item.material), runs.end()) << "material split at " << i;
            if (!runs.empty() && runs.back()->shader != item.material->shader) {
                for (const eng::Material* m : runs) EXPECT_NE(m->shader, item.material->shader) << "shader split at " << i;
            }
            runs.push_back(item.material);
            // Depth may drop where a new material starts, so the first item of a run is not
            // compared with the one before it.
            continue;
        }
        // Strictly less is right because no two objects of one material were placed at the same
        // depth.
        EXPECT_LT(list.opaque[i - 1].depth, item.depth) << "not front to back at " << i;
    }
    EXPECT_EQ(runs.size(), 3u);
}

// Each material slot draws its own sub-mesh; slots past the last draw the last one again.
TEST_F(RenderScene, DrawListGivesEachMaterialItsSubMesh) {
    auto* cam = eng::CurrentScene().CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 0, -5});
    auto mesh = eng::build::Box({1, 1, 1});
    const uint32_t all = static_cast<uint32_t>(mesh->triangles.size());
    // Each pair is a first index and a count: the first 12 indices make four triangles, and the
    // second sub-mesh takes the rest.
    mesh->subMeshes = {{0, 12}, {12, all - 12}};
    eng::GameObject* o = eng::CurrentScene().CreateObject("Model");
    o->AddComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
    std::vector<std::shared_ptr<eng::Material>> slots;
    for (int i = 0; i < 3; ++i) slots.push_back(std::make_shared<eng::Material>("lit"));
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterials(slots);
    Run(1);

    eng::DrawList list;
    eng::DrawListBuilder().Build(eng::CurrentScene(), cam, list);
    ASSERT_EQ(list.opaque.size(), 3u);
    // The order of the three draws is not assumed; each item's slot is found by its material
    // pointer, which works because every slot has a material of its own. Slots 1 and 2 must both
    // show the second sub-mesh.
    for (const eng::DrawItem& item : list.opaque) {
        size_t slot = 0;
        while (slots[slot].get() != item.material) ++slot;
        SCOPED_TRACE(slot);
        EXPECT_EQ(item.first, slot == 0 ? 0u : 12u);
        EXPECT_EQ(item.count, slot == 0 ? 12u : all - 12);
    }
}

}  // namespace particles_test
