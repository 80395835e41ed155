#include <gtest/gtest.h>

#include "builders/asset_folder.h"
#include "platform/render/mesh.h"

using namespace eng;

namespace {

TEST_F(AssetFolderTest, MeshesComeFromBuilderDescriptionsAndRawArrays) {
    Write("T/crate.json", R"({"type": "Mesh", "builder": "roundedBox", "size": [2, 1, 0.5], "radius": 0.1})");
    Write("T/sole.json", R"({"type": "Mesh", "builder": "loft", "samples": 8, "sections": [
        {"center": [0, 0, 0], "outline": [[-1, 0], [1, 0], [1, 0.2], [-1, 0.2]]},
        {"center": [0, 0, 2], "outline": [[-0.5, 0], [0.5, 0], [0.5, 0.2], [-0.5, 0.2]]}]})");
    Write("T/tri.json", R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]})");

    const auto crate = Load<Mesh>("T/crate");
    ASSERT_TRUE(crate);
    EXPECT_NEAR(crate->ComputeBounds().Size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(crate->ComputeBounds().Size().z, 0.5f, 1e-5f);
    EXPECT_EQ(Load<Mesh>("T/crate"), crate);  // shared, not rebuilt

    const auto sole = Load<Mesh>("T/sole");
    ASSERT_TRUE(sole);
    EXPECT_NEAR(sole->ComputeBounds().Size().z, 2.0f, 1e-5f);

    // Normals are made when a raw mesh leaves them out: clockwise from the front faces -z.
    const auto tri = Load<Mesh>("T/tri");
    ASSERT_TRUE(tri);
    ASSERT_EQ(tri->normals.size(), 3u);
    EXPECT_NEAR(tri->normals[0].z, -1.0f, 1e-5f);
}

TEST_F(AssetFolderTest, BrokenMeshDescriptionsNameTheFileAndTheMember) {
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
        {R"({"type": "Prefab", "root": {}})", {"type", "Mesh"}},
    };
    for (const auto& c : cases) {
        Write("T/bad.json", c.text);
        assets::ClearCache();
        const std::string error = LoadFailure(Mesh::StaticType(), "T/bad");
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
    }
}

}  // namespace
