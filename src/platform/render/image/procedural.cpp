#include "platform/render/image/procedural.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace eng::image {

namespace {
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
    const int steps = std::max(1, (vertical ? texture.Height() : texture.Width()) - 1);
    FillWith(texture, [&](int x, int y) { return Lerp(from, to, float(vertical ? y : x) / float(steps)); });
}

void FillNoise(Texture& texture, const NoiseOptions& options) {
    const int w = texture.Width(), h = texture.Height();
    const int octaves = std::max(1, options.octaves);
    std::vector<float> sum(static_cast<size_t>(w) * h, 0.0f);
    Random random(options.seed);
    float weight = 1, total = 0;
    for (int o = 0, cells = std::max(1, options.cells); o < octaves; ++o, cells *= 2) {
        std::vector<float> lattice(static_cast<size_t>(cells) * cells);
        for (float& v : lattice) v = random.Value01();
        auto at = [&](int i, int j) { return lattice[static_cast<size_t>(j % cells) * cells + i % cells]; };
        auto smooth = [](float t) { return t * t * (3 - 2 * t); };
        for (int y = 0; y < h; ++y) {
            const float fy = (y + 0.5f) * cells / h;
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
        total += weight;
        weight *= options.persistence;
    }
    FillWith(texture, [&](int x, int y) {
        return Lerp(options.low, options.high, sum[static_cast<size_t>(y) * w + x] / total);
    });
}

void FillStripes(Texture& texture, const StripeOptions& options) {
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
                const int band = static_cast<int>(std::floor(glm::dot(p, across) / width));
                acc += options.colors[static_cast<size_t>(((band % count) + count) % count)].ToVec4();
            }
        return Color::FromVec4(acc / float(kSub * kSub));
    });
}

}  // namespace eng::image
