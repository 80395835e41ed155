/*
 * Drives buttons with queued pointer events and inspects the triangles that images add to the
 * overlay. Clicks reach a ClickCounter by two routes: a direct subscription to clicked, and
 * onClick entries that name an object and a method. Image tests reduce the overlay to an area,
 * bounds or a colour sequence, so they don't depend on how a shape is split into triangles. The
 * last test loads the same kinds of widget from a scene file and taps one at half the screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/texture.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace widgets_test {

using eng::PointerEventKind;
using eng::Vec2;
using uitest::Placement;

// Registered with the type system so that a scene file can create it by type name and an onClick
// entry can find Pressed by its name.
class ClickCounter : public eng::Component {
    ENG_TYPE(ClickCounter, eng::Component)
public:
    int clicks = 0;
    void Pressed() { ++clicks; }
    static void Reflect(eng::TypeBuilder<ClickCounter>& t) { t.Method("Pressed", &ClickCounter::Pressed); }
};
ENG_REGISTER(ClickCounter)

class Widgets : public uitest::UiTest {
protected:
    // A 200 x 100 button at the screen centre: (440, 910) to (640, 1010) at the reference size.
    eng::Button* MakeButton() {
        eng::RectTransform* rect = MakeWidget(MakeCanvas(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        counter_ = rect->gameObject().AddComponent<ClickCounter>();
        auto* button = rect->gameObject().AddComponent<eng::Button>();
        button->clicked.Subscribe(counter_, &ClickCounter::Pressed);
        return button;
    }
    // Points at the counter on the button made last. The scene owns it, so it must not be used
    // after the engine shuts down, until MakeButton sets it again.
    ClickCounter* counter_ = nullptr;
};

TEST_F(Widgets, ButtonClicksWhenPressAndReleaseLandOnIt) {
    const Vec2 on{540, 960}, nearEdge{445, 915}, off{100, 100};
    struct Case {
        const char* name;
        Vec2 press, release;
        bool sameFrame;
        int clicks;
    };
    // Held, the button is drawn at 0.95, so its left edge moves from 440 to 540 - 95 = 445. The
    // near-edge release is right on that shrunken edge and still has to count.
    const Case cases[] = {
        {"press and release on it", on, on, false, 1},
        {"release near the edge while shrunk", on, nearEdge, false, 1},
        {"tap inside one frame", on, on, true, 1},
        {"slides off before release", on, off, false, 0},
        {"slides on after a press elsewhere", off, on, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Button* button = MakeButton();
        Pointer(PointerEventKind::Down, c.press);
        // For the one-frame tap, both Down and Up are queued before any frame runs, so a button
        // that only looked at the pointer's final state would miss the click.
        if (!c.sameFrame) {
            Frames(1);
            Pointer(PointerEventKind::Move, c.release);
            Frames(1);
        }
        Pointer(PointerEventKind::Up, c.release);
        Frames(1);
        EXPECT_EQ(counter_->clicks, c.clicks);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(button->transform().LocalScale().x, 1);
        // Each case puts a new button in the same place, so the previous one must be gone or it
        // would take the same events. The button pointer is dead from here on.
        eng::Engine::Get().Shutdown();
        eng::Engine::Get().GetInput().Reset();
    }
}

TEST_F(Widgets, HeldButtonShrinksAndWiredCallsReachTheirTarget) {
    eng::Button* button = MakeButton();
    auto* wiredTarget = eng::CurrentScene().CreateObject("Manager")->AddComponent<ClickCounter>();
    // The call is stored as a target object and a method name. It must fire alongside the direct
    // subscription, once per click for each.
    button->onClick.calls.push_back({&wiredTarget->gameObject(), "Pressed"});
    Pointer(PointerEventKind::Down, {540, 960});
    Frames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(eng::GetInput().PointerHeld());  // the game sees the press as well
    EXPECT_NEAR(button->transform().LocalScale().x, 0.95f, 1e-6);
    // The shrink is set from the resting scale, not multiplied in on each frame: four held frames
    // would otherwise give 0.95^4, about 0.81.
    Frames(3);
    EXPECT_NEAR(button->transform().LocalScale().x, 0.95f, 1e-6);
    Pointer(PointerEventKind::Up, {540, 960});
    Frames(1);
    EXPECT_EQ(counter_->clicks, 1);
    EXPECT_EQ(wiredTarget->clicks, 1);
    EXPECT_EQ(button->transform().LocalScale().x, 1);
}

TEST_F(Widgets, HiddenOrNonInteractableButtonsIgnoreThePointer) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "not interactable");
        eng::Button* button = MakeButton();
        Pointer(PointerEventKind::Down, {540, 960});
        Frames(1);
        // The button is taken away in the middle of a press. It must return to full size without
        // waiting for the release, and that release must not count as a click.
        if (hide) button->gameObject().SetActive(false);
        else button->interactable = false;
        Frames(1);
        EXPECT_EQ(button->transform().LocalScale().x, 1);  // let go of the pressed look
        Pointer(PointerEventKind::Up, {540, 960});
        Frames(1);
        EXPECT_EQ(counter_->clicks, 0);
        eng::Engine::Get().Shutdown();
        eng::Engine::Get().GetInput().Reset();
    }
}

// Area covered by the overlay's triangles, and their bounds.
struct Coverage {
    double area = 0;
    Vec2 min{1e9f}, max{-1e9f};
    size_t triangles = 0;
};
// With no triangles, min stays at 1e9 and max at -1e9, which is what the empty fill case expects.
Coverage Cover(const eng::OverlayList& list) {
    Coverage c;
    for (const auto& batch : list.Batches())
        for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
            const Vec2 a = batch.vertices[i].position, b = batch.vertices[i + 1].position, d = batch.vertices[i + 2].position;
            // Half the cross product of two edges. The absolute value makes winding irrelevant,
            // and overlapping triangles count twice, so a shape drawn over itself shows up as too
            // much area.
            c.area += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5;
            for (const Vec2& p : {a, b, d}) {
                c.min = glm::min(c.min, p);
                c.max = glm::max(c.max, p);
            }
            ++c.triangles;
        }
    return c;
}

TEST_F(Widgets, ImageFillCoversItsShare) {
    struct Case {
        const char* name;
        eng::FillMethod method;
        float amount, cornerRadius;
        double share;
        Vec2 min, max;  // bounds of what is drawn
    };
    constexpr double kRounded = 1 - (4 - 3.14159265) * 400 / 20000;  // radius 20 on 200 x 100
    // Radial fill goes by angle: 0.7 is 252 degrees, 27 past the bottom-left corner.
    const double kRadialMost = 0.625 + (1 - std::tan(glm::radians(18.0))) / 8;
    // Radial fill runs clockwise from the top, with angles taken as if the box were square, so the
    // corners lie at 45, 135 and 225 degrees. At 252 degrees five whole eighths are covered
    // (0.625). The last eighth stops 18 degrees short of the middle of the left edge and so lacks
    // tan 18 = 0.325 of its area: 0.625 + 0.675 / 8 = 0.709. The plain case passes 0.3 to show
    // that the amount is ignored without a fill method.
    const Case cases[] = {
        {"plain", eng::FillMethod::None, 0.3f, 0, 1, {440, 910}, {640, 1010}},
        {"horizontal", eng::FillMethod::Horizontal, 0.25f, 0, 0.25, {440, 910}, {490, 1010}},
        {"radial eighth reaches the top-right corner", eng::FillMethod::Radial, 0.125f, 0, 0.125, {540, 960}, {640, 1010}},
        {"radial quarter", eng::FillMethod::Radial, 0.25f, 0, 0.25, {540, 960}, {640, 1010}},
        {"radial most", eng::FillMethod::Radial, 0.7f, 0, kRadialMost, {440, 910}, {640, 1010}},
        {"empty", eng::FillMethod::Horizontal, 0, 0, 0, {1e9f, 1e9f}, {-1e9f, -1e9f}},
        {"rounded", eng::FillMethod::None, 1, 20, kRounded, {440, 910}, {640, 1010}},
    };
    eng::GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RectTransform* rect = MakeWidget(canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        auto* image = rect->gameObject().AddComponent<eng::Image>();
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->cornerRadius = c.cornerRadius;
        const Coverage cover = Cover(Overlay());
        // The tolerance is 40 of the 20000 square pixels, room for rounded corners made of
        // straight segments. The four corners remove about 343, so square ones would still fail.
        EXPECT_NEAR(cover.area / 20000, c.share, 2e-3);
        EXPECT_NEAR(cover.min.x, c.min.x, 1e-3);
        EXPECT_NEAR(cover.min.y, c.min.y, 1e-3);
        EXPECT_NEAR(cover.max.x, c.max.x, 1e-3);
        EXPECT_NEAR(cover.max.y, c.max.y, 1e-3);
        // The old image has to be gone before the next overlay is built, since its triangles would
        // be added to the next case's area.
        eng::CurrentScene().Destroy(&rect->gameObject());
        Frames(1);
    }
}

TEST_F(Widgets, PictureKeepsItsAspectAndMapsItsTexture) {
    auto picture = std::make_shared<eng::Texture>(64, 32);
    eng::RectTransform* rect = MakeWidget(MakeCanvas(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    auto* image = rect->gameObject().AddComponent<eng::Image>();
    image->picture = picture;
    image->preserveAspect = true;
    const eng::OverlayList list = Overlay();
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, picture.get());
    const Coverage cover = Cover(list);
    // A 2:1 picture in a 100 x 100 box keeps the full width and half the height, so it is centred
    // with 25 free below and above: 910 + 25 = 935.
    EXPECT_NEAR(cover.min.y, 935, 1e-3);
    EXPECT_NEAR(cover.max.y, 985, 1e-3);
    // The texture must span the fitted 100 x 50 area rather than the whole box, with v growing
    // upwards along with screen y.
    for (const auto& v : list.Batches()[0].vertices) {
        EXPECT_NEAR(v.uv.x, (v.position.x - 490) / 100, 1e-5);
        EXPECT_NEAR(v.uv.y, (v.position.y - 935) / 50, 1e-5);
    }
}

TEST_F(Widgets, DrawOrderFollowsSortOrderThenHierarchy) {
    const eng::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    auto add = [&](eng::GameObject* parent, const eng::Color& colour) {
        auto* image = MakeWidget(parent, {})->gameObject().AddComponent<eng::Image>();
        image->color = colour;
        return image;
    };
    // The canvas with the higher sort order is made first, so drawing in order of creation would
    // give red first and fail.
    eng::GameObject* front = MakeCanvas(1);
    eng::GameObject* back = MakeCanvas(0);
    add(front, red);
    eng::Image* panel = add(back, green);
    add(&panel->gameObject(), blue);
    // Grey marks what must not be drawn, and each grey image is hidden differently: by an inactive
    // object, a disabled component, or an inactive canvas above it.
    add(&panel->gameObject(), grey)->gameObject().SetActive(false);
    add(&panel->gameObject(), grey)->SetEnabled(false);
    add(MakeCanvas(5), grey)->gameObject().transform().Parent()->gameObject().SetActive(false);

    // Runs of equally coloured vertices collapse to one entry, so the result is the paint order
    // however the images are batched.
    std::vector<eng::Color> order;
    const eng::OverlayList list = Overlay();  // the loop must not outlive the list it walks
    for (const auto& batch : list.Batches())
        for (const auto& v : batch.vertices)
            if (order.empty() || order.back() != v.color) order.push_back(v.color);
    EXPECT_EQ(order, (std::vector<eng::Color>{green, blue, red}));
}

TEST_F(Widgets, WidgetsLoadFromSceneFiles) {
    WriteAsset("Scenes/Ui.json", R"({"type": "Scene", "objects": [
      {"name": "Manager", "components": [{"type": "ClickCounter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
        {"name": "Start", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 300], "size": [700, 180]},
          {"type": "Image", "color": [0.2, 0.7, 0.3], "cornerRadius": 40},
          {"type": "Button", "onClick": [{"object": "Manager", "method": "Pressed"}]}],
         "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          {"type": "Text", "text": "START", "fontSize": 72, "bold": true, "outlineWidth": 3}]}]},
        {"name": "Icons", "components": [{"type": "RectTransform", "size": [900, 120]},
          {"type": "HorizontalLayout", "spacing": 12, "alignment": "left"}]},
        {"name": "Bar", "components": [{"type": "RectTransform"},
          {"type": "Image", "fillMethod": "radial", "fillAmount": 0.5}]}]}]})");
    eng::Engine::Get().LoadSceneNow("Ui");
    auto* counter = eng::CurrentScene().Find("Manager")->GetComponent<ClickCounter>();
    auto* label = eng::CurrentScene().Find("Canvas/Start/Label")->GetComponent<eng::Text>();
    ASSERT_TRUE(counter && label);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(eng::CurrentScene().Find("Canvas/Icons")->GetComponent<eng::HorizontalLayout>()->alignment,
              eng::RowAlignment::Left);

    // The size changes after loading, so the button's place has to be worked out from the current
    // screen and not fixed at load time.
    eng::screen::SetSize(540, 960);
    // At the reference size the button spans x 190 to 890 and y 300 to 480. Halved, its centre is
    // (270, 195), where the stretched label also lies, so the label must not swallow the tap.
    Pointer(PointerEventKind::Down, {270, 195});  // the button spans y 150..240 at half size
    Pointer(PointerEventKind::Up, {270, 195});
    Frames(1);
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace widgets_test
