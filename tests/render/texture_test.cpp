#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/render/texture.h"

namespace texture_test {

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

// A texture made on first use paints once, whichever way its pixels are first reached; what it
// paints counts as applied already (the upload sends the whole texture anyway), so reading it
// adds no pending change, and a texture replaced whole never paints at all.
TEST(Texture, FillLaterPaintsOnceOnFirstUse) {
    const eng::Rgba8 red{255, 0, 0, 255}, clear{0, 0, 255, 0};
    struct Case {
        const char* access;
        std::function<void(Texture&)> use;
    };
    const Case cases[] = {{"GetPixel8", [](Texture& t) { t.GetPixel8(0, 0); }},
                          {"Pixels8", [](Texture& t) { t.Pixels8(); }},
                          {"GetPixels", [](Texture& t) { t.GetPixels(); }},
                          {"Sample", [](Texture& t) { t.Sample({0.5f, 0.5f}); }},
                          {"SetPixel8", [](Texture& t) { t.SetPixel8(0, 0, {1, 2, 3, 4}); }},
                          {"a copy", [](Texture& t) { Texture(t).Pixels8(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        int paints = 0;
        Texture t;
        t.FillLater(3, 2, Color(0, 0, 1, 0), [&](Texture& target) {
            ++paints;
            target.SetPixel8(1, 1, red);
        });
        EXPECT_EQ(t.Width(), 3);
        EXPECT_EQ(t.PendingRegion(), (eng::PixelRect{0, 0, 3, 2}));
        t.ClearPendingRegion();
        EXPECT_EQ(paints, 0);
        c.use(t);
        t.Apply();
        EXPECT_EQ(t.GetPixel8(1, 1), red);
        EXPECT_EQ(t.GetPixel8(2, 0), clear);
        const bool copied = std::string(c.access) == "a copy";  // a copy made before the first use paints for itself
        if (std::string(c.access) == "SetPixel8") {
            EXPECT_EQ(t.GetPixel8(0, 0), (eng::Rgba8{1, 2, 3, 4}));
            EXPECT_EQ(t.PendingRegion(), (eng::PixelRect{0, 0, 1, 1}));  // only the change after it
        } else {
            EXPECT_TRUE(t.PendingRegion().Empty());
        }
        t.GetPixel8(1, 1);
        EXPECT_EQ(paints, copied ? 2 : 1);
    }
    int paints = 0;
    Texture replaced;
    replaced.FillLater(2, 1, Color(0, 0, 0, 1), [&](Texture&) { ++paints; });
    replaced.SetPixels8({red, red});
    EXPECT_EQ(replaced.GetPixel8(1, 0), red);
    EXPECT_EQ(paints, 0);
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

}  // namespace texture_test
