#include <gtest/gtest.h>

#include "platform/render/texture_upload.h"

namespace texture_upload_test {

using Kind = eng::TextureUpload::Kind;

struct UploadCase {
    const char* name;
    void (*change)(eng::Texture&);  // after a first upload of a 64 x 32 texture
    Kind kind;
    eng::PixelRect region;  // the bounds of what is sent
    size_t pieces = 1;      // rectangles sent
};

const UploadCase kCases[] = {
    {"nothing applied", [](eng::Texture&) {}, Kind::None, {}},
    {"changed but not applied", [](eng::Texture& t) { t.SetPixel(3, 4, {}); }, Kind::None, {}},
    {"applied with nothing changed", [](eng::Texture& t) { t.Apply(); }, Kind::None, {}},
    {"one pixel", [](eng::Texture& t) { t.SetPixel(3, 4, {}); t.Apply(); }, Kind::Region, {3, 4, 1, 1}},
    {"two applies add up",
     [](eng::Texture& t) {
         t.SetPixel(3, 4, {});
         t.Apply();
         t.SetPixel(10, 20, {});
         t.Apply();
     },
     Kind::Region, {3, 4, 8, 17}, 2},
    {"wrapped coordinate", [](eng::Texture& t) { t.SetPixel(-1, 33, {}); t.Apply(); }, Kind::Region, {63, 1, 1, 1}},
    {"side by side grow one rectangle",
     [](eng::Texture& t) {
         for (int x = 5; x < 9; ++x) t.SetPixel(x, 7 + x % 2, {});
         t.Apply();
     },
     Kind::Region, {5, 7, 4, 2}},
    // A stroke across a corner: four pieces, not the rows and columns between them.
    {"across the corner",
     [](eng::Texture& t) {
         for (int x = -2; x < 2; ++x)
             for (int y = -2; y < 2; ++y) t.SetPixel(x, y, {});
         t.Apply();
     },
     Kind::Region, {0, 0, 64, 32}, 4},
    {"every pixel", [](eng::Texture& t) { t.SetPixels(t.GetPixels()); t.Apply(); }, Kind::Full, {0, 0, 64, 32}},
    {"resized", [](eng::Texture& t) { t.Resize(16, 16); t.Apply(); }, Kind::Full, {0, 0, 16, 16}},
};

TEST(TextureUpload, SendsOnlyWhatChangedSinceTheLastUpload) {
    for (const UploadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        eng::Texture t(64, 32);
        t.Apply();
        ASSERT_EQ(eng::PlanTextureUpload(t, {}).kind, Kind::Full);  // first use sends everything
        const eng::UploadedTexture uploaded{true, 64, 32, t.Version()};
        t.ClearPendingRegion();
        c.change(t);
        const eng::TextureUpload plan = eng::PlanTextureUpload(t, uploaded);
        EXPECT_EQ(plan.kind, c.kind);
        if (c.kind == Kind::None) continue;
        EXPECT_EQ(plan.region.x, c.region.x);
        EXPECT_EQ(plan.region.y, c.region.y);
        EXPECT_EQ(plan.region.width, c.region.width);
        EXPECT_EQ(plan.region.height, c.region.height);
        EXPECT_EQ(plan.regions.size(), c.kind == Kind::Region ? c.pieces : 0u);
        int64_t sent = 0;
        for (const eng::PixelRect& r : plan.regions) sent += r.Area();
        if (c.pieces == 4) {
            EXPECT_EQ(sent, 16);
        }
    }
}

// Past four rectangles, the two that waste least when joined are joined.
TEST(PixelRegions, KeepAtMostFourJoiningTheClosest) {
    eng::PixelRegions regions;
    for (const eng::PixelRect& r : std::vector<eng::PixelRect>{{0, 0, 2, 2}, {50, 0, 2, 2}, {0, 50, 2, 2}, {50, 50, 2, 2}})
        regions.Add(r);
    ASSERT_EQ(regions.Rects().size(), 4u);
    regions.Add({53, 50, 2, 2});  // one column away from the fourth
    ASSERT_EQ(regions.Rects().size(), 4u);
    EXPECT_EQ(regions.Rects()[3], (eng::PixelRect{50, 50, 5, 2}));
    regions.Add({2, 2, 48, 48});  // touches all four: one rectangle
    ASSERT_EQ(regions.Rects().size(), 1u);
    EXPECT_EQ(regions.Bounds(), (eng::PixelRect{0, 0, 55, 52}));
}

// Recomputing only the levels under a changed region must give the chain a full rebuild gives,
// touching only pixels inside each level: odd sizes drop a row or a column at every level, and a
// region at the far edge must not be carried past them.
TEST(MipChain, RegionUpdateMatchesRebuild) {
    struct Case {
        int width, height;
        eng::PixelRect region;
    };
    const Case cases[] = {
        {37, 20, {29, 13, 8, 7}}, {1000, 1000, {999, 999, 1, 1}}, {37, 20, {36, 19, 1, 1}},
        {5, 5, {4, 4, 1, 1}},     {6, 6, {5, 5, 1, 1}},           {300, 200, {290, 150, 10, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.region.x << "," << c.region.y);
        eng::Texture t(c.width, c.height);
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) t.SetPixel8(x, y, {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y), 255});
        eng::MipChain updated;
        updated.Rebuild(t);
        const eng::PixelRect& region = c.region;
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x) t.SetPixel8(x, y, {255, 0, 0, 128});
        std::vector<eng::PixelRect> changed;
        updated.Update(t, region, changed);
        eng::MipChain rebuilt;
        rebuilt.Rebuild(t);
        ASSERT_EQ(updated.Levels().size(), rebuilt.Levels().size());
        ASSERT_EQ(changed.size(), rebuilt.Levels().size());
        for (size_t i = 0; i < rebuilt.Levels().size(); ++i) {
            SCOPED_TRACE(i + 1);
            const eng::MipChain::Level& level = rebuilt.Levels()[i];
            const eng::PixelRect& r = changed[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= level.width && r.y + r.height <= level.height)
                << r.x << "," << r.y << " " << r.width << " x " << r.height << " in " << level.width << " x "
                << level.height;
            EXPECT_EQ(updated.Levels()[i].pixels, level.pixels);
        }
        EXPECT_EQ(rebuilt.Levels().back().width, 1);
        EXPECT_EQ(rebuilt.Levels().back().height, 1);
    }
}

}  // namespace texture_upload_test
