/*
 * Checks that mesh files become the geometry they describe, that broken ones fail with a message
 * naming the file and the member, and that the two readers of mesh text agree. The AssetFolderTest
 * cases write files and load them through the asset system, while the MeshText case calls
 * MeshFromTextQuickly and MeshFromJson directly. For that, Outcome turns whatever a reader does
 * into one string: the saved fields, "declined" or the error. Results, refusals and failures can
 * then all be compared by plain equality.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "builders/asset_folder.h"
#include "platform/core/files.h"
#include "platform/render/builders/mesh_asset.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/mesh.h"

namespace mesh_asset_test {
using namespace eng;

TEST_F(AssetFolderTest, MeshesComeFromBuilderDescriptionsAndRawArrays) {
    Write("T/crate.json", R"({"type": "Mesh", "builder": "roundedBox", "size": [2, 1, 0.5], "radius": 0.1})");
    Write("T/sole.json", R"({"type": "Mesh", "builder": "loft", "samples": 8, "sections": [
        {"center": [0, 0, 0], "outline": [[-1, 0], [1, 0], [1, 0.2], [-1, 0.2]]},
        {"center": [0, 0, 2], "outline": [[-0.5, 0], [0.5, 0], [0.5, 0.2], [-0.5, 0.2]]}]})");
    Write("T/tri.json", R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]})");

    const auto crate = Load<Mesh>("T/crate");
    ASSERT_TRUE(crate);
    EXPECT_NEAR(crate->ComputeBounds().Size().x, 2.0f, 1e-5f);
    // The rounding stays inside the given size: a radius of 0.1 does not make the box any bigger.
    EXPECT_NEAR(crate->ComputeBounds().Size().z, 0.5f, 1e-5f);
    EXPECT_EQ(Load<Mesh>("T/crate"), crate);  // shared, not rebuilt

    const auto sole = Load<Mesh>("T/sole");
    ASSERT_TRUE(sole);
    // The length comes from the section centres, at z = 0 and z = 2.
    EXPECT_NEAR(sole->ComputeBounds().Size().z, 2.0f, 1e-5f);

    // Normals are made when a raw mesh leaves them out: clockwise from the front faces -z.
    const auto tri = Load<Mesh>("T/tri");
    ASSERT_TRUE(tri);
    ASSERT_EQ(tri->normals.size(), 3u);
    // The edges from the first vertex are (0, 1, 0) and (1, 0, 0), and their cross product is (0,
    // 0, -1).
    EXPECT_NEAR(tri->normals[0].z, -1.0f, 1e-5f);
}

// Parts keep their own shape and pose, and group into sub-meshes by the index they name.
TEST_F(AssetFolderTest, PartsMeshPlacesEachPartInItsSubMesh) {
    // The cylinder names no sub-mesh and goes to 0. The two boxes must end up together in sub-mesh
    // 1 although the cylinder stands between them in the list.
    Write("T/gun.json", R"({"type": "Mesh", "builder": "parts", "parts": [
        {"builder": "box", "size": [1, 1, 1], "position": [10, 0, 0], "subMesh": 1},
        {"builder": "cylinder", "radius": 0.5, "height": 2, "euler": [90, 0, 0], "scale": [1, 1, 2]},
        {"builder": "box", "size": [1, 1, 1], "position": [-10, 0, 0], "subMesh": 1}]})");
    const auto gun = Load<Mesh>("T/gun");
    ASSERT_TRUE(gun);
    ASSERT_EQ(gun->subMeshes.size(), 2u);
    const auto box = build::Box({1, 1, 1});
    const auto cylinder = build::Cylinder(0.5f, 2);
    EXPECT_EQ(gun->SubMeshFor(0).count, cylinder->triangles.size());
    // Counts are indices, not triangles, so they compare directly with the sizes of the builders'
    // index lists.
    EXPECT_EQ(gun->SubMeshFor(1).count, 2 * box->triangles.size());
    EXPECT_EQ(gun->SubMeshFor(5).start, gun->SubMeshFor(1).start);  // extra slots draw the last
    // The cylinder's axis turned onto z, then stretched twice along y (its radius across).
    Bounds b{Vec3(1e9f), Vec3(-1e9f)};
    // The bounds start inside out, so the first vertex sets both ends. Reading from index 0 relies
    // on sub-mesh 0 coming first in the index list.
    for (uint32_t k = 0; k < gun->SubMeshFor(0).count; ++k) {
        const Vec3& v = gun->vertices[gun->triangles[k]];
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    EXPECT_NEAR(b.Size().x, 1.0f, 1e-4f);
    // The scale works on the part's own axes before the turn: the cylinder is 1 across in z,
    // stretched to 2, and the 90 degrees about x then bring that onto y. Turning first would give
    // 1 in y and 4 in z.
    EXPECT_NEAR(b.Size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 2.0f, 1e-4f);
    // Uneven scaling changes the length of normals, so they have to be brought back to length 1.
    for (const Vec3& n : gun->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // The boxes reach half a unit beyond their centres, from -10.5 to 10.5.
    EXPECT_NEAR(gun->ComputeBounds().Size().x, 21.0f, 1e-4f);
}

TEST_F(AssetFolderTest, BrokenMeshDescriptionsNameTheFileAndTheMember) {
    // Each text is paired with the pieces its error must contain. The unknown builder's message
    // must also offer a known one, "roundedBox". The loft with a single section has a misspelt
    // member as well, yet the missing section is what must be named. The sub-mesh of 6 indices
    // asks for more than the 3 there are.
    const struct {
        const char* text;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"type": "Mesh", "builder": "teapot"})", {"builder", "teapot", "roundedBox"}},
        {R"({"type": "Mesh", "builder": "sphere", "radius": 1, "segments": 8})", {"segments", "unknown member"}},
        {R"({"type": "Mesh", "builder": "cylinder", "radius": -1})", {"radius", "greater than 0"}},
        {R"({"type": "Mesh", "builder": "extrude", "outline": [[0, 0], [1, 0]]})", {"outline", "at least 3"}},
        {R"({"type": "Mesh", "builder": "loft", "sections": [{"outline": [[0, 0], [1, 0], [0, 1]], "centre": [0, 0, 1]}]})",
         {"sections", "at least two"}},
        {R"({"type": "Mesh", "builder": "loft", "sections": [{"outline": [[0, 0], [1, 0], [0, 1]]},
            {"outline": [[0, 0], [1, 0], [0, 1]], "centre": [0, 0, 1]}]})",
         {"sections[1].centre", "unknown member"}},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [0, 0, 3]})", {"triangles", "index 3"}},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [], "uv": [[0, 0], [1, 1]]})",
         {"uv", "one entry per vertex"}},
        {R"({"type": "Mesh", "vertices": [[0, 0]]})", {"vertices"}},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2],
            "subMeshes": [{"start": 0, "count": 6}]})",
         {"subMeshes", "whole triangles"}},
        {R"({"type": "Mesh", "builder": "parts", "parts": [{"builder": "parts", "parts": []}]})",
         {"parts[0].builder", "unknown part builder"}},
        {R"({"type": "Mesh", "builder": "parts", "parts": [{"builder": "box", "scale": [1, 0, 1]}]})",
         {"parts[0].scale", "greater than 0"}},
        {R"({"type": "Mesh", "builder": "parts", "parts": [{"builder": "box", "subMesh": 1}]})",
         {"parts", "sub-mesh 0 has no part"}},
        {R"({"type": "Mesh", "builder": "parts", "parts": [{"builder": "box", "sides": 3}]})",
         {"parts[0].sides", "unknown member"}},
        {R"({"type": "Prefab", "root": {}})", {"type", "Mesh"}},
    };
    for (const auto& c : cases) {
        Write("T/bad.json", c.text);
        // Every case reuses the path T/bad, so nothing kept from the case before may answer for
        // the new text.
        assets::ClearCache();
        const std::string error = LoadFailure(Mesh::StaticType(), "T/bad");
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
    }
}

// A mesh as text (its fields' JSON keeps -0 apart from 0), or the error it failed with.
std::string Outcome(const std::function<std::shared_ptr<Mesh>(LoadContext&)>& load) {
    // Both readers get a fresh context with the same file name, so their error texts can be equal
    // word for word.
    LoadContext ctx("m.json");
    try {
        const std::shared_ptr<Mesh> mesh = load(ctx);
        // A null mesh stands for a reader that leaves the text to the other one, which is not an
        // error.
        return mesh ? Mesh::StaticType().SaveFields(mesh.get()).dump() : "declined";
    } catch (const LoadError& e) {
        return std::string("error: ") + e.what();
    }
}
std::string ThroughJson(const std::string& text) {
    return Outcome([&](LoadContext& ctx) -> std::shared_ptr<Mesh> {
        const std::optional<Json> doc = ParseJson(text);
        // Text that is not JSON becomes an error here, so a quick reader that accepted it would be
        // caught by the comparison.
        if (!doc) throw LoadError("m.json", "", "not JSON");
        return MeshFromJson(*doc, ctx);
    });
}
std::string Quickly(const std::string& text) {
    return Outcome([&](LoadContext& ctx) { return MeshFromTextQuickly(text, ctx); });
}

// The quick reading of mesh files takes the shipped ones and gives what the JSON path gives; what
// it does not take is left to the JSON path, whatever that makes of it.
TEST(MeshText, QuickReadingGivesWhatTheJsonPathGivesOrLeavesTheFileToIt) {
    int shipped = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(COBBLER_SOURCE_ASSETS) / "Resources")) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = *files::ReadAll(entry.path().string());
        const std::optional<Json> doc = ParseJson(text);
        // Files with a builder are skipped because the quick reader declines them, as a case below
        // shows. The test for a parsed document must come first, since the others use it.
        if (!doc || doc->value("type", "") != "Mesh" || doc->contains("builder")) continue;
        ++shipped;
        // This also proves that the file was taken: "declined" would not equal the saved fields.
        EXPECT_EQ(Quickly(text), ThroughJson(text)) << entry.path();
    }
    // Keeps the loop from passing because it found no mesh files, or hardly any.
    EXPECT_GE(shipped, 10);

    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]})", true},
        {R"( {"triangles":[0,1,2],"type":"Mesh","uv":[[0,0],[0,1],[1,0]],"vertices":[[0,0,0],[0,1,0],[1,0,0]]} )", true},
        {R"({"type": "Mesh"})", true},
        {R"({"type": "Mesh", "vertices": [], "triangles": []})", true},
        // Whole numbers are integers to JSON, where -0 is 0; -0.0 stays negative.
        {R"({"type": "Mesh", "vertices": [[-0, -0.0, 1e-3], [-1.5E+2, 0.25, 3e0], [7, 8, 9]], "triangles": [2, 1, 0]})", true},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "colors": [[1, 0.5, 0], [0, 0, 0, 0.5]], "triangles": []})", true},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2],
            "subMeshes": [{"start": 0, "count": 3}]})", true},
        // Checked as before, the lists read: errors of the mesh and of the other members.
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [0, 0, 3]})", true},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [], "uv": [[0, 0], [1, 1]]})", true},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "shade": 1})", true},
        {R"({"type": "Mesh", "subMeshes": "all", "vertices": [[0, 0, 0]]})", true},
        // Left to the JSON path.
        {R"({"type": "Mesh", "vertices": [[0, 0]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0, 0]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 1e39]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 1e999]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 01]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, .5]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 1.]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, "1"]]})", false},
        {R"({"type": "Mesh", "vertices": null})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [0.0, 0, 0]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [-1]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "triangles": [4294967296]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]], "vertices": [[1, 1, 1]]})", false},
        {R"({"type": "Mesh", "vert\u0069ces": [[0, 0, 0]]})", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]]} x)", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0]])", false},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0],]})", false},
        {R"({"type": "Prefab", "vertices": [[0, 0, 0]]})", false},
        {R"({"vertices": [[0, 0, 0]]})", false},
        {R"({"type": "Mesh", "builder": "box"})", false},
        {R"({"type": "Mesh", "subMeshes": [{"start": 0, "count": 3]})", false},
        {"\xEF\xBB\xBF{\"type\": \"Mesh\"}", false},
        {"[]", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::string quick = Quickly(c.text);
        // The first check fixes which reader handles the text, the second that the choice makes no
        // difference to the result. Declined texts need no second check, as the JSON path decides
        // them alone.
        EXPECT_EQ(quick != "declined", c.taken) << c.text << "\n" << quick;
        if (quick != "declined") EXPECT_EQ(quick, ThroughJson(c.text)) << c.text;
    }

    // A NUL ends the JSON library's input: text cut short by one is not JSON, whatever comes before.
    const std::string cutShort("{\"type\": \"Mesh\", \"size\": 2\0\n}", 29);
    // The length of 29 keeps the NUL and the closing brace after it in the string; without it the
    // text would end at the 2.
    EXPECT_EQ(Quickly(cutShort), "declined");
    EXPECT_FALSE(ParseJson(cutShort));

    // Both read a whole -0 as 0 (a float's sign would show in its JSON).
    EXPECT_EQ(Quickly(R"({"type": "Mesh", "vertices": [[-0, -0.0, 0]]})"),
              R"({"vertices":[[0.0,-0.0,0.0]],"triangles":[],"uv":[],"normals":[[0.0,1.0,0.0]],"colors":[],"subMeshes":[]})");
}

TEST_F(AssetFolderTest, AMeshFileTheQuickReadingLeavesLoadsThroughJson) {
    Write("T/whole.json", R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0.0, 1, 2]})");
    Write("T/flat.json", R"({"type": "Mesh", "vertices": [[0, 0]]})");
    const auto whole = Load<Mesh>("T/whole");
    ASSERT_TRUE(whole);
    // The index written 0.0 makes the quick reader decline, and the JSON path accepts it as 0.
    EXPECT_EQ(whole->triangles, (std::vector<uint32_t>{0, 1, 2}));
    const std::string error = LoadFailure(Mesh::StaticType(), "T/flat");
    // This file is declined as well, so the message, with the element's position in it, is the one
    // from the JSON path.
    EXPECT_NE(error.find("flat.json: vertices[0]: expected a list of 3 numbers"), std::string::npos) << error;
}

}  // namespace mesh_asset_test
