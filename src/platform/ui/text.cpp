/*
 * Breaks text into lines, measures it and draws it glyph by glyph into an overlay list. DrawLabel
 * picks a whole pixel size, decodes and breaks the text at that size, places the block by its
 * alignment and then walks the lines once for each outline copy and once for the fill. Measure
 * shares the line breaking but works at the plain font size, so its result leaves out the frame's
 * unit scale. The vertical axis points up, so later lines have smaller y.
 */
#include "platform/ui/text.h"

#include <cmath>
#include <cstdint>

#include "platform/render/overlay.h"
#include "platform/ui/font.h"

namespace eng {

ENG_REGISTER(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

namespace {

struct Line {
    size_t begin = 0, end = 0;  // code point range, without the break
    float width = 0;
};

// The last code point gets no next one, so kerning never reaches across a line break.
float RunWidth(const Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end, float size) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += font.Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, size);
    return w;
}

// Lines at `size`: broken at "\n", and greedily at spaces when maxWidth > 0 (a word longer
// than the width keeps a line of its own).
std::vector<Line> BreakLines(const Font& font, const std::vector<uint32_t>& cps, float size, float maxWidth) {
    std::vector<Line> lines;
    auto push = [&](size_t begin, size_t end) { lines.push_back({begin, end, RunWidth(font, cps, begin, end, size)}); };
    size_t lineBegin = 0;
    size_t lastSpace = SIZE_MAX;  // a space inside the current line
    // k also visits one past the end, which closes the last line; even empty text gives one line,
    // so lines.size() - 1 in the callers cannot wrap.
    for (size_t k = 0; k <= cps.size(); ++k) {
        const bool paragraphEnd = k == cps.size() || cps[k] == '\n';
        if (!paragraphEnd && cps[k] != ' ') continue;
        // Tested at the end of each word: if "aa bb" fits but "aa bb cc" does not, the line ends
        // before the second space, that space is dropped and "cc" begins the next line.
        if (maxWidth > 0 && lastSpace != SIZE_MAX && RunWidth(font, cps, lineBegin, k, size) > maxWidth) {
            push(lineBegin, lastSpace);
            lineBegin = lastSpace + 1;
        }
        lastSpace = k;
        if (paragraphEnd) {
            push(lineBegin, k);
            lineBegin = k + 1;
            lastSpace = SIZE_MAX;
        }
    }
    return lines;
}

}  // namespace

Vec2 Text::Measure(std::string_view value, float maxWidth) const {
    const Font* font = Font::Get(bold);
    if (!font || value.empty()) return Vec2(0);
    const std::vector<Line> lines = BreakLines(*font, DecodeUtf8(value), fontSize, maxWidth);
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    const float lineHeight = font->LineHeight(fontSize);
    // Spacing applies between lines only: line height 20, spacing 1.5 and three lines give 20 + 20
    // * 1.5 * 2 = 80.
    return {width, lineHeight + lineHeight * lineSpacing * static_cast<float>(lines.size() - 1)};
}

void Text::Draw(OverlayList& list, const UiFrame& frame) const {
    ui::DrawLabel(list, text, frame,
                  {fontSize, bold, alignment, verticalAlignment, wrap, lineSpacing, color, outlineColor, outlineWidth});
}

void ui::DrawLabel(OverlayList& list, std::string_view text, const UiFrame& frame, const LabelStyle& style) {
    Font* font = Font::Get(style.bold);
    if (!font || text.empty() || style.fontSize <= 0) return;
    // Glyphs are rasterised at the whole pixel size they cover, so they stay crisp at any scale.
    const int pixels = std::max(1, static_cast<int>(std::lround(style.fontSize * frame.unit.y)));
    // Layout uses the rounded size too, so advances match the glyph images: font size 45 at unit
    // 0.5 gives 23, not 22.5.
    const float size = static_cast<float>(pixels);
    const UiRect& r = frame.rect;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    const std::vector<Line> lines = BreakLines(*font, cps, size, style.wrap ? r.Size().x : 0);
    const float lineStep = font->LineHeight(size) * style.lineSpacing;
    const float blockHeight = font->LineHeight(size) + lineStep * static_cast<float>(lines.size() - 1);
    float top = r.max.y;
    // Centre 100 and block height 40 put the top at 120.
    if (style.verticalAlignment == TextVerticalAlign::Middle) top = r.Center().y + blockHeight * 0.5f;
    if (style.verticalAlignment == TextVerticalAlign::Bottom) top = r.min.y + blockHeight;
    const float firstBaseline = std::round(top - font->Ascent(size));

    auto drawPass = [&](const Vec2& shift, const Color& tint) {
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line& line = lines[n];
            float pen = r.min.x;
            if (style.alignment == TextAlign::Center) pen = r.Center().x - line.width * 0.5f;
            if (style.alignment == TextAlign::Right) pen = r.max.x - line.width;
            const float baseline = std::round(firstBaseline - lineStep * static_cast<float>(n));
            for (size_t i = line.begin; i < line.end; ++i) {
                const Glyph& g = font->GetGlyph(cps[i], pixels);
                if (g.page) {
                    // Only the drawn position is rounded; pen keeps its fraction, so rounding
                    // errors do not add up along the line.
                    const Vec2 min = Vec2(std::round(pen), baseline) + g.offset + shift;
                    list.AddRect(min, min + g.size, tint, g.page, g.uvMin, g.uvMax, true);
                }
                pen += font->Advance(cps[i], i + 1 < line.end ? cps[i + 1] : 0, size);
            }
        }
    };
    // The outline is eight tinted copies, 45 degrees apart on a circle of radius w, added before
    // the fill.
    if (style.outlineWidth > 0 && style.outlineColor.a > 0) {
        const float w = style.outlineWidth * frame.unit.y;
        for (int k = 0; k < 8; ++k) {
            const float a = glm::radians(45.0f * static_cast<float>(k));
            drawPass(Vec2(std::cos(a), std::sin(a)) * w, style.outlineColor);
        }
    }
    if (style.color.a > 0) drawPass(Vec2(0), style.color);
    // GetGlyph may have added pixels during the passes, so the pages are applied after the last
    // one.
    font->ApplyPages();
}

}  // namespace eng
