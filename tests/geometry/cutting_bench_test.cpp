// The cutting bench: the erase rings, the border flood fill, the fan piece, the quad builder, and
// the shipped bench scene cut by holding the pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/wait.h>

#include "geometry/cutting/new_mesh.h"
#include "geometry/cutting/test_cut_cube.h"
#include "geometry/cutting/test_mesh_gen.h"
#include "geometry/cutting/texture_extension.h"
#include "platform/core/assets.h"
#include "platform/motion/path.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "support/engine_fixture.h"

namespace cutting_bench_test {

using eng::Rgba8;

// Opaque, with a different value in each channel, so a swapped or altered channel shows up in the
// colour check as well as a changed alpha.
constexpr Rgba8 kPaint{51, 102, 153, 255};

// Each case paints a fresh 13 x 10 texture, erases one disc and runs its own check. The sides
// differ in length, so mixing up x and y would show.
TEST(EraseRings, ClearTheAlphaOfADiscClampedToTheTexture) {
    struct Case {
        const char* name;
        int cx, cy;
        float radius;
        std::function<void(const eng::Texture&)> check;
    };
    // Erased means alpha exactly 0; a partly faded pixel would not count.
    const auto erased = [](const eng::Texture& t, int x, int y) { return t.GetPixel8(x, y).a == 0; };
    const auto count = [&](const eng::Texture& t) {
        int n = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) n += erased(t, x, y);
        return n;
    };
    const Case cases[] = {
        {"radius 0 erases nothing", 6, 5, 0, [&](const eng::Texture& t) { EXPECT_EQ(count(t), 0); }},
        {"radius 1 erases the centre only", 6, 5, 1, [&](const eng::Texture& t) {
             // The rings run at whole distances below the radius, so radius 1 leaves just ring 0,
             // the centre pixel.
             EXPECT_EQ(count(t), 1);
             EXPECT_TRUE(erased(t, 6, 5));
         }},
        {"radius 3: rings 0, 1 and 2", 6, 5, 3, [&](const eng::Texture& t) {
             // Each pixel here is within 2 of the centre: (8,5) lies 2 to the right, and (7,6)
             // about 1.41 along the diagonal.
             for (auto [x, y] : {std::pair{6, 5}, {7, 5}, {8, 5}, {6, 7}, {4, 5}, {6, 3}, {7, 6}}) EXPECT_TRUE(erased(t, x, y)) << x << "," << y;
             // Radius 3 is exclusive. (9,5) is exactly 3 away, and (8,7) is about 2.83 away,
             // beyond the outermost ring at 2.
             for (auto [x, y] : {std::pair{9, 5}, {6, 8}, {3, 5}, {8, 7}}) EXPECT_FALSE(erased(t, x, y)) << x << "," << y;
         }},
        {"rings past a corner pile up on its edges", 0, 0, 4, [&](const eng::Texture& t) {
             // The reach is 3 here, so (3,0) and (0,3) are the furthest pixels cleared along the
             // two edges. Ring points with negative coordinates land on row or column 0.
             EXPECT_TRUE(erased(t, 0, 0));
             EXPECT_TRUE(erased(t, 3, 0));
             EXPECT_TRUE(erased(t, 0, 3));
             EXPECT_FALSE(erased(t, t.Width() - 1, 0));  // no wrap-around to the far side
             EXPECT_FALSE(erased(t, 0, t.Height() - 1));
         }},
        {"a centre past the far edge (u = 1)", 13, 10, 2, [&](const eng::Texture& t) {
             // The last pixel is (12,9), so the centre (13,10) is one past the end on both axes;
             // clamping brings the erase back to that corner.
             EXPECT_TRUE(erased(t, 12, 9));
             EXPECT_FALSE(erased(t, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Texture t(13, 10);
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) t.SetPixel8(x, y, kPaint);
        testCutCube::EraseDisc(t, c.cx, c.cy, c.radius);
        c.check(t);
        // Alpha is forced to 255 before comparing, so erased and untouched pixels pass alike as
        // long as red, green and blue are unchanged.
        for (const Rgba8& p : t.Pixels8()) ASSERT_EQ((Rgba8{p.r, p.g, p.b, 255}), kPaint);  // colour kept
    }
}

TEST(FloodFillBorder, FillsUpToTheBorderColour) {
    // The border differs from the opaque white sheet in alpha alone, so the fill must compare all
    // four channels to see it.
    const eng::Color border(1, 1, 1, 0), red(1, 0, 0, 1);
    // Inside is the 6 x 6 block within the ring, Everything is each pixel that is not ring, and
    // Nothing leaves the texture as it was.
    enum class Expect { Inside, Everything, Nothing };
    struct Case {
        const char* name;
        bool gap;
        int x, y;
        eng::Color fill;
        Expect expect;
    };
    const Case cases[] = {
        {"a closed border keeps the fill inside", false, 5, 5, red, Expect::Inside},
        {"a gap lets it leak out", true, 5, 5, red, Expect::Everything},
        {"a start on the border changes nothing", false, 2, 5, red, Expect::Nothing},
        {"a start outside the texture changes nothing", false, -1, 5, red, Expect::Nothing},
        {"filling with the border colour itself, as the bench does", false, 4, 7, border, Expect::Inside},
    };
    // 12 x 12 opaque white with a square border ring through 2..9.
    const auto onRing = [](int x, int y) { return (x == 2 || x == 9 || y == 2 || y == 9) && x >= 2 && x <= 9 && y >= 2 && y <= 9; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Texture t(12, 12, eng::Color(1, 1, 1, 1));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (onRing(x, y) && !(c.gap && x == 9 && y == 5)) t.SetPixel(x, y, border);
        // Taken after the ring is drawn and before the fill, so pixels the fill should not reach
        // are compared with their own earlier value.
        const std::vector<Rgba8> before = t.Pixels8();
        TextureExtension::FloodFillBorder(t, c.x, c.y, c.fill, border);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x > 2 && x < 9 && y > 2 && y < 9;
                // In the gap case (9,5) was left white, so it counts as an ordinary pixel and must
                // be filled too.
                const bool ring = onRing(x, y) && !(c.gap && x == 9 && y == 5);
                const bool filled = !ring && (c.expect == Expect::Everything || (c.expect == Expect::Inside && inside));
                // Pixels are stored row by row: (5,5) is at 5 * 12 + 5 = 65.
                const Rgba8 want = filled ? eng::ToRgba8(c.fill) : before[size_t(y) * 12 + x];
                ASSERT_EQ(t.GetPixel8(x, y), want) << x << "," << y;
            }
    }
}

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class CuttingBench : public testing_support::EngineTest {};

TEST_F(CuttingBench, ThePieceIsAFanFromTheCentreThroughTheRecordedPointsClosedBackToTheFirst) {
    eng::GameObject* o = eng::CurrentScene().CreateObject("Piece");
    auto* piece = o->AddComponent<newMesh>();
    piece->mymat = std::make_shared<eng::Material>("lit");
    const std::vector<eng::Vec3> points = {{7, 4, -3}, {7.5f, 4, -5}, {6, 4, -6}};
    piece->GenerateMesh(points);
    piece->GenerateMesh(points);  // again: the same parts, a new mesh
    ASSERT_EQ(o->GetComponents<eng::MeshFilter>().size(), 1u);
    ASSERT_EQ(o->GetComponents<eng::MeshRenderer>().size(), 1u);
    EXPECT_EQ(o->GetComponent<eng::MeshFilter>()->SharedMesh(), piece->myMesh);
    EXPECT_EQ(o->GetComponent<eng::MeshRenderer>()->SharedMaterial(), piece->mymat);
    // Refers to the mesh held now. Another GenerateMesh replaces it, so the empty case below reads
    // through piece->myMesh again.
    const eng::Mesh& m = *piece->myMesh;
    const eng::Vec3 c = newMesh::kCentre;
    // Triangles share no vertices: each stores point i, the next point and the centre. Three
    // points give nine vertices, and the last triangle joins points[2] to points[0].
    EXPECT_EQ(m.vertices, (std::vector<eng::Vec3>{points[0], points[1], c, points[1], points[2], c, points[2], points[0], c}));
    // Triangle i is 3i+1, 3i+2, 3i. That is 0, 1, 2 rotated, so the winding is the same as in
    // storage order.
    EXPECT_EQ(m.triangles, (std::vector<uint32_t>{1, 2, 0, 4, 5, 3, 7, 8, 6}));
    ASSERT_EQ(m.uv.size(), 9u);
    // The uv is the vertex's x and z taken as they are: (7, 4, -3) gives (7, -3).
    EXPECT_EQ(m.uv[0], eng::Vec2(7, -3));
    EXPECT_EQ(m.uv[2], eng::Vec2(c.x, c.z));
    EXPECT_EQ(m.normals, std::vector<eng::Vec3>(9, eng::Vec3(0, 0, -1)));

    piece->GenerateMesh({});  // a cut shorter than a unit records nothing: an empty piece
    EXPECT_TRUE(piece->myMesh->vertices.empty());
}

TEST_F(CuttingBench, AQuadIsAppendedToWhatTheMeshHolds) {
    auto* maker = eng::CurrentScene().CreateObject("Quad")->AddComponent<testMeshGen>();
    eng::Mesh mesh;
    const std::array<eng::Vec3, 4> corners = {eng::Vec3(1, 0, 0), eng::Vec3(-1, 0, 0), eng::Vec3(1, 0, 1), eng::Vec3(-1, 0, 1)};
    maker->GenerateQuad(mesh, corners, true);
    maker->GenerateQuad(mesh, corners, false);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // The second quad's indices start at 4, after the first quad's vertices. Less that offset they
    // read 0 2 1 and 2 3 1: the same two triangles with the winding reversed.
    EXPECT_EQ(mesh.triangles, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 4, 6, 5, 6, 7, 5}));
    EXPECT_EQ(mesh.uv.back(), eng::Vec2(1, 1));
    // The backside flag turns the front over: up for true, down for false.
    auto faceY = [&](size_t t) {
        const eng::Vec3 &a = mesh.vertices[mesh.triangles[t * 3]], &b = mesh.vertices[mesh.triangles[t * 3 + 1]],
                        &c = mesh.vertices[mesh.triangles[t * 3 + 2]];
        // The sign of y tells which way the triangle faces. For triangle 0, b - a is (-2, 0, 0)
        // and c - a is (0, 0, 1), so y is 2; triangle 2 swaps the two edges and gives -2.
        return glm::cross(b - a, c - a).y;
    };
    EXPECT_GT(faceY(0), 0);
    EXPECT_GT(faceY(1), 0);
    EXPECT_LT(faceY(2), 0);
    EXPECT_LT(faceY(3), 0);
}

// The shipped scene: the cutter moves only while the pointer is held, erases a track into its own
// copy of the sheet's texture, and at the path's end clears what the track encloses and builds
// the piece from the points it recorded.
// The erase runs its rings every frame: a radius no texture could use is refused at the load.
TEST_F(CuttingBench, AnEraseRadiusPastAnyTextureIsALoadErrorNamingTheField) {
    // Kept as text because the value is pasted into the JSON; 3 must load and 1e10 must be
    // refused.
    for (const char* radius : {"3", "1e10"}) {
        SCOPED_TRACE(radius);
        WriteAsset("Resources/Cutter.json", std::string(R"({"type": "Prefab", "root": {"name": "Cutter",
            "components": [{"type": "testCutCube", "radius": )") + radius + "}]}}");
        // Both passes write the same asset, so without this the second could get the prefab cached
        // by the first and skip the check.
        eng::assets::ClearCache();
        // Stays empty when the load succeeds, so one comparison below covers both outcomes.
        std::string error;
        try {
            eng::assets::LoadOrThrow(eng::Prefab::StaticType(), "Cutter");
        } catch (const eng::LoadError& e) {
            error = e.Field();
        }
        EXPECT_EQ(error, std::string(radius) == "3" ? "" : "root[0].components[0](testCutCube).radius");
    }
}

TEST_F(CuttingBench, HoldingThePointerCutsThePieceOutOfTheShippedSheet) {
    // Must come before the scene load, which is to find the shipped assets and not the fixture's
    // own.
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    eng::Engine::Get().LoadSceneNow("CuttingBench");
    eng::Input& input = eng::Engine::Get().GetInput();
    auto* cutter = eng::CurrentScene().FindComponent<testCutCube>();
    ASSERT_NE(cutter, nullptr);
    const auto& sheetMaterial = cutter->myCube->GetComponent<eng::MeshRenderer>()->GetMaterial();
    Frames(2);
    ASSERT_TRUE(cutter->copyTex);
    // The sheet has to draw the copy, or the erased track would not appear on it.
    EXPECT_EQ(sheetMaterial.GetTexture("_MainTex"), cutter->copyTex);
    const auto erasedCount = [&] {
        int n = 0;
        for (const Rgba8& p : cutter->copyTex->Pixels8()) n += p.a == 0;
        return n;
    };
    EXPECT_EQ(erasedCount(), 0);

    // One Down event is enough: the pointer counts as held until an Up is queued.
    input.QueuePointer({eng::PointerEventKind::Down, {540, 960}});
    Frames(30);
    const float held = cutter->distance;
    // Thirty frames of 1/60 s make half a second, so the distance is half the speed.
    EXPECT_NEAR(held, 30 * cutter->speed / 60, 1e-3f);
    EXPECT_GT(erasedCount(), 0);
    input.QueuePointer({eng::PointerEventKind::Up, {540, 960}});
    Frames(30);
    // Exact equality is right here: while paused nothing may be added to the distance.
    EXPECT_EQ(cutter->distance, held);  // released: paused
    input.QueuePointer({eng::PointerEventKind::Down, {540, 960}});
    const float length = cutter->myPath->Length();
    // The cap makes a cutter that does not finish fail the next assertion instead of looping for
    // ever.
    for (int i = 0; i < 2000 && !cutter->finished; ++i) Frames(1);
    ASSERT_TRUE(cutter->finished);
    EXPECT_GT(cutter->distance, length);
    EXPECT_TRUE(LogContains("FINISH CUt"));

    const eng::Texture& cut = *cutter->copyTex;
    // White with alpha 0: the flood fill clears the middle although the track itself does not pass
    // over it.
    EXPECT_EQ(cut.GetPixel8(cut.Width() / 2, cut.Height() / 2), (Rgba8{255, 255, 255, 0}));  // the inside, cleared
    EXPECT_EQ(cut.GetPixel8(30, 30).a, 255);                                                 // outside the track, kept
    // The texture asset is still opaque at the same pixel, which shows that the cut went into the
    // copy alone.
    EXPECT_EQ(eng::Load<eng::Texture>("Bench/SheetTex")->GetPixel8(cut.Width() / 2, cut.Height() / 2).a, 255);
    // One point about every world unit of the cut, and a fan triangle for each.
    EXPECT_GE(cutter->newPoints.size(), static_cast<size_t>(length * 0.8f));
    // A path 10.5 units long would have to record between 8 and 10 points.
    EXPECT_LE(cutter->newPoints.size(), static_cast<size_t>(length));
    const auto* piece = cutter->newObject->GetComponent<newMesh>();
    EXPECT_EQ(piece->myMesh->vertices.size(), 3 * cutter->newPoints.size());
    // Seen from above (the camera's side) the piece shows its front.
    const eng::Mesh& m = *piece->myMesh;
    // Follows the index order, not the storage order, since the winding decides which side is the
    // front.
    const eng::Vec3 face = glm::cross(m.vertices[m.triangles[1]] - m.vertices[m.triangles[0]],
                                      m.vertices[m.triangles[2]] - m.vertices[m.triangles[0]]);
    EXPECT_GT(face.y, 0);
}

// The command the bench is run with headless: the shipped script holds the pointer, lets go and
// holds again; the cut finishes.
TEST_F(CuttingBench, TheProgramRunsTheBenchFromTheShippedScript) {
    // Error output is merged into standard output so the log lines are found in either stream, and
    // the data directory keeps the run's files in the test's own folder.
    const std::string command = std::string(COBBLER_BINARY) + " --headless --scene CuttingBench --frames 420 --script " +
                                COBBLER_SOURCE_ASSETS + "/../scripts/input/cutting_bench_hold.json --data-dir " +
                                DataPath("") + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The output has been read to its end by now, so the child cannot stall on a full pipe while
    // pclose waits for it.
    const int status = pclose(pipe);
    // A run ended by a signal has no exit code, so both parts are needed. The captured output is
    // printed on failure.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // These strings must match the program's log letter for letter, odd spelling included.
    EXPECT_NE(output.find("RAYCAST SoleSheet"), std::string::npos);
    EXPECT_NE(output.find("GENERATE WUAD"), std::string::npos);
    EXPECT_NE(output.find("FINISH CUt"), std::string::npos);
}

}  // namespace cutting_bench_test
