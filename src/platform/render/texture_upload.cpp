/*
 * Works out how much of a texture the GPU still needs and keeps the smaller mip levels on the CPU
 * in step with its pixels. The plan compares the uploaded size and version with the texture's own,
 * then clips the pending rectangles. The mip chain averages each level from the one before it, so
 * levels are filled from the largest down. Update works in the levels that Rebuild sized, so a
 * texture that changes size needs a Rebuild first.
 */
#include "platform/render/texture_upload.h"

#include <algorithm>

namespace eng {

TextureUpload PlanTextureUpload(const Texture& texture, const UploadedTexture& uploaded) {
    const PixelRect whole{0, 0, texture.Width(), texture.Height()};
    if (!uploaded.exists || uploaded.width != texture.Width() || uploaded.height != texture.Height())
        return {TextureUpload::Kind::Full, whole, {}};
    if (uploaded.version == texture.Version()) return {};
    TextureUpload plan{TextureUpload::Kind::Region, {}, {}};
    for (const PixelRect& p : texture.PendingRegions()) {
        // Clips to the texture: x = -3 with width 10 becomes x0 = 0 and x1 = 7, so 7 columns
        // remain.
        const int x0 = std::max(p.x, 0), y0 = std::max(p.y, 0);
        const int x1 = std::min(p.x + p.width, whole.width), y1 = std::min(p.y + p.height, whole.height);
        if (x1 <= x0 || y1 <= y0) continue;
        const PixelRect region{x0, y0, x1 - x0, y1 - y0};
        if (region == whole) return {TextureUpload::Kind::Full, whole, {}};
        plan.regions.push_back(region);
        plan.region = plan.region.Union(region);
    }
    if (plan.regions.empty()) return {};
    return plan;
}

}  // namespace eng

namespace eng {

void MipChain::Rebuild(const Texture& texture) {
    levels_.clear();
    int w = texture.Width(), h = texture.Height();
    // A 5 x 3 texture gets levels 2 x 1 and 1 x 1; a 1 x 1 texture gets none.
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        levels_.push_back({w, h, std::vector<Rgba8>(static_cast<size_t>(w) * h)});
        Downsample(texture, levels_.size() - 1, {0, 0, w, h});
    }
}

void MipChain::Update(const Texture& texture, const PixelRect& region, std::vector<PixelRect>& changed) {
    changed.clear();
    int x0 = region.x, y0 = region.y, x1 = region.x + region.width, y1 = region.y + region.height;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const Level& level = levels_[i];
        // An odd size drops the last row or column at the next level: a region there is carried
        // down as the level's own last row or column, never past it.
        x0 = std::min(x0 / 2, level.width - 1);
        y0 = std::min(y0 / 2, level.height - 1);
        // Halving the end rounds up to keep a half-covered pixel: x1 = 6 becomes 3. x0 is already
        // capped, so x0 + 1 never passes the level width and the clamp bounds stay in order.
        x1 = std::clamp((x1 + 1) / 2, x0 + 1, level.width);
        y1 = std::clamp((y1 + 1) / 2, y0 + 1, level.height);
        const PixelRect rect{x0, y0, x1 - x0, y1 - y0};
        Downsample(texture, i, rect);
        changed.push_back(rect);
    }
}

// Each pixel of level i + 1 is the mean of the 2 x 2 pixels above it (edges clamped).
void MipChain::Downsample(const Texture& texture, size_t level, const PixelRect& rect) {
    const Rgba8* src = level == 0 ? texture.Pixels8().data() : levels_[level - 1].pixels.data();
    const int sw = level == 0 ? texture.Width() : levels_[level - 1].width;
    const int sh = level == 0 ? texture.Height() : levels_[level - 1].height;
    Level& dst = levels_[level];
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        // The cap matters when a side is already 1: both rows are then row 0, counted twice.
        const int sy0 = std::min(2 * y, sh - 1), sy1 = std::min(2 * y + 1, sh - 1);
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const int sx0 = std::min(2 * x, sw - 1), sx1 = std::min(2 * x + 1, sw - 1);
            const Rgba8& a = src[sy0 * sw + sx0];
            const Rgba8& b = src[sy0 * sw + sx1];
            const Rgba8& c = src[sy1 * sw + sx0];
            const Rgba8& d = src[sy1 * sw + sx1];
            // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1.
            auto mean = [](int p, int q, int r, int s) { return static_cast<uint8_t>((p + q + r + s + 2) / 4); };
            dst.pixels[static_cast<size_t>(y) * dst.width + x] = {mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g),
                                                                  mean(a.b, b.b, c.b, d.b), mean(a.a, b.a, c.a, d.a)};
        }
    }
}

}  // namespace eng
