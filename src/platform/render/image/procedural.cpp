/*
 * Fills textures with computed patterns. The solid, gradient, noise and stripe fills work out a
 * colour for each pixel from its position and replace the whole picture through one shared helper.
 * Spots instead read the current pixels, blend seeded ellipses over them in floating point and
 * write the result back once, so a ground has to be drawn first. Noise and spots take their random
 * numbers in a fixed sequence from one seed, which makes the order of the draws part of the
 * result.
 */
#include "platform/render/image/procedural.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace eng::image {

namespace {
// Calls `colorAt` once per pixel, row by row from y = 0, and hands the finished buffer over in one
// go. The texture must already have its size.
template <class ColorAt>
void FillWith(Texture& texture, ColorAt colorAt) {
    const int w = texture.Width(), h = texture.Height();
    std::vector<Rgba8> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = ToRgba8(colorAt(x, y));
    texture.SetPixels8(std::move(pixels));
}
}  // namespace

void FillSolid(Texture& texture, const Color& color) {
    FillWith(texture, [&](int, int) { return color; });
}

void FillGradient(Texture& texture, const Color& from, const Color& to, GradientDirection direction) {
    const bool vertical = direction == GradientDirection::Vertical;
    // Dividing by size - 1 puts exactly `to` on the last row or column: at height 256, y = 255
    // gives 255 / 255. The floor of 1 avoids dividing by zero when there is a single one.
    const int steps = std::max(1, (vertical ? texture.Height() : texture.Width()) - 1);
    FillWith(texture, [&](int x, int y) { return Lerp(from, to, float(vertical ? y : x) / float(steps)); });
}

void FillNoise(Texture& texture, const NoiseOptions& options) {
    const int w = texture.Width(), h = texture.Height();
    const int octaves = std::max(1, options.octaves);
    std::vector<float> sum(static_cast<size_t>(w) * h, 0.0f);
    // One generator runs through all the octaves, so changing the cell count of one layer also
    // changes the values the later layers draw.
    Random random(options.seed);
    float weight = 1, total = 0;
    for (int o = 0, cells = std::max(1, options.cells); o < octaves; ++o, cells *= 2) {
        // Square cells: a texture that is not square has as many rows of them as fit its height.
        const int rows = std::max(1, static_cast<int>(std::lround(double(cells) * h / w)));
        std::vector<float> lattice(static_cast<size_t>(cells) * rows);
        for (float& v : lattice) v = random.Value01();
        // The modulo makes the neighbour past the last column or row the first one again, which is
        // what lets the texture tile.
        auto at = [&](int i, int j) { return lattice[static_cast<size_t>(j % rows) * cells + i % cells]; };
        // This curve has zero slope at 0 and 1, so neighbouring cells meet without a visible
        // crease.
        auto smooth = [](float t) { return t * t * (3 - 2 * t); };
        for (int y = 0; y < h; ++y) {
            const float fy = (y + 0.5f) * rows / h;
            const int j = static_cast<int>(fy);
            const float ty = smooth(fy - j);
            for (int x = 0; x < w; ++x) {
                const float fx = (x + 0.5f) * cells / w;
                const int i = static_cast<int>(fx);
                const float tx = smooth(fx - i);
                const float bottom = std::lerp(at(i, j), at(i + 1, j), tx);
                const float top = std::lerp(at(i, j + 1), at(i + 1, j + 1), tx);
                sum[static_cast<size_t>(y) * w + x] += weight * std::lerp(bottom, top, ty);
            }
        }
        // Dividing by the summed weights brings the result back to the 0 to 1 range of a single
        // layer: three octaves at persistence 0.5 weigh 1 + 0.5 + 0.25 = 1.75.
        total += weight;
        weight *= options.persistence;
    }
    FillWith(texture, [&](int x, int y) {
        return Lerp(options.low, options.high, sum[static_cast<size_t>(y) * w + x] / total);
    });
}

void FillStripes(Texture& texture, const StripeOptions& options) {
    // With no colours the texture is left as it was; the modulo below would otherwise divide by
    // zero.
    if (options.colors.empty()) return;
    const float radians = options.angleDegrees * 3.14159265f / 180.0f;
    // Distance across the bands grows along the band normal.
    const Vec2 across(std::cos(radians), std::sin(radians));
    const float width = std::max(options.width, 1e-3f);
    const int count = static_cast<int>(options.colors.size());
    constexpr int kSub = 4;  // 4 x 4 samples per pixel smooth the band edges
    FillWith(texture, [&](int x, int y) {
        Vec4 acc(0);
        for (int sy = 0; sy < kSub; ++sy)
            for (int sx = 0; sx < kSub; ++sx) {
                const Vec2 p(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub);
                // floor, not a plain cast, because positions can be negative at some angles and a
                // cast would make band 0 twice as wide.
                const int band = static_cast<int>(std::floor(glm::dot(p, across) / width));
                // C++ remainders keep the sign, so the count is added before a second modulo: with
                // 3 colours, band -1 gives -1, then 2.
                acc += options.colors[static_cast<size_t>(((band % count) + count) % count)].ToVec4();
            }
        return Color::FromVec4(acc / float(kSub * kSub));
    });
}

namespace {

// One placed spot with its random choices already made. The centre and radius are in pixels, the
// angle and wobble phases in radians.
struct Spot {
    Vec2 center;
    float radius, aspect, angle, alpha;
    Color color;
    float wobblePhase[2];
};

// How much of the spot covers a point at `local` (the spot's own frame, in radii): 1 inside,
// fading to 0 over the soft part of the rim.
float Cover(float d, float softness) {
    // With softness 0.3, a distance of 0.85 gives 0.15 / 0.3 = 0.5. A softness of 0 is raised
    // slightly to avoid dividing by zero, which leaves an almost hard edge.
    if (d >= 1) return 0;
    const float soft = std::max(softness, 1e-3f);
    return std::clamp((1 - d) / soft, 0.0f, 1.0f);
}

void DrawSpot(std::vector<Color>& pixels, int w, int h, const SpotLayer& layer, const Spot& s) {
    // The wobble can push the rim out to 1 + wobble radii, so the box has to reach that far, plus
    // a pixel of margin.
    const float reach = s.radius * (1 + layer.wobble) + 1;
    const float c = std::cos(s.angle), sn = std::sin(s.angle);
    const int x0 = static_cast<int>(std::floor(s.center.x - reach)), x1 = static_cast<int>(std::ceil(s.center.x + reach));
    const int y0 = static_cast<int>(std::floor(s.center.y - reach)), y1 = static_cast<int>(std::ceil(s.center.y + reach));
    const Vec2 highlightAt(-0.35f, 0.35f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 offset = (Vec2(float(x) + 0.5f, float(y) + 0.5f) - s.center) / s.radius;
            // Stretched along the spot's angle: the long radius 1, the short one 1 / aspect.
            const Vec2 local(offset.x * c + offset.y * sn, (-offset.x * sn + offset.y * c) * s.aspect);
            const float theta = std::atan2(local.y, local.x);
            // Whole multiples of theta make the rim meet itself where atan2 jumps from pi to -pi.
            // The two sines together keep the edge between 1 - wobble and 1 + wobble.
            const float edge = 1 + layer.wobble * 0.5f * (std::sin(2 * theta + s.wobblePhase[0]) +
                                                         std::sin(3 * theta + s.wobblePhase[1]));
            const float d = glm::length(local) / edge;
            float cover = Cover(d, layer.softness);
            if (cover <= 0) continue;
            // Distances use the unwrapped position and only the index wraps, so a spot crossing a
            // border continues on the other side: at width 64, x = -3 writes column 61.
            Color& p = pixels[static_cast<size_t>(((y % h) + h) % h) * w + static_cast<size_t>(((x % w) + w) % w)];
            Color paint = s.color;
            if (layer.rim > 0 && d > 1 - layer.rim) paint = layer.rimColor;
            p = Lerp(p, paint, cover * s.alpha);
            if (layer.highlight > 0) {
                // With highlight 0.25 the dot fades out at 0.25 radii and is solid within 0.1,
                // since softness 0.6 leaves the inner 40% full.
                const float hd = glm::length(local - highlightAt) / layer.highlight;
                p = Lerp(p, layer.highlightColor, Cover(hd, 0.6f) * s.alpha);
            }
        }
}

}  // namespace

void FillSpots(Texture& texture, uint64_t seed, const std::vector<SpotLayer>& layers) {
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0) return;
    std::vector<Color> pixels = texture.GetPixels();
    Random random(seed);
    for (const SpotLayer& layer : layers) {
        if (layer.colors.empty()) continue;
        for (int i = 0; i < layer.count; ++i) {
            Spot s;
            // Braces evaluate left to right, so x is drawn before y. Adding, removing or
            // reordering draws in this loop changes every later spot for the same seed.
            s.center = {random.Range(0.0f, float(w)), random.Range(0.0f, float(h))};
            // The radius becomes a divisor in DrawSpot, so it is kept above zero.
            s.radius = std::max(0.5f, random.Range(layer.minRadius, layer.maxRadius));
            s.aspect = std::max(1.0f, random.Range(layer.minAspect, layer.maxAspect));
            s.angle = random.Range(0.0f, 3.14159265f);
            s.alpha = std::clamp(random.Range(layer.minAlpha, layer.maxAlpha), 0.0f, 1.0f);
            s.color = layer.colors[static_cast<size_t>(random.Range(0, static_cast<int>(layer.colors.size())))];
            s.wobblePhase[0] = random.Range(0.0f, 6.2831853f);
            s.wobblePhase[1] = random.Range(0.0f, 6.2831853f);
            DrawSpot(pixels, w, h, layer, s);
        }
    }
    texture.SetPixels(pixels);
}

}  // namespace eng::image
