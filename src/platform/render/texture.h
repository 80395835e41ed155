#pragma once
// A texture whose pixels live on the CPU: 8-bit RGBA, repeat wrap, a mipmap chain made on upload.
// Changes are uploaded explicitly, and only the changed region is sent.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace eng {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 ToRgba8(const Color& c);  // each channel rounded to the nearest of 256 steps
Color ToColor(const Rgba8& c);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    PixelRect Union(const PixelRect& o) const;
    bool Contains(const PixelRect& o) const;
    // Overlapping or side by side (corners included).
    bool Touches(const PixelRect& o) const;
    int64_t Area() const { return Empty() ? 0 : int64_t(width) * height; }
    bool operator==(const PixelRect&) const = default;
};

// Changed pixels as a few rectangles: touching changes grow one rectangle, separate ones (the two
// sides of a texture's edge that a wrapped stroke crosses) keep their own, up to kMax, beyond which
// the two that waste least when joined are joined.
class PixelRegions {
public:
    static constexpr size_t kMax = 4;
    void Add(const PixelRect& rect);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    const std::vector<PixelRect>& Rects() const { return rects_; }
    PixelRect Bounds() const;

private:
    void JoinTouching(size_t grown);
    std::vector<PixelRect> rects_;
};

class Texture : public Asset {
    ENG_TYPE(Texture, Asset)
public:
    Texture() = default;
    Texture(int width, int height, const Color& fill = Color(1, 1, 1, 1));

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height, const Color& fill = Color(1, 1, 1, 1));
    // A width x height texture whose pixels are made when something first needs them (to read,
    // change or draw them): `draw` paints them over `background`. Until then it holds no pixels,
    // so textures a run never shows cost neither the time to make them nor their memory. It
    // counts as applied at once.
    void FillLater(int width, int height, const Color& background, std::function<void(Texture&)> draw);

    // Pixel (0, 0) is the bottom-left; coordinates outside wrap around. An empty texture has no
    // pixels: reading or setting one throws std::out_of_range.
    Color GetPixel(int x, int y) const { return ToColor(At(x, y)); }
    void SetPixel(int x, int y, const Color& c);
    Rgba8 GetPixel8(int x, int y) const { return At(x, y); }
    void SetPixel8(int x, int y, Rgba8 c);
    std::vector<Color> GetPixels() const;
    // Exactly width * height, row by row from the bottom; another count throws std::invalid_argument.
    void SetPixels(const std::vector<Color>& pixels);
    const std::vector<Rgba8>& Pixels8() const {
        MakePixels();
        return pixels_;
    }
    // All pixels, row by row from the bottom, to change in place inside `region` (which must lie
    // within the texture), marked changed at once: for code that writes many pixels.
    Rgba8* EditPixels(const PixelRect& region);
    void SetPixels8(std::vector<Rgba8> pixels);
    // Bilinear sample at texture coordinate uv (repeat wrap).
    Color Sample(const Vec2& uv) const;
    // Where uv falls, in pixels.
    void UvToPixel(const Vec2& uv, int& x, int& y) const;

    // Makes the changes since the last upload visible to drawing. Without a GL context this only
    // records the region; the renderer sends it on its next frame.
    void Apply();
    // For the renderer: the rectangles changed since it last uploaded (and their bounds), and a
    // count of applies.
    const std::vector<PixelRect>& PendingRegions() const { return pending_.Rects(); }
    PixelRect PendingRegion() const { return pending_.Bounds(); }
    void ClearPendingRegion() { pending_.Clear(); }
    uint64_t Version() const { return version_; }
    bool filterPoint = false;  // nearest-neighbour instead of linear filtering
    bool mipmaps = true;

private:
    Rgba8& At(int x, int y);
    const Rgba8& At(int x, int y) const;
    void Touch(int x, int y, int w, int h);
    void CheckCount(size_t count) const;
    // Runs a pending FillLater; logically const, like the pixels it makes.
    void MakePixels() const {
        if (draw_) const_cast<Texture&>(*this).RunDraw();
    }
    void RunDraw();

    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
    std::function<void(Texture&)> draw_;  // FillLater's, until it has run
    Rgba8 background_;
    PixelRegions dirty_;    // changed since the last Apply
    PixelRegions pending_;  // applied, not yet uploaded
    uint64_t version_ = 1;
};

}  // namespace eng
