/*
 * Keeps a texture's pixels on the CPU and tracks which rectangles of them changed. Writers mark
 * dirty regions, Apply moves these to the pending list and raises the version, and pending regions
 * stay until ClearPendingRegion. Pixels may also be deferred: FillLater stores a draw function,
 * and the first access to pixels runs it. Methods that replace the whole content drop that
 * function instead, so a late draw can't overwrite newer pixels.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

ENG_REGISTER(Texture)

Rgba8 ToRgba8(const Color& c) {
    // Clamping keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
Color ToColor(const Rgba8& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle adds nothing; otherwise a default one at (0, 0) would stretch the result
    // to the origin, and Bounds starts from just that.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool PixelRect::Contains(const PixelRect& o) const {
    return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
}

bool PixelRect::Touches(const PixelRect& o) const {
    // The comparisons include equality, so a rectangle covering x 0 to 2 touches one starting at x
    // 2.
    return o.x <= x + width && x <= o.x + o.width && o.y <= y + height && y <= o.y + o.height;
}

void PixelRegions::Add(const PixelRect& rect) {
    if (rect.Empty()) return;
    for (const PixelRect& r : rects_)
        if (r.Contains(rect)) return;
    // Joining the first match is enough here, since JoinTouching then absorbs whatever else the
    // grown rectangle reaches.
    for (size_t i = 0; i < rects_.size(); ++i) {
        if (!rects_[i].Touches(rect)) continue;
        rects_[i] = rects_[i].Union(rect);
        JoinTouching(i);
        return;
    }
    rects_.push_back(rect);
    if (rects_.size() <= kMax) return;
    size_t best = 0, other = 1;
    int64_t waste = INT64_MAX;
    for (size_t i = 0; i < rects_.size(); ++i)
        for (size_t j = i + 1; j < rects_.size(); ++j) {
            // Waste is the area the union covers beyond the two: single pixels at (0, 0) and (10,
            // 0) join to 11 x 1, wasting 9.
            const int64_t w = rects_[i].Union(rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
            if (w < waste) waste = w, best = i, other = j;
        }
    rects_[best] = rects_[best].Union(rects_[other]);
    // other is greater than best, so the erase doesn't shift the rectangle just grown.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(other));
    JoinTouching(best);
}

// A grown rectangle may now touch others: they become one.
void PixelRegions::JoinTouching(size_t grown) {
    for (size_t j = 0; j < rects_.size();) {
        if (j == grown || !rects_[grown].Touches(rects_[j])) {
            ++j;
            continue;
        }
        rects_[grown] = rects_[grown].Union(rects_[j]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
        // Erasing an earlier entry moves the grown one down by one. The scan then restarts,
        // because the larger rectangle may reach entries already passed over.
        if (j < grown) --grown;
        j = 0;
    }
}

PixelRect PixelRegions::Bounds() const {
    PixelRect b;
    for (const PixelRect& r : rects_) b = b.Union(r);
    return b;
}

Texture::Texture(int width, int height, const Color& fill) { Resize(width, height, fill); }

void Texture::Resize(int width, int height, const Color& fill) {
    draw_ = nullptr;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, ToRgba8(fill));
    Touch(0, 0, width_, height_);
}

void Texture::FillLater(int width, int height, const Color& background, std::function<void(Texture&)> draw) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_ = {};
    background_ = ToRgba8(background);
    draw_ = std::move(draw);
    dirty_.Clear();
    Touch(0, 0, width_, height_);
    // Goes pending before the pixels exist; RunDraw makes them on first access.
    Apply();
}

void Texture::RunDraw() {
    // Taken first: drawing goes through the pixel accessors, which must not start it again.
    const std::function<void(Texture&)> draw = std::move(draw_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
    // test in MakePixels.
    draw_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * height_, background_);
    draw(*this);
    dirty_.Clear();  // what it paints is the content FillLater applied already
}

static int Wrap(int v, int n) {
    // The remainder keeps the sign of v: -1 % 4 is -1, which becomes 3.
    const int m = v % n;
    return m < 0 ? m + n : m;
}

namespace {
std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }
}  // namespace

// std::as_const selects the const overload, which makes the pixels and wraps; without it this
// would call itself.
Rgba8& Texture::At(int x, int y) { return const_cast<Rgba8&>(std::as_const(*this).At(x, y)); }
const Rgba8& Texture::At(int x, int y) const {
    MakePixels();
    // An empty texture has no pixel to wrap onto.
    if (pixels_.empty())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of a " +
                                SizeText(width_, height_) + " texture");
    return pixels_[static_cast<size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)];
}

void Texture::CheckCount(size_t count) const {
    const size_t holds = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (count != holds)
        throw std::invalid_argument(std::to_string(count) + " pixels for a " + SizeText(width_, height_) +
                                    " texture, which holds " + std::to_string(holds));
}

void Texture::Touch(int x, int y, int w, int h) { dirty_.Add({x, y, w, h}); }

void Texture::SetPixel(int x, int y, const Color& c) { SetPixel8(x, y, ToRgba8(c)); }

Rgba8* Texture::EditPixels(const PixelRect& region) {
    // Must come before Touch: a deferred draw ends by clearing dirty_, which would lose this mark.
    MakePixels();
    Touch(region.x, region.y, region.width, region.height);
    return pixels_.data();
}

void Texture::SetPixel8(int x, int y, Rgba8 c) {
    // At runs first for the same reason as in EditPixels. The mark uses wrapped coordinates so
    // that it lies inside the texture.
    At(x, y) = c;
    Touch(Wrap(x, width_), Wrap(y, height_), 1, 1);
}

std::vector<Color> Texture::GetPixels() const {
    MakePixels();
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Rgba8& p : pixels_) out.push_back(ToColor(p));
    return out;
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
    // Checked before anything changes, so a throw leaves the pixels and a deferred draw intact.
    CheckCount(pixels.size());
    draw_ = nullptr;  // every pixel is given: nothing left to draw
    pixels_.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = ToRgba8(pixels[i]);
    Touch(0, 0, width_, height_);
}

void Texture::SetPixels8(std::vector<Rgba8> pixels) {
    CheckCount(pixels.size());
    draw_ = nullptr;
    pixels_ = std::move(pixels);
    Touch(0, 0, width_, height_);
}

namespace {
// The repeat wrap of a texture coordinate into [0, 1); a coordinate that is no number lands on 0.
// Wrapping before scaling keeps far-off coordinates from overflowing the pixel arithmetic.
float Repeat01(float v) {
    if (!std::isfinite(v)) return 0;
    const float f = v - std::floor(v);
    // A tiny negative v such as -1e-9 rounds to exactly 1 here, which is outside the range.
    return f < 1 ? f : 0;
}
}  // namespace

void Texture::UvToPixel(const Vec2& uv, int& x, int& y) const {
    // The inner max gives an empty texture 0 instead of -1. Only the size is used, so a deferred
    // draw stays deferred.
    x = std::min(static_cast<int>(Repeat01(uv.x) * static_cast<float>(width_)), std::max(0, width_ - 1));
    y = std::min(static_cast<int>(Repeat01(uv.y) * static_cast<float>(height_)), std::max(0, height_ - 1));
}

Color Texture::Sample(const Vec2& uv) const {
    MakePixels();
    if (pixels_.empty()) return {};
    // Pixel centres lie at half steps: with width 4, u = 0.5 gives 1.5, an even mix of pixels 1
    // and 2. u = 0 gives -0.5, which floors to -1 and wraps to pixel 3, blending across the edge.
    const float fx = Repeat01(uv.x) * width_ - 0.5f, fy = Repeat01(uv.y) * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const Color a = Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Lerp(a, b, ty);
}

void Texture::Apply() {
    // Adds to what earlier calls left pending, so several applies between uploads lose no region.
    // The version rises even when nothing was dirty.
    for (const PixelRect& r : dirty_.Rects()) pending_.Add(r);
    dirty_.Clear();
    ++version_;
}

}  // namespace eng
