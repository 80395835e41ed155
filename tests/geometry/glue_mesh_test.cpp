// The glue layer: sinking, lifting around a contact, counting each vertex once, progress, finish,
// and the mesh it leaves for drawing (normals, bounds, the ranges sent again).
#include <gtest/gtest.h>

#include "glue_layer.h"
#include "platform/render/mesh_upload.h"
#include "support/engine_fixture.h"
#include "ui/pages.h"
#include "ui/ui_manager.h"

namespace glue_test {
namespace glue_mesh_test {

// Counts finish calls; with `once` it leaves the list in its first call, as the applicator does.
class FinishListener : public eng::Component {
public:
    glueMesh* layer = nullptr;
    bool once = false;
    int calls = 0;
    int countAtFirstCall = -1;
    void Listen(glueMesh* l, bool leaveAfterFirst) {
        layer = l;
        once = leaveAfterFirst;
        layer->OnGlueMeshFinish.Subscribe(this, &FinishListener::Heard);
    }
    void Heard() {
        if (calls++ == 0) countAtFirstCall = layer->curVert;
        if (once) layer->OnGlueMeshFinish.Unsubscribe(this, &FinishListener::Heard);
    }
};

class GlueMeshTest : public testing_support::EngineTest {};

TEST_F(GlueMeshTest, PreparationSinksTheLayerByCoefAlongLocalZ) {
    GlueLayer layer(9, 0.25f);
    layer.glue->SetValues();
    ASSERT_EQ(layer.glue->allVert, kVertices);
    for (size_t i = 0; i < layer.Mesh().vertices.size(); ++i) {
        EXPECT_EQ(layer.glue->startVerticles[i].z, 0);
        EXPECT_EQ(layer.glue->endVerticles[i].z, -1);
        EXPECT_FLOAT_EQ(layer.Mesh().vertices[i].z, -0.25f);
    }
    // The collider took the sunk shape: a ray meets it a quarter unit (0.0025 m) below the surface.
    eng::physics::RaycastHit hit;
    ASSERT_TRUE(eng::physics::Raycast({1, 3, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2 - 0.0025f, 1e-5f);
    // The layer's own shared mesh asset is left as authored.
    EXPECT_EQ(layer.object->GetComponent<eng::MeshFilter>()->SharedMesh()->vertices[0].z, 0);
}

// Near vertices rise all the way and count; those between 5 and the radius rise part-way and
// count only when a later, closer contact finishes them; nothing counts twice however often it is
// passed.
TEST_F(GlueMeshTest, EachVertexCountsOnceWhenItArrives) {
    GlueLayer layer;
    layer.glue->SetValues();
    layer.Touch({0, 0, -1});
    int full = 0, partial = 0;
    for (const eng::Vec3& v : layer.glue->startVerticles) {
        const float r = glm::length(eng::Vec2(v));
        full += r < 5;
        partial += r >= 5 && r < 9;
    }
    EXPECT_EQ(layer.glue->curVert, full);
    EXPECT_EQ(layer.FullyLifted(), full);
    EXPECT_EQ(layer.Moved(), full + partial);
    for (size_t i = 0; i < layer.glue->allVerticles.size(); ++i) {
        const float r = glm::length(eng::Vec2(layer.glue->startVerticles[i]));
        if (r >= 5 && r < 9) {
            EXPECT_NEAR(layer.glue->allVerticles[i].z, -(r - 5) / 4, 1e-5f) << i;
        }
    }

    // The same contact again changes nothing: lifted vertices are never lowered.
    const std::vector<eng::Vec3> before = layer.glue->allVerticles;
    for (int i = 0; i < 5; ++i) layer.Touch({0, 0, -1});
    EXPECT_EQ(layer.glue->allVerticles, before);
    EXPECT_EQ(layer.glue->curVert, full);

    // Strokes back and forth: the count is always the number of vertices at full height.
    int afterSecondStroke = 0;
    for (int stroke = 0; stroke < 3; ++stroke) {
        for (int step = 0; step <= 20; ++step) {
            const float x = stroke % 2 == 0 ? -20.0f + 2 * step : 20.0f - 2 * step;
            layer.Touch({x, 6, -1});
            ASSERT_EQ(layer.glue->curVert, layer.FullyLifted());
        }
        if (stroke == 1) afterSecondStroke = layer.glue->curVert;
    }
    EXPECT_GT(afterSecondStroke, full);
    EXPECT_EQ(layer.glue->curVert, afterSecondStroke);
}

TEST_F(GlueMeshTest, EdgeCasesOfAContact) {
    struct Case {
        const char* name;
        float radius, coef, winCoef;
        eng::Vec3 contact;
        int moved, counted, finishCalls;
    };
    // 21 vertices lie within 5 units of the centre, 37 within 7, 69 within 9 (a vertex every 2).
    const Case cases[] = {
        {"farther than the radius from every vertex", 9, 1, 0.5f, {60, 0, -1}, 0, 0, 0},
        {"radius 5 lifts only fully", 5, 1, 0.5f, {0, 0, -1}, 21, 21, 0},
        {"radius below 5 lifts nothing", 4, 1, 0.5f, {0, 0, -1}, 0, 0, 0},
        {"coef 0: at full height already, nothing to lift or count", 9, 0, 0, {0, 0, -1}, 0, 0, 0},
        {"win fraction 0 finishes at each full lift while subscribed", 9, 1, 0, {0, 0, -1}, 69, 21, 21},
        {"win fraction reached inside the pass", 7, 1, 10.5f / kVertices, {0, 0, -1}, 37, 21, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlueLayer layer(c.radius, c.coef, c.winCoef);
        auto* listener = layer.object->AddComponent<FinishListener>();
        layer.glue->SetValues();
        listener->Listen(layer.glue, false);
        layer.Touch(c.contact);
        EXPECT_EQ(layer.Moved(), c.moved);
        EXPECT_EQ(layer.glue->curVert, c.counted);
        EXPECT_EQ(listener->calls, c.finishCalls);
        eng::Engine::Get().Shutdown();
    }
}

TEST_F(GlueMeshTest, FinishAtTheWinFractionHeardOnceByASubscriberThatLeaves) {
    GlueLayer layer(9, 1, 0.1f);  // 44.1 of 441: the 45th full lift finishes
    auto* leaves = layer.object->AddComponent<FinishListener>();
    auto* stays = layer.object->AddComponent<FinishListener>();
    layer.glue->SetValues();
    leaves->Listen(layer.glue, true);
    stays->Listen(layer.glue, false);
    for (int step = 0; step <= 20; ++step) layer.Touch({-20.0f + 2 * step, 0, -1});
    ASSERT_GT(layer.glue->curVert, 45);
    EXPECT_EQ(leaves->calls, 1);
    EXPECT_EQ(leaves->countAtFirstCall, 45);
    EXPECT_EQ(stays->countAtFirstCall, 45);
    EXPECT_EQ(stays->calls, layer.glue->curVert - 44);  // every later full lift too
}

// A finish handler that prepares the layer again (starting it over) ends the pass there.
TEST_F(GlueMeshTest, AHandlerThatPreparesAgainEndsThePass) {
    GlueLayer layer(9, 1, 0);
    struct Again : eng::Component {
        glueMesh* layer = nullptr;
        void Heard() {
            layer->OnGlueMeshFinish.Unsubscribe(this, &Again::Heard);
            layer->SetValues();
        }
    };
    auto* again = layer.object->AddComponent<Again>();
    again->layer = layer.glue;
    layer.glue->SetValues();
    layer.glue->OnGlueMeshFinish.Subscribe(again, &Again::Heard);
    layer.Touch({0, 0, -1});
    EXPECT_EQ(layer.glue->curVert, 0);  // counted anew
    EXPECT_EQ(layer.Mesh().vertices, layer.glue->allVerticles);
    for (const eng::Vec3& v : layer.Mesh().vertices) ASSERT_EQ(v.z, -1);  // all sunk again
}

// A step listed twice prepares its layer twice (the gluing at the level's load, the sole drop at
// each run): each preparation starts from the raised shape and counts from nothing.
TEST_F(GlueMeshTest, APreparationAgainStartsOverFromTheRaisedShape) {
    GlueLayer layer(9, 1, 0.5f);
    auto* finish = layer.object->AddComponent<FinishListener>();
    layer.glue->SetValues();
    layer.glue->SetValues();
    for (const eng::Vec3& v : layer.Mesh().vertices) ASSERT_EQ(v.z, -1) << "sunk once, not twice";
    layer.Touch({0, 0, -1});
    EXPECT_EQ(layer.Mesh().vertices[kVertices / 2].z, 0) << "the contact lifts the glue into view";

    for (int step = 0; step <= 20; ++step) layer.Touch({-20.0f + 2 * step, 0, -1});
    ASSERT_GT(layer.glue->curVert, 0);
    layer.glue->SetValues();
    EXPECT_EQ(layer.glue->curVert, 0);
    EXPECT_EQ(layer.glue->Progress(), 0);
    for (const eng::Vec3& v : layer.Mesh().vertices) ASSERT_EQ(v.z, -1);
    finish->Listen(layer.glue, false);
    layer.Touch({0, 0, -1});
    EXPECT_EQ(finish->calls, 0) << "the last run's count does not finish this one";
}

TEST_F(GlueMeshTest, ProgressDrivesTheBarEveryFrame) {
    WriteAsset("Scenes/Bar.json", R"({"type": "Scene", "objects": [
      {"name": "UI", "components": [{"type": "uiManager", "progressBarObj": "#bar"}],
       "children": [{"name": "Bar", "id": "bar", "active": false, "components": [{"type": "progressBarUI"}]}]}]})");
    eng::Engine::Get().LoadSceneNow("Bar");
    const progressBarUI& bar = *eng::CurrentScene().FindComponent<progressBarUI>();
    GlueLayer layer(9, 1, 0.1f);
    Frames(1);
    EXPECT_EQ(bar.FillAmount(), 0);  // before preparation
    layer.glue->SetValues();
    layer.Touch({0, 0, -1});
    Frames(1);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 21 / (0.1f * kVertices));
    EXPECT_EQ(bar.ProgressLabel(), "48%");
    for (int step = 0; step <= 20; ++step) layer.Touch({-20.0f + 2 * step, 0, -1});
    Frames(1);
    EXPECT_EQ(bar.FillAmount(), 1);
    // The bar follows while hidden, too; a deactivated layer stops writing.
    bar.gameObject().GetComponent<progressBarUI>()->ResetValues();
    layer.object->SetActive(false);
    Frames(1);
    EXPECT_EQ(bar.FillAmount(), 0);
}

// After a lift the mesh's normals are what a full recompute gives, its bounds follow the lifted
// vertices, and what drawing must send again lies inside the ranges the layer marked.
TEST_F(GlueMeshTest, ALiftLeavesRightNormalsBoundsAndChangedRanges) {
    GlueLayer layer;
    layer.glue->SetValues();
    eng::Mesh& mesh = *layer.glue->myMesh;
    EXPECT_FLOAT_EQ(mesh.ComputeBounds().max.z, -1);
    mesh.ClearPending();  // as if drawn
    const eng::UploadedMesh uploaded{true, mesh.vertices.size(), mesh.triangles.size(), mesh.Version()};
    const eng::Mesh before = mesh;

    layer.Touch({4, -6, -1});
    eng::Mesh recomputed = mesh;
    recomputed.RecalculateNormals();
    for (size_t i = 0; i < mesh.normals.size(); ++i)
        ASSERT_NEAR(glm::distance(mesh.normals[i], recomputed.normals[i]), 0, 1e-5f) << i;
    EXPECT_FLOAT_EQ(mesh.ComputeBounds().max.z, 0);

    const eng::MeshUpload plan = eng::PlanMeshUpload(mesh, uploaded);
    ASSERT_EQ(plan.kind, eng::MeshUpload::Kind::Ranges);
    const eng::VertexRange& positions = plan.ranges[int(eng::VertexAttribute::Position)];
    const eng::VertexRange& normals = plan.ranges[int(eng::VertexAttribute::Normal)];
    int changedNormals = 0;
    for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
        if (mesh.vertices[i] != before.vertices[i]) {
            EXPECT_TRUE(i >= positions.first && i < positions.end) << i;
        }
        if (glm::distance(mesh.normals[i], before.normals[i]) > 1e-6f) {
            ++changedNormals;
            EXPECT_TRUE(i >= normals.first && i < normals.end) << i;
        }
    }
    EXPECT_GT(changedNormals, 0);
    EXPECT_TRUE(plan.ranges[int(eng::VertexAttribute::Uv)].Empty());
    EXPECT_LT(positions.end - positions.first, mesh.vertices.size() / 2);
}

TEST_F(GlueMeshTest, RestoringATriangleLiftsItsThreeVerticesWithoutCounting) {
    GlueLayer layer;
    layer.glue->SetValues();
    layer.glue->MoveTrises(2);
    EXPECT_TRUE(LogContains("MOVING TRISES 2"));
    for (size_t k = 0; k < layer.glue->allVerticles.size(); ++k)
        EXPECT_EQ(layer.Mesh().vertices[k].z, k >= 6 && k <= 8 ? 0 : -1) << k;
    EXPECT_EQ(layer.glue->curVert, 0);
    layer.glue->MoveTrises(-1);
    layer.glue->MoveTrises(kVertices);  // past the vertices: nothing to restore
    EXPECT_EQ(layer.FullyLifted(), 3);
}

}  // namespace glue_mesh_test
}  // namespace glue_test
