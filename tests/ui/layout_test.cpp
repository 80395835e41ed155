/*
 * Checks where rectangles land in screen pixels, with y growing upwards. Each test builds a
 * canvas, hangs rectangles on it and compares ScreenRect with corners worked out by hand. No frame
 * runs in these tests, so a changed screen size, scale, alignment or active flag has to show in
 * the very next read. The expected numbers assume the 1080 x 1920 reference size unless a case
 * sets another.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace layout_test {

using eng::Vec2;
using uitest::Placement;

class Layout : public uitest::UiTest {};

void ExpectRect(const eng::UiRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3);
    EXPECT_NEAR(r.min.y, min.y, 1e-3);
    EXPECT_NEAR(r.max.x, max.x, 1e-3);
    EXPECT_NEAR(r.max.y, max.y, 1e-3);
}

TEST_F(Layout, AnchoredRectanglesFollowTheScreenSize) {
    const Placement centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
    const Placement topRight{{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 120}};
    const Placement bottomBand{{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 200}};
    struct Case {
        const char* name;
        int width, height;
        Placement spec;
        Vec2 min, max;
    };
    // Lengths scale by the smaller of width / 1080 and height / 1920, while anchors follow the
    // real screen edges. In landscape that is 1080 / 1920 = 0.5625: the band starts 40 * 0.5625 =
    // 22.5 up and keeps 20 * 0.5625 = 11.25 free on either side. The taller phone stays at scale
    // 1, and its corner box only moves up by the extra 420.
    const Case cases[] = {
        {"centred, reference", 1080, 1920, centred, {440, 910}, {640, 1010}},
        {"centred, half", 540, 960, centred, {220, 455}, {320, 505}},
        {"corner, reference", 1080, 1920, topRight, {760, 1770}, {1060, 1890}},
        {"corner, half", 540, 960, topRight, {380, 885}, {530, 945}},
        {"corner, taller phone", 1080, 2340, topRight, {760, 2190}, {1060, 2310}},
        {"band, reference", 1080, 1920, bottomBand, {20, 40}, {1060, 240}},
        {"band, half", 540, 960, bottomBand, {10, 20}, {530, 120}},
        {"band, landscape", 1920, 1080, bottomBand, {11.25f, 22.5f}, {1908.75f, 135}},
    };
    eng::GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::screen::SetSize(c.width, c.height);
        ExpectRect(MakeWidget(canvas, c.spec)->ScreenRect(), c.min, c.max);
    }
}

TEST_F(Layout, ChildrenLayOutInTheirParentAndScaleWithIt) {
    eng::GameObject* canvas = MakeCanvas();
    eng::RectTransform* panel = MakeWidget(canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    eng::RectTransform* badge = MakeWidget(&panel->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
    // A size is added to the span between the anchors, so -20 on a stretched child leaves a margin
    // of 10 on each side.
    eng::RectTransform* fill = MakeWidget(&panel->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    ExpectRect(badge->ScreenRect(), {450, 920}, {500, 970});
    ExpectRect(fill->ScreenRect(), {450, 920}, {630, 1000});

    // The centre (540, 960) stays put, so the panel's corner moves from (440, 910) to (340, 860),
    // and the badge's offset of 10 becomes 20.
    panel->transform().SetLocalScale({2, 2, 1});  // about the panel's pivot, children included
    ExpectRect(panel->ScreenRect(), {340, 860}, {740, 1060});
    ExpectRect(badge->ScreenRect(), {360, 880}, {460, 980});
    ExpectRect(fill->ScreenRect(), {360, 880}, {720, 1040});
}

TEST_F(Layout, RowPlacesActiveChildrenInOrder) {
    eng::GameObject* canvas = MakeCanvas();
    eng::RectTransform* row = MakeWidget(canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 120}});
    auto* layout = row->gameObject().AddComponent<eng::HorizontalLayout>();
    layout->spacing = 20;
    std::vector<eng::RectTransform*> icons;
    for (float width : {120.0f, 160.0f, 200.0f, 120.0f})
        icons.push_back(MakeWidget(&row->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 120}}));
    icons[1]->gameObject().SetActive(false);

    struct Case {
        const char* name;
        eng::RowAlignment alignment;
        float paddingLeft;
        float lefts[3];
    };
    // The row spans x 40 to 1040. The active icons take 120 + 200 + 120 plus two gaps of 20, which
    // is 480, so centred they start at 540 - 240 = 300 and right-aligned at 1040 - 480 = 560. The
    // hidden icon takes neither width nor gap.
    const Case cases[] = {
        {"centre", eng::RowAlignment::Center, 0, {300, 440, 660}},
        {"left with padding", eng::RowAlignment::Left, 10, {50, 190, 410}},
        {"right", eng::RowAlignment::Right, 0, {560, 700, 920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout->alignment = c.alignment;
        layout->paddingLeft = c.paddingLeft;
        const eng::RectTransform* active[] = {icons[0], icons[2], icons[3]};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(active[i]->ScreenRect().min.x, c.lefts[i], 1e-3) << i;
    }

    // A shrunk (pressed) icon keeps its slot and does not push its neighbours.
    layout->alignment = eng::RowAlignment::Center;
    icons[0]->transform().SetLocalScale({0.95f, 0.95f, 1});
    EXPECT_NEAR(icons[2]->ScreenRect().min.x, 440, 1e-3);
    // The slot still runs from 300 to 420, and the icon shrinks about its middle.
    EXPECT_NEAR(icons[0]->ScreenRect().Center().x, 360, 1e-3);
    // At half the screen size, everything halves.
    eng::screen::SetSize(540, 960);
    EXPECT_NEAR(icons[3]->ScreenRect().min.x, 330, 1e-3);
}

}  // namespace layout_test
