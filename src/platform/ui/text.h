#pragma once
// A text label on the overlay: DejaVu Sans (or Bold) at a size in reference pixels, aligned in
// its rectangle, with an optional outline.
#include <string>
#include <string_view>

#include "platform/ui/widgets.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// How a label draws: what a Text component holds beside its text.
struct LabelStyle {
    float fontSize = 48;  // the em, in reference pixels
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = false;
    float lineSpacing = 1;
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
};

namespace ui {
// A label in `frame`'s rectangle, for overlays drawn from code as for Text widgets.
void DrawLabel(OverlayList& list, std::string_view text, const UiFrame& frame, const LabelStyle& style);
}  // namespace ui

class Text : public Graphic {
    ENG_TYPE(Text, Graphic)
public:
    std::string text;  // UTF-8; "\n" breaks lines
    float fontSize = 48;  // the em, in reference pixels
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = false;  // breaks lines at spaces to fit the rectangle's width
    float lineSpacing = 1;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  // reference pixels; 0: none

    // Width of the widest line and height of all lines, in reference pixels at `fontSize`, with
    // lines broken at spaces to `maxWidth` when it is above 0.
    Vec2 Measure(std::string_view value, float maxWidth = 0) const;
    Vec2 PreferredSize() const { return Measure(text); }

    void Draw(OverlayList& list, const UiFrame& frame) const override;
    static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace eng

ENG_ENUM(eng::TextAlign, {"left", 0}, {"center", 1}, {"right", 2})
ENG_ENUM(eng::TextVerticalAlign, {"top", 0}, {"middle", 1}, {"bottom", 2})
