#pragma once
// A small vector rasteriser: paths of lines and curves filled or stroked into a texture with exact
// area coverage per pixel, so icons stay crisp at any size. Coordinates are pixels from the
// bottom-left (y up) after the canvas transform.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class Texture;
namespace image {

struct Contour {
    std::vector<Vec2> points;
    bool closed = false;
};

class VectorPath {
public:
    VectorPath& MoveTo(const Vec2& p);
    VectorPath& LineTo(const Vec2& p);
    VectorPath& QuadTo(const Vec2& control, const Vec2& to);
    VectorPath& CubicTo(const Vec2& control1, const Vec2& control2, const Vec2& to);
    VectorPath& Close();

    // Whole closed contours, counter-clockwise.
    VectorPath& AddCircle(const Vec2& center, float radius);
    VectorPath& AddRoundedRect(const Vec2& min, const Vec2& max, float radius);
    VectorPath& AddPolygon(const std::vector<Vec2>& points);

    bool Empty() const { return verbs_.empty(); }
    // Polylines through the path mapped by `point * scale + offset`; curves are split until they
    // stray less than `tolerance` (in mapped units) from the true curve.
    std::vector<Contour> Flatten(float tolerance, const Vec2& scale = {1, 1}, const Vec2& offset = {0, 0}) const;

private:
    enum class Verb : uint8_t { Move, Line, Quad, Cubic, Close };
    std::vector<Verb> verbs_;
    std::vector<Vec2> points_;
};

enum class FillRule { NonZero, EvenOdd };

// Coverage in 0..1 of each pixel of a width x height grid (row by row from the bottom) by the area
// inside the contours. Open contours are closed for filling.
std::vector<float> RasterizeCoverage(const std::vector<Contour>& contours, int width, int height,
                                     FillRule rule = FillRule::NonZero);
// The outline of a stroke of the given width along the contours, as closed contours to fill with
// the non-zero rule: round joins and round caps.
std::vector<Contour> StrokeOutline(const std::vector<Contour>& contours, float width);

class VectorCanvas {
public:
    explicit VectorCanvas(Texture& target) : target_(target) {}
    // Path coordinates to pixels: pixel = point * scale + offset.
    void SetTransform(const Vec2& scale, const Vec2& offset) { scale_ = scale, offset_ = offset; }
    // Blend over what is there (colour with alpha). The texture still needs Apply().
    void Fill(const VectorPath& path, const Color& color, FillRule rule = FillRule::NonZero);
    // `width` in path units.
    void Stroke(const VectorPath& path, float width, const Color& color);

private:
    void Composite(std::vector<Contour> contours, FillRule rule, const Color& color);
    Texture& target_;
    Vec2 scale_{1, 1}, offset_{0, 0};
};

}  // namespace image
}  // namespace eng
