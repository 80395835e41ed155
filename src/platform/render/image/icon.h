#pragma once
// An icon authored as vector shapes in its own box (y up), drawn at whatever pixel size a widget
// needs. File form (UI/Icons/*.json):
//   {"type": "VectorIcon", "size": [100, 100], "shapes": [
//     {"circle": [50, 50, 40], "fill": [1, 0.8, 0.2], "stroke": [0.5, 0.3, 0], "strokeWidth": 6},
//     {"rect": [10, 10, 80, 30], "radius": 8, "fill": [...]},
//     {"polygon": [[10, 10], [90, 10], [50, 90]], "fill": [...]},
//     {"polyline": [[20, 50], [40, 30], [80, 70]], "stroke": [...], "strokeWidth": 10},
//     {"path": "M 10 10 L 90 10 Q 90 90 10 90 C 0 60 0 40 10 10 Z", "fill": [...], "rule": "evenOdd"}]}
// Shapes draw in order; "fill" and "stroke" are optional colours (alpha optional).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/render/image/vector.h"

namespace eng {
class Texture;

class VectorIcon : public Asset {
    ENG_TYPE(VectorIcon, Asset)
public:
    struct Shape {
        image::VectorPath path;
        bool filled = false;
        Color fill{1, 1, 1, 1};
        image::FillRule rule = image::FillRule::NonZero;
        float strokeWidth = 0;  // 0: no stroke
        Color stroke{0, 0, 0, 1};
    };
    Vec2 size{100, 100};
    std::vector<Shape> shapes;

    // The icon scaled uniformly to fit, centred, on a transparent texture (already applied).
    std::shared_ptr<Texture> Render(int width, int height) const;
    // Draws over `target`, fitted into the pixel box [min, max).
    void Draw(Texture& target, const Vec2& min, const Vec2& max) const;

    static std::shared_ptr<VectorIcon> FromJson(const Json& doc, LoadContext& ctx);
};

namespace image {
// Path data: M x y, L x y, H x, V y, Q cx cy x y, C c1x c1y c2x c2y x y, Z; lower-case letters
// are relative to the current point; numbers after a command repeat it. False with a reason.
bool ParsePathData(std::string_view text, VectorPath& out, std::string* error);
}  // namespace image

}  // namespace eng
