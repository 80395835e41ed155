/*
 * Checks pictures from their files to their pixels: PNG coding, textures and icons described in
 * JSON, procedural fills, and the path from vector outline to coverage to blended colour. Shapes
 * are compared with areas worked out by geometry, by flattening a path, rasterising it and summing
 * the coverage, so no stored pictures are needed. The AssetFolderTest cases write their own files
 * and load them by resource path, while the icon tests use icons already among the assets. Pixel
 * rows count from the bottom throughout, except in the raw PNG data.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>

#include "builders/asset_folder.h"
#include "platform/render/image/icon.h"
#include "platform/render/image/png.h"
#include "platform/render/image/procedural.h"
#include "platform/render/image/texture_asset.h"
#include "platform/render/image/vector.h"
#include "platform/render/texture.h"

namespace image_test {
using namespace eng;

constexpr float kPi = 3.14159265358979f;

// A fully covered pixel counts 1, so the sum is an area in pixels. Adding in double keeps
// thousands of small parts from being rounded away.
float TotalCoverage(const std::vector<float>& coverage) {
    double sum = 0;
    for (float c : coverage) sum += c;
    return static_cast<float>(sum);
}

// Only what falls inside the w by h grid is counted, which the clipped circles below depend on.
float Coverage(const image::VectorPath& path, int w, int h, image::FillRule rule = image::FillRule::NonZero) {
    return TotalCoverage(image::RasterizeCoverage(path.Flatten(0.05f), w, h, rule));
}

TEST(PngTest, RoundTripKeepsPixelsAndBottomLeftOrigin) {
    Texture texture(3, 2, Color(0, 0, 0, 1));
    texture.SetPixel8(0, 0, {255, 0, 0, 255});  // bottom-left
    texture.SetPixel8(2, 1, {0, 0, 255, 128});  // top-right, half transparent
    const std::string png = image::EncodePng(texture);

    // In the file the top row comes first.
    int w = 0, h = 0, n = 0;
    // Read straight through stb_image, which gives the top row first. A missing flip in both
    // EncodePng and DecodePng would cancel out in the round trip and is seen only here.
    stbi_uc* raw = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()), &w, &h, &n, 4);
    ASSERT_TRUE(raw);
    // The index is (row * width + column) * 4 + channel: 12 is the red of the bottom-left pixel,
    // and 10 on the next line is the blue of the top-right one.
    EXPECT_EQ(raw[(1 * 3 + 0) * 4 + 0], 255);  // file row 1 is the bottom row
    EXPECT_EQ(raw[(0 * 3 + 2) * 4 + 2], 255);
    stbi_image_free(raw);

    Texture back;
    ASSERT_TRUE(image::DecodePng(png, back));
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    EXPECT_EQ(back.Pixels8(), texture.Pixels8());
}

TEST(PngTest, EmptyDataChunksAreSkippedAndThePictureStaysTheSame) {
    Texture texture(2, 2, Color(0, 0, 0, 1));
    texture.SetPixel8(1, 0, {10, 200, 30, 255});
    std::string png = image::EncodePng(texture);
    // A PNG chunk is a four-byte length, a four-byte type, the data and a four-byte checksum, so
    // 12 bytes when it has no data. The count must be given, as the literal begins with NULs and
    // would otherwise make an empty string.
    const std::string emptyData("\0\0\0\0IDAT\xae\x42\x60\x82", 12);
    // find lands on the chunk's type; 4 bytes earlier is its length field, where the chunk begins.
    // The second insertion searches anew, so the shift made by the first does not matter.
    png.insert(png.find("IDAT") - 4, emptyData);  // before the real data, where the decoder has no buffer yet
    png.insert(png.find("IEND") - 4, emptyData);
    Texture back;
    ASSERT_TRUE(image::DecodePng(png, back));
    EXPECT_EQ(back.Pixels8(), texture.Pixels8());
}

TEST(PngTest, GarbageIsRefusedWithAReason) {
    Texture t;
    std::string error;
    EXPECT_FALSE(image::DecodePng("not a png at all", t, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AssetFolderTest, TexturesComeFromPngAndJsonFiles) {
    Texture red(4, 4, Color(1, 0, 0, 1));
    Write("T/red.png", image::EncodePng(red));
    Write("T/sky.json", R"({"type": "Texture", "procedural": "gradient", "width": 2, "height": 8,
                           "from": [0, 0, 0], "to": [1, 1, 1], "filterPoint": true})");
    // The path has no extension; the same form finds the PNG here and the JSON description below.
    const auto png = Load<Texture>("T/red");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->GetPixel8(3, 3), (Rgba8{255, 0, 0, 255}));
    const auto sky = Load<Texture>("T/sky");
    ASSERT_TRUE(sky);
    EXPECT_TRUE(sky->filterPoint);
    // "from" lands exactly on the bottom row, 0, and "to" on the top row, 7.
    EXPECT_EQ(sky->GetPixel8(0, 0).r, 0);
    EXPECT_EQ(sky->GetPixel8(0, 7).r, 255);
    EXPECT_EQ(LoadAll<Texture>("T").size(), 2u);
}

TEST_F(AssetFolderTest, BrokenFilesNameTheFileAndTheMember) {
    Write("T/bad.png", "garbage");
    Write("T/typo.json", R"({"type": "Texture", "procedural": "solid", "colour": [1, 0, 0]})");
    Write("T/kind.json", R"({"type": "Texture", "procedural": "plaid"})");
    // The first shape has neither fill nor stroke, and the second has a bad path. The error
    // expected is that of shapes[0], so the shapes are checked in order.
    Write("T/icon.json", R"({"type": "VectorIcon", "shapes": [{"circle": [5, 5, 2]}, {"path": "M 0 0 X 3"}]})");
    const struct {
        const TypeInfo& type;
        const char* path;
        std::vector<std::string> mentions;
    } cases[] = {
        {Texture::StaticType(), "T/bad", {"bad.png", "not a readable image"}},
        {Texture::StaticType(), "T/typo", {"typo.json", "colour", "unknown member"}},
        {Texture::StaticType(), "T/kind", {"kind.json", "procedural", "plaid"}},
        {VectorIcon::StaticType(), "T/icon", {"icon.json", "shapes[0]", "needs a fill or a stroke"}},
    };
    for (const auto& c : cases) {
        const std::string error = LoadFailure(c.type, c.path);
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
    }
}

TEST(ProceduralTest, NoiseIsDeterministicPerSeedAndTiles) {
    auto noise = [](uint64_t seed) {
        // The texture is as wide as it is high, and the noise should repeat across its edges,
        // which the comparison of columns 63 and 0 tests.
        Texture t(64, 64);
        image::FillNoise(t, {.seed = seed, .cells = 4, .octaves = 3});
        return t;
    };
    const Texture a = noise(7), b = noise(7), c = noise(8);
    EXPECT_EQ(a.Pixels8(), b.Pixels8());
    EXPECT_NE(a.Pixels8(), c.Pixels8());
    // Across the wrap the step is no bigger than between any other neighbouring columns.
    int wrapStep = 0, innerStep = 0;
    for (int y = 0; y < 64; ++y) {
        wrapStep = std::max(wrapStep, std::abs(a.GetPixel8(63, y).r - a.GetPixel8(0, y).r));
        for (int x = 0; x + 1 < 64; ++x)
            innerStep = std::max(innerStep, std::abs(a.GetPixel8(x, y).r - a.GetPixel8(x + 1, y).r));
    }
    EXPECT_LE(wrapStep, innerStep);
    // Without this a flat picture would pass the wrap check with 0 <= 0.
    EXPECT_GT(innerStep, 0);
}

TEST(ProceduralTest, GradientsAndStripesLandWhereAsked) {
    Texture t(5, 3);
    image::FillGradient(t, Color(0, 0, 0, 1), Color(1, 0, 0, 1), image::GradientDirection::Horizontal);
    EXPECT_EQ(t.GetPixel8(0, 2).r, 0);
    // Column 2 of 0 to 4 is half way: 0.5 * 255 = 127.5, rounded up to 128. The end columns carry
    // the end colours exactly.
    EXPECT_EQ(t.GetPixel8(2, 0).r, 128);
    EXPECT_EQ(t.GetPixel8(4, 1).r, 255);

    Texture s(16, 4);
    // At angle 0 the colour changes along x: four columns of white, four of black, and the pattern
    // starts again at column 8.
    image::FillStripes(s, {.colors = {Color(1, 1, 1, 1), Color(0, 0, 0, 1)}, .width = 4, .angleDegrees = 0});
    const int expected[16] = {255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(s.GetPixel8(x, 2).r, expected[x]) << x;
}

TEST(RasterTest, FilledAreasMatchGeometry) {
    using image::FillRule;
    struct Case {
        const char* name;
        image::VectorPath path;
        FillRule rule;
        float area;
    };
    // Some areas traced: a circle of radius 20 centred on the corner keeps a quarter, kPi * 400 /
    // 4. Even-odd cuts the inner circle out, kPi * (400 - 100), while non-zero keeps it because
    // both wind the same way. The rounded rect is 40 by 20 and loses (4 - kPi) * 36 at its
    // corners.
    const Case cases[] = {
        {"circle", image::VectorPath().AddCircle({32, 32}, 20), FillRule::NonZero, kPi * 400},
        {"small circle off the grid", image::VectorPath().AddCircle({10.3f, 20.7f}, 2.5f), FillRule::NonZero,
         kPi * 6.25f},
        {"circle clipped to a quarter by the corner", image::VectorPath().AddCircle({0, 0}, 20), FillRule::NonZero,
         kPi * 100},
        {"circle clipped on the right and top", image::VectorPath().AddCircle({64, 64}, 10), FillRule::NonZero,
         kPi * 25},
        {"ring by even-odd", image::VectorPath().AddCircle({32, 32}, 20).AddCircle({32, 32}, 10), FillRule::EvenOdd,
         kPi * 300},
        {"same-direction hole kept by non-zero", image::VectorPath().AddCircle({32, 32}, 20).AddCircle({32, 32}, 10),
         FillRule::NonZero, kPi * 400},
        {"rounded rect", image::VectorPath().AddRoundedRect({8, 8}, {48, 28}, 6), FillRule::NonZero,
         40 * 20 - (4 - kPi) * 36},
        // A parabolic segment adds 2/3 of the triangle of its end points and control point.
        {"curved triangle", image::VectorPath().MoveTo({4, 4}).LineTo({60, 4}).QuadTo({50, 50}, {4, 60}).Close(),
         FillRule::NonZero, 56 * 56 / 2.0f + 1008 * 2 / 3.0f},
    };
    // The tolerance is half a percent plus half a pixel, so small shapes have room too: about 6.8
    // for the circle of area 1257.
    for (const Case& c : cases) EXPECT_NEAR(Coverage(c.path, 64, 64, c.rule), c.area, c.area * 0.005f + 0.5f) << c.name;
}

TEST(RasterTest, EdgesAreAntiAliasedAndInteriorsSolid) {
    // A rectangle from x = 2.5 to 6: its left column half covered, the rest full, none outside.
    const auto cov = image::RasterizeCoverage(
        image::VectorPath().AddPolygon({{2.5f, 1}, {6, 1}, {6, 3}, {2.5f, 3}}).Flatten(0.1f), 8, 4);
    // Column 2 is covered from 2.5 to 3, which is 0.5; columns 3 to 5 are full, as the rectangle
    // ends at 6.
    const float row[8] = {0, 0, 0.5f, 1, 1, 1, 0, 0};
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(cov[1 * 8 + x], row[x], 1e-5f) << x;
    // Row 0 lies below the rectangle, which starts at y = 1.
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(cov[0 * 8 + x], 0.0f, 1e-5f);
}

TEST(RasterTest, StrokeCoversItsLengthWithRoundCaps) {
    const auto outline =
        image::StrokeOutline(image::VectorPath().MoveTo({10, 30}).LineTo({50, 30}).LineTo({50, 50}).Flatten(0.1f), 6);
    const float area = TotalCoverage(image::RasterizeCoverage(outline, 64, 64));
    // Two legs of 40 and 20 by 6 overlapping in a 3 x 3 corner, a half disc beyond each end, and a
    // quarter disc outside the bend.
    const float expected = 60 * 6 - 9 + kPi * 9 + kPi * 9 * 0.25f;
    // In numbers 360 - 9 + 28.3 + 7.1, about 386. Where the legs overlap, coverage must count
    // once, not twice.
    EXPECT_NEAR(area, expected, expected * 0.01f);
}

TEST(RasterTest, CanvasBlendsColourWithAlpha) {
    Texture t(16, 16, Color(0, 0, 1, 1));
    image::VectorCanvas canvas(t);
    canvas.SetTransform({2, 2}, {0, 0});  // path units are two pixels
    // Scaled by two, the rectangle covers pixels 0 to 8 across and 0 to 16 up, so (3, 3) is inside
    // and (9, 3) outside.
    canvas.Fill(image::VectorPath().AddRoundedRect({0, 0}, {4, 8}, 0), Color(1, 0, 0, 0.5f));
    // Half red over blue gives 127.5 in each channel, rounded to 128; the opaque background keeps
    // its alpha of 255.
    EXPECT_EQ(t.GetPixel8(3, 3), (Rgba8{128, 0, 128, 255}));
    EXPECT_EQ(t.GetPixel8(9, 3), (Rgba8{0, 0, 255, 255}));
}

TEST(PathDataTest, ParsesCommandsAndRefusesNonsense) {
    struct Case {
        const char* text;
        bool ok;
        size_t contours;
    };
    // The accepted texts cover commas, numbers without a command letter after a move, and relative
    // commands. The refused ones lack a coordinate, use an unknown command, or begin without a
    // command.
    const Case cases[] = {
        {"M 0 0 L 10 0 L 10 10 Z", true, 1},
        {"M0,0 10,0 10,10z M 20 20 h 5 v 5 H 20 Z", true, 2},
        {"m 1 1 l 2 0 q 1 1 0 2 c -1 0 -2 -1 -2 -2 z", true, 1},
        {"M 0 0 L 1", false, 0},
        {"M 0 0 X 1 1", false, 0},
        {"10 10", false, 0},
    };
    for (const Case& c : cases) {
        image::VectorPath path;
        std::string error;
        EXPECT_EQ(image::ParsePathData(c.text, path, &error), c.ok) << c.text << ": " << error;
        if (!c.ok) continue;
        const auto contours = path.Flatten(0.1f);
        EXPECT_EQ(contours.size(), c.contours) << c.text;
        for (const auto& contour : contours) EXPECT_TRUE(contour.closed) << c.text;
    }
    // Relative moves follow the current point: "h 5" from (20, 20) ends at (25, 20).
    image::VectorPath path;
    ASSERT_TRUE(image::ParsePathData("M 20 20 h 5 v 5", path, nullptr));
    EXPECT_EQ(path.Flatten(0.1f)[0].points.back(), Vec2(25, 25));
}

TEST(IconTest, SampleIconsDrawCrispAtAnySize) {
    for (const char* name : {"UI/Icons/tick", "UI/Icons/coin", "UI/Icons/sponge"}) {
        const auto icon = Load<VectorIcon>(name);
        ASSERT_TRUE(icon) << name;
        for (int size : {24, 256}) {
            const auto t = icon->Render(size, size);
            int opaque = 0;
            for (const Rgba8& p : t->Pixels8()) opaque += p.a == 255;
            // More than a tenth of the pixels must be fully opaque: over 57 of 576 at size 24, and
            // over 6553 at 256.
            EXPECT_GT(opaque, size * size / 10) << name << " at " << size;
            EXPECT_EQ(t->GetPixel8(0, size - 1).a, 0) << name;  // corners stay transparent
        }
    }
}

TEST(IconTest, TextureDescriptionDrawsAnIconAtItsSize) {
    LoadContext ctx("inline");
    const auto t = image::TextureFromJson(
        Json::parse(R"({"type": "Texture", "icon": "UI/Icons/coin", "width": 40, "height": 20})"), ctx);
    EXPECT_EQ(t->Width(), 40);
    EXPECT_EQ(t->GetPixel8(20, 10).a, 255);  // the coin sits in the middle, fitted to the height
    // The picture is twice as wide as it is high, so fitting the coin to the height leaves empty
    // margins at the sides, and column 3 is in the left one.
    EXPECT_EQ(t->GetPixel8(3, 10).a, 0);
}

}  // namespace image_test
