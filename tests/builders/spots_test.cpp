// Scattered spots over a noise ground: the stains, scuffs and bubbles of the sneaker's textures.
#include <gtest/gtest.h>

#include "builders/asset_folder.h"
#include "platform/render/image/procedural.h"
#include "platform/render/texture.h"

namespace spots_test {
using namespace eng;

int WhitePixels(const Texture& t) {
    int n = 0;
    for (const Rgba8& p : t.Pixels8()) n += p.r == 255;
    return n;
}

// One hard disc of radius 6 on a 16 x 12 texture crosses an edge wherever it lands; wrapped, it
// keeps its whole area, so the texture still tiles.
TEST(SpotsTest, ASpotPastAnEdgeWrapsToTheOtherSide) {
    const image::SpotLayer disc{.count = 1, .minRadius = 6, .maxRadius = 6, .colors = {{1, 1, 1, 1}}, .softness = 0};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Texture t(16, 12, Color(0, 0, 0, 1));
        image::FillSpots(t, seed, {disc});
        EXPECT_NEAR(WhitePixels(t), 113, 8);  // pi x 6 x 6
    }
}

TEST(SpotsTest, TheSameSeedGivesTheSamePixels) {
    const std::vector<image::SpotLayer> layers{
        {.count = 30, .minRadius = 2, .maxRadius = 9, .minAspect = 1, .maxAspect = 4, .colors = {{0.4f, 0.3f, 0.2f, 1}},
         .minAlpha = 0.3f, .maxAlpha = 0.9f, .wobble = 0.3f, .rim = 0.2f, .highlight = 0.25f}};
    auto fill = [&](uint64_t seed) {
        Texture t(40, 24, Color(1, 1, 1, 1));
        image::FillSpots(t, seed, layers);
        return t.Pixels8();
    };
    EXPECT_EQ(fill(5), fill(5));
    EXPECT_NE(fill(5), fill(6));
}

TEST_F(AssetFolderTest, SpotTexturesLoadAndRefuseBadLayers) {
    // Not square: the noise ground has as many rows of its square cells as fit.
    Write("T/stains.json", R"({"type": "Texture", "procedural": "spots", "width": 64, "height": 16, "seed": 3,
        "cells": 8, "low": [0.5, 0.4, 0.3], "high": [0.7, 0.6, 0.5],
        "layers": [{"count": 12, "radius": [2, 6], "aspect": [1, 3], "colors": [[0.2, 0.1, 0.05]], "alpha": [0.5, 1]}]})");
    const auto stains = Load<Texture>("T/stains");
    ASSERT_TRUE(stains);
    EXPECT_EQ(stains->Width(), 64);

    const struct {
        const char* layers;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"([])", {"layers", "expected a list of spot layers"}},
        {R"([{"radius": [8, 4]}])", {"layers[0].radius", "min <= max"}},
        {R"([{"aspect": [0.5, 2]}])", {"layers[0].aspect"}},
        {R"([{"colors": []}])", {"layers[0].colors", "at least one colour"}},
        {R"([{"count": 3, "size": 4}])", {"layers[0].size", "unknown member"}},
    };
    for (const auto& c : cases) {
        Write("T/bad.json", std::string(R"({"type": "Texture", "procedural": "spots", "layers": )") + c.layers + "}");
        eng::assets::ClearCache();
        const std::string error = LoadFailure(Texture::StaticType(), "T/bad");
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
    }
}

}  // namespace spots_test
