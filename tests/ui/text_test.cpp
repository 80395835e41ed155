/*
 * Checks text from three sides: the sizes Measure reports, the quads that reach the overlay, and
 * the glyph pages and UTF-8 decoding beneath them. Exact glyph widths depend on the font, so the
 * tests mostly compare one measurement with another or allow a range. The label tests need the
 * engine fixture, while the page and decoding tests call the font code directly. The DejaVu font
 * must be installed for the measurements to mean anything.
 */
#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace text_test {

using eng::Vec2;

class TextTest : public uitest::UiTest {
protected:
    eng::Text* MakeLabel(const std::string& value, Vec2 size = {600, 200}) {
        eng::RectTransform* rect = MakeWidget(MakeCanvas(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
        auto* text = rect->gameObject().AddComponent<eng::Text>();
        text->text = value;
        return text;
    }
    // Horizontal extent and quad count of the glyphs drawn.
    struct Ink {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        size_t quads = 0;
    };
    // Gathers the bounds of all vertices, at six vertices (two triangles) to a glyph quad. If
    // nothing is drawn, left stays above right and quads stays 0, so check the count before
    // trusting the bounds.
    static Ink InkOf(const eng::OverlayList& list) {
        Ink ink;
        for (const auto& batch : list.Batches()) {
            EXPECT_TRUE(batch.alphaOnlyTexture && batch.texture);
            for (const auto& v : batch.vertices) {
                ink.left = std::min(ink.left, v.position.x);
                ink.right = std::max(ink.right, v.position.x);
                ink.bottom = std::min(ink.bottom, v.position.y);
                ink.top = std::max(ink.top, v.position.y);
            }
            ink.quads += batch.vertices.size() / 6;
        }
        return ink;
    }
};

TEST_F(TextTest, MeasureScalesWithSizeAndCountsLines) {
    eng::Text* label = MakeLabel("");
    ASSERT_TRUE(eng::Font::Get(false)) << "fonts-dejavu-core is needed";
    label->fontSize = 48;
    const Vec2 day = label->Measure("DAY 12");
    EXPECT_EQ(label->Measure(""), Vec2(0));
    // Six characters should average between a third of an em and one em, which catches a wrong
    // scale without tying the test to exact advances.
    EXPECT_GT(day.x, 48 * 2);
    EXPECT_LT(day.x, 48 * 6);
    EXPECT_GT(day.y, 48);  // a line is taller than the em
    EXPECT_GT(label->Measure("WWW").x, label->Measure("iii").x * 2);

    const float lineHeight = day.y;
    label->fontSize = 96;
    EXPECT_NEAR(label->Measure("DAY 12").x, day.x * 2, 1e-3);
    label->fontSize = 48;
    const Vec2 twoLines = label->Measure("DAY 12\nWIN");
    EXPECT_NEAR(twoLines.x, day.x, 1e-4);
    EXPECT_NEAR(twoLines.y, 2 * lineHeight, 1e-3);
    label->bold = true;
    EXPECT_GT(label->Measure("DAY 12").x, day.x);
    // Line height comes from the font and size, not from the characters: accents, a symbol and
    // bold leave it unchanged.
    EXPECT_NEAR(label->Measure("Ünïcode ✓").y, lineHeight, 1e-3);
}

TEST_F(TextTest, WrapBreaksAtSpacesToFitTheWidth) {
    eng::Text* label = MakeLabel("");
    const float firstTwo = label->Measure("SWIPE THE").x;
    const float lineHeight = label->Measure("S").y;
    // The extra unit keeps rounding from pushing THE to the next line. The space at the break must
    // not count, or the width would exceed that of the first two words.
    const Vec2 wrapped = label->Measure("SWIPE THE SOLE", firstTwo + 1);
    EXPECT_NEAR(wrapped.x, firstTwo, 1e-3);
    EXPECT_NEAR(wrapped.y, 2 * lineHeight, 1e-3);
    // A word wider than the width keeps a line of its own rather than being cut.
    const Vec2 narrow = label->Measure("A LONGWORD", 10);
    EXPECT_NEAR(narrow.x, label->Measure("LONGWORD").x, 1e-3);
    EXPECT_NEAR(narrow.y, 2 * lineHeight, 1e-3);
}

TEST_F(TextTest, DrawnTextIsAlignedInItsRectAtAnyScreenSize) {
    // The box is 600 x 200 about the screen centre, so left-aligned ink should centre half a text
    // width in from 240, and right-aligned ink half a width back from 840.
    eng::Text* label = MakeLabel("TAP");  // rect (240, 860) to (840, 1060) at the reference size
    label->fontSize = 80;
    const float width = label->Measure("TAP").x;
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        eng::TextAlign alignment;
        float expectedCentre;  // of the ink, at the reference size
    };
    const Case cases[] = {
        {"centre", 1080, 1920, eng::TextAlign::Center, 540},
        {"centre, half screen", 540, 960, eng::TextAlign::Center, 540},
        {"left", 1080, 1920, eng::TextAlign::Left, 240 + width / 2},
        {"right", 1080, 1920, eng::TextAlign::Right, 840 - width / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::screen::SetSize(c.screenWidth, c.screenHeight);
        const float scale = eng::ui::CanvasScale();
        label->alignment = c.alignment;
        // The temporary list lives until the end of this statement, which is enough because InkOf
        // returns plain numbers and keeps no reference to it.
        const Ink ink = InkOf(Overlay());
        EXPECT_EQ(ink.quads, 3u);
        // Glyph side bearings make the ink a little narrower than the advance.
        EXPECT_NEAR((ink.left + ink.right) / 2, c.expectedCentre * scale, 6 * scale);
        EXPECT_NEAR(ink.right - ink.left, width * scale, 10 * scale);
        EXPECT_NEAR((ink.bottom + ink.top) / 2, 960 * scale, 20 * scale);
    }
}

TEST_F(TextTest, OutlineDrawsUnderTheLetters) {
    eng::Text* label = MakeLabel("OK");
    label->color = {1, 1, 1, 1};
    label->outlineColor = {0, 0, 0, 1};
    label->outlineWidth = 3;
    const eng::OverlayList list = Overlay();
    ASSERT_EQ(list.Batches().size(), 1u);
    const auto& v = list.Batches()[0].vertices;
    ASSERT_EQ(v.size(), 9u * 2 * 6);  // eight outline copies, then the letters
    // Within the batch, later triangles paint over earlier ones, so the outline colour must come
    // first and the letter colour last.
    EXPECT_EQ(v.front().color, label->outlineColor);
    EXPECT_EQ(v.back().color, label->color);
}

// Glyph pages start small and each new one doubles (a larger glyph gets a page that holds it);
// glyphs already placed keep their page and place.
TEST(FontPages, StartSmallGrowAndNeverMoveAGlyph) {
    auto bytes = eng::files::ReadAll(eng::Font::kRegularFile);
    ASSERT_TRUE(bytes) << "fonts-dejavu-core is needed";
    eng::Font font(std::move(*bytes));
    ASSERT_TRUE(font.Valid());
    // A glyph without a page counts as side 0, so a failed placement shows up as a mismatch
    // instead of a null dereference.
    auto side = [](const eng::Glyph& g) { return g.page ? g.page->Width() : 0; };
    const eng::Glyph& first = font.GetGlyph('a', 24);
    // The copy records the first placement by value. The reference is read again after many more
    // glyphs have been added, so stored glyphs must also keep their address in memory.
    const eng::Glyph firstCopy = first;
    EXPECT_EQ(side(first), 256);
    EXPECT_EQ(side(font.GetGlyph('W', 400)), 512);  // past 256 across
    for (uint32_t c = 'A'; c <= 'Z'; ++c) font.GetGlyph(c, 160);  // more than a 512 page holds
    // One page each of 256, 512 and 1024: the 256 page for the small letter, the 512 page for the
    // W at 400, and the 1024 page once the alphabet at 160 overflows the second.
    EXPECT_EQ(font.PageCount(), 3u);
    EXPECT_EQ(side(font.GetGlyph('Z', 160)), 1024);
    EXPECT_EQ(font.GetGlyph('W', 1500).page, nullptr);  // larger than the largest page: not drawn
    EXPECT_EQ(first.page, firstCopy.page);
    EXPECT_EQ(first.uvMin, firstCopy.uvMin);
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        const eng::Glyph& g = font.GetGlyph(c, 160);
        EXPECT_TRUE(g.uvMin.x >= 0 && g.uvMin.y >= 0 && g.uvMax.x <= 1 && g.uvMax.y <= 1) << char(c);
        // UVs are fractions of the glyph's own page, so multiplying by that page's side must give
        // back its size in pixels. Dividing by another page's side would fail here.
        EXPECT_NEAR((g.uvMax.x - g.uvMin.x) * static_cast<float>(side(g)), g.size.x, 1e-3f) << char(c);
    }
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(eng::DecodeUtf8("Aé✓"), (std::vector<uint32_t>{'A', 0xe9, 0x2713}));
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    // The byte ff can never occur in UTF-8, and c3 opens a two-byte sequence that the end of the
    // string cuts short; each becomes one U+FFFD.
    EXPECT_EQ(eng::DecodeUtf8("a\xff" "b\xc3"), (std::vector<uint32_t>{'a', 0xfffd, 'b', 0xfffd}));
}

}  // namespace text_test
