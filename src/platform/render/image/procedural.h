#pragma once
// Textures made from a few numbers: flat colour, soft gradients, a little noise, stripes. Each fills
// the whole texture; call Apply() on it afterwards to make the change visible.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class Texture;
namespace image {

void FillSolid(Texture& texture, const Color& color);

enum class GradientDirection { Vertical, Horizontal };
// `from` at the bottom (vertical) or the left (horizontal), `to` at the opposite edge.
void FillGradient(Texture& texture, const Color& from, const Color& to, GradientDirection direction);

// Smooth value noise, the sum of `octaves` layers, each with twice the cells and `persistence` times
// the weight of the one before. The lattice wraps, so the texture tiles without a seam. The same
// seed gives the same pixels.
struct NoiseOptions {
    uint64_t seed = 1;
    int cells = 4;  // lattice cells across the first layer's width; they are square
    int octaves = 3;
    float persistence = 0.5f;
    Color low{0, 0, 0, 1}, high{1, 1, 1, 1};
};
void FillNoise(Texture& texture, const NoiseOptions& options);

// Bands `width` pixels wide cycling through `colors`, counted along the direction at `angleDegrees`
// from the x axis (0: upright bands side by side, 90: level bands stacked). Edges are anti-aliased.
struct StripeOptions {
    std::vector<Color> colors{{1, 1, 1, 1}, {0, 0, 0, 1}};
    float width = 8;
    float angleDegrees = 0;
};
void FillStripes(Texture& texture, const StripeOptions& options);

// Scattered spots over what the texture holds: stains, scuffs, bubbles. Each layer places `count`
// ellipses at seeded random places, radii, stretches (`aspect` >= 1 along a random angle) and
// colours, blended with a random opacity. `softness` fades the last part of the radius, `wobble`
// makes the rim irregular, `rim` paints the outer part of the radius in `rimColor` (a bubble's
// skin) and `highlight` adds a bright dot of that fraction of the radius up and to the left.
// Spots wrap at the edges, so the texture still tiles. The same seed gives the same pixels.
struct SpotLayer {
    int count = 20;
    float minRadius = 4, maxRadius = 12;  // pixels
    float minAspect = 1, maxAspect = 1;
    std::vector<Color> colors{{0, 0, 0, 1}};
    float minAlpha = 1, maxAlpha = 1;
    float softness = 0.3f;  // 0..1 of the radius
    float wobble = 0;       // 0..0.5
    float rim = 0;          // 0..1 of the radius
    Color rimColor{1, 1, 1, 1};
    float highlight = 0;  // 0..0.5 of the radius
    Color highlightColor{1, 1, 1, 1};
};
void FillSpots(Texture& texture, uint64_t seed, const std::vector<SpotLayer>& layers);

}  // namespace image
}  // namespace eng
