#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/render/texture.h"

namespace {

using eng::Color;
using eng::Texture;

TEST(Texture, PixelsWrapAroundAndKeepEightBitSteps) {
    Texture t(4, 2, Color(0, 0, 0, 1));
    t.SetPixel(1, 0, Color(1, 0.5f, 0.25f, 1));
    struct Case {
        int x, y;
    };
    // The same pixel from inside and from every side outside.
    for (Case c : {Case{1, 0}, Case{5, 0}, Case{-3, 0}, Case{1, 2}, Case{1, -2}, Case{9, 4}}) {
        const auto p = t.GetPixel8(c.x, c.y);
        EXPECT_EQ(p.r, 255) << c.x << "," << c.y;
        EXPECT_EQ(p.g, 128) << c.x << "," << c.y;  // 0.5 * 255 = 127.5 rounds to 128
        EXPECT_EQ(p.b, 64) << c.x << "," << c.y;   // 63.75
    }
    // What is read back is the 8-bit value, not what was written.
    EXPECT_FLOAT_EQ(t.GetPixel(1, 0).g, 128 / 255.0f);
    t.SetPixel(-1, -1, Color(0.2f, 0.2f, 0.2f, 0.5f));  // lands on (3, 1)
    EXPECT_EQ(t.GetPixel8(3, 1).a, 128);
    // Values outside 0..1 clamp.
    t.SetPixel(0, 0, Color(2, -1, 0.5f, 1));
    EXPECT_EQ(t.GetPixel8(0, 0).r, 255);
    EXPECT_EQ(t.GetPixel8(0, 0).g, 0);
}

TEST(Texture, WholeArraysAndTheChangedRegion) {
    Texture t(8, 8, Color(1, 1, 1, 1));
    t.Apply();
    t.ClearPendingRegion();
    std::vector<Color> pixels = t.GetPixels();
    ASSERT_EQ(pixels.size(), 64u);
    pixels[8 * 2 + 3] = Color(0, 0, 0, 1);  // row 2 from the bottom, column 3
    t.SetPixels(pixels);
    EXPECT_EQ(t.GetPixel8(3, 2), (eng::Rgba8{0, 0, 0, 255}));
    t.Apply();
    EXPECT_EQ(t.PendingRegion().width, 8);  // a whole-array set changes everything
    t.ClearPendingRegion();

    t.SetPixel(2, 5, Color(1, 0, 0, 1));
    t.SetPixel(4, 6, Color(1, 0, 0, 1));
    EXPECT_TRUE(t.PendingRegion().Empty());  // nothing is sent before Apply
    const uint64_t before = t.Version();
    t.Apply();
    EXPECT_GT(t.Version(), before);
    const eng::PixelRect r = t.PendingRegion();
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
}

// Mistakes in the caller's sizes are errors that say what was wrong, not a crash or a silent no-op.
TEST(Texture, PixelsOfAnEmptyTextureAndWrongCountsAreErrors) {
    Texture empty;
    ASSERT_EQ(empty.Width(), 0);
    EXPECT_THROW(empty.GetPixel(0, 0), std::out_of_range);
    EXPECT_THROW(empty.GetPixel8(3, -2), std::out_of_range);
    EXPECT_THROW(empty.SetPixel(0, 0, Color()), std::out_of_range);
    EXPECT_TRUE(empty.GetPixels().empty());
    EXPECT_NO_THROW(empty.SetPixels({}));

    Texture t(4, 4, Color(0, 0, 0, 1));
    using testing::HasSubstr;
    using testing::ThrowsMessage;
    EXPECT_THAT([&] { t.SetPixels(std::vector<Color>(15, Color(1, 1, 1, 1))); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("15 pixels for a 4 x 4 texture")));
    EXPECT_THAT([&] { t.SetPixels8(std::vector<eng::Rgba8>(17)); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("17 pixels for a 4 x 4 texture")));
    EXPECT_EQ(t.GetPixel8(0, 0), (eng::Rgba8{0, 0, 0, 255}));  // a refused set changes nothing
}

TEST(Texture, SamplesBilinearlyWithRepeatWrap) {
    Texture t(2, 1, Color(0, 0, 0, 1));
    t.SetPixel(1, 0, Color(1, 1, 1, 1));
    EXPECT_NEAR(t.Sample({0.5f, 0.5f}).r, 0.5f, 1e-3f);   // between the two pixel centres
    EXPECT_NEAR(t.Sample({0.75f, 0.5f}).r, 1.0f, 1e-3f);  // on the white pixel's centre
    EXPECT_NEAR(t.Sample({1.0f, 0.5f}).r, 0.5f, 1e-3f);   // wrapping back towards black
    int x = 0, y = 0;
    t.UvToPixel({1.25f, -0.5f}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    t.UvToPixel({-0.25f, 3.0f}, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    // Far-off and broken coordinates (a degenerate hit) still name a pixel of the texture.
    for (float u : {1e20f, -3e38f, NAN, INFINITY}) {
        t.UvToPixel({u, u}, x, y);
        EXPECT_TRUE(x >= 0 && x < 2 && y == 0) << u;
        const Color c = t.Sample({u, 0.5f});
        EXPECT_TRUE(c.r >= 0 && c.r <= 1) << u;
    }
}

}  // namespace
