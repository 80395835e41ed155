/*
 * Checks that an edited mesh is sent to the GPU only as far as needed, without changing the
 * picture. The first test needs no display: it runs a table of edits through the upload planner
 * and compares the kind of upload and the vertex ranges. The second draws one edited mesh
 * offscreen twice, with ranges marked and then with the whole mesh marked. Both rest on the caller
 * marking its edits, since the vertex arrays are written directly.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_upload.h"
#include "platform/render/renderer.h"

namespace mesh_upload_test {

using Kind = eng::MeshUpload::Kind;
using eng::VertexAttribute;

struct UploadCase {
    const char* name;
    void (*change)(eng::Mesh&);  // after a first upload of a mesh of 10 vertices
    Kind kind;
    // Half-open, counted in vertices: {2, 5} covers 2, 3 and 4. They are compared only when kind
    // is Ranges, where an empty one means the attribute has nothing to send.
    eng::VertexRange positions, normals;
};

const UploadCase kCases[] = {
    {"nothing marked", [](eng::Mesh& m) { m.vertices[2].x = 5; }, Kind::None, {}, {}},
    {"an empty range", [](eng::Mesh& m) { m.MarkVerticesChanged(VertexAttribute::Position, 4, 4); }, Kind::None, {}, {}},
    {"one range", [](eng::Mesh& m) { m.MarkVerticesChanged(VertexAttribute::Position, 2, 5); }, Kind::Ranges, {2, 5}, {}},
    {"two marks add up",
     [](eng::Mesh& m) {
         // The planned range spans both marks, 1 to 8, so the untouched vertices 2 to 5 are sent
         // as well.
         m.MarkVerticesChanged(VertexAttribute::Position, 6, 8);
         m.MarkVerticesChanged(VertexAttribute::Position, 1, 2);
     },
     Kind::Ranges, {1, 8}, {}},
    {"attributes apart",
     [](eng::Mesh& m) {
         m.MarkVerticesChanged(VertexAttribute::Position, 0, 1);
         m.MarkVerticesChanged(VertexAttribute::Normal, 7, 9);
     },
     Kind::Ranges, {0, 1}, {7, 9}},
    {"a range past the end is cut", [](eng::Mesh& m) { m.MarkVerticesChanged(VertexAttribute::Normal, 8, 40); },
     Kind::Ranges, {}, {8, 10}},
    {"the whole mesh marked",
     [](eng::Mesh& m) {
         m.MarkVerticesChanged(VertexAttribute::Position, 0, 1);
         m.MarkChanged();
     },
     Kind::Full, {}, {}},
    {"more vertices",
     [](eng::Mesh& m) {
         // The uploaded state has 10 vertices and the mesh now 11, so the upload is full although
         // the mark covers just the new vertex.
         m.vertices.push_back({});
         m.MarkVerticesChanged(VertexAttribute::Position, 10, 11);
     },
     Kind::Full, {}, {}},
    {"other triangles", [](eng::Mesh& m) { m.triangles.resize(3); m.MarkVerticesChanged(VertexAttribute::Uv, 0, 1); },
     Kind::Full, {}, {}},
};

TEST(MeshUpload, SendsOnlyTheRangesChangedSinceTheLastUpload) {
    for (const UploadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        eng::Mesh mesh;
        mesh.vertices.resize(10);
        mesh.triangles = {0, 1, 2, 3, 4, 5};
        mesh.MarkChanged();
        ASSERT_EQ(eng::PlanMeshUpload(mesh, {}).kind, Kind::Full);  // first use sends everything
        // Drops the marks left by the setup, which would otherwise add to those of the case.
        mesh.ClearPending();
        // Taken before the change, as what the GPU would hold: 10 vertices, 6 triangle indices and
        // this version.
        const eng::UploadedMesh uploaded{true, 10, 6, mesh.Version()};
        c.change(mesh);
        const eng::MeshUpload plan = eng::PlanMeshUpload(mesh, uploaded);
        EXPECT_EQ(plan.kind, c.kind);
        if (c.kind != Kind::Ranges) continue;
        EXPECT_EQ(plan.ranges[int(VertexAttribute::Position)], c.positions);
        EXPECT_EQ(plan.ranges[int(VertexAttribute::Normal)], c.normals);
    }
}

// The GPU side: a mesh changed in part and sent in part draws the same picture as the same mesh
// sent whole.
TEST(MeshUploadDrawing, APartialUploadDrawsWhatAFullOneDraws) {
    eng::DisplayOptions options;
    options.offscreen = true;
    options.width = 96;
    options.height = 96;
    std::string error;
    auto display = eng::Display::Open(options, error);
    ASSERT_TRUE(display) << error;
    auto renderer = eng::Renderer::Create({}, error);
    ASSERT_TRUE(renderer) << error;
    eng::screen::SetSize(options.width, options.height);
    eng::Engine::Get().AddSystem(eng::FramePhase::Render, renderer.get());

    eng::GameObject* camera = eng::CurrentScene().CreateObject("Camera");
    camera->AddComponent<eng::Camera>();
    camera->transform().SetPosition({0, 0, 3});
    camera->transform().SetEulerAngles({0, 180, 0});  // looking along -z at the grid's front
    eng::GameObject* sheet = eng::CurrentScene().CreateObject("Sheet");
    auto* filter = sheet->AddComponent<eng::MeshFilter>();
    filter->SetSharedMesh(eng::build::Grid({2, 2}, 8, 8));
    sheet->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::make_shared<eng::Material>("lit"));
    eng::Mesh& mesh = filter->GetMesh();
    auto frame = [&] {
        eng::Engine::Get().RunFrame(1.0f / 60);
        std::vector<eng::Rgba8> pixels;
        int w = 0, h = 0;
        renderer->ReadPixels(pixels, w, h);
        return pixels;
    };
    const auto untouched = frame();

    // Pull a band of vertices out of the plane and tilt their normals.
    for (uint32_t i = 30; i < 45; ++i) {
        mesh.vertices[i].z += 0.4f;
        mesh.normals[i] = glm::normalize(eng::Vec3(0.6f, 0, 1));
    }
    mesh.MarkVerticesChanged(VertexAttribute::Position, 30, 45);
    mesh.MarkVerticesChanged(VertexAttribute::Normal, 30, 45);
    const auto partial = frame();
    mesh.MarkChanged();
    const auto full = frame();
    // Without this, the equality below would also hold if neither upload had carried the edit.
    EXPECT_NE(partial, untouched);
    EXPECT_EQ(partial, full);

    // The engine holds a plain pointer while the unique_ptr here owns the renderer, so it is taken
    // out before the renderer is destroyed at the end of the test.
    eng::Engine::Get().RemoveSystem(renderer.get());
    eng::Engine::Get().Shutdown();
}

}  // namespace mesh_upload_test
