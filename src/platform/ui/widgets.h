#pragma once
// Interface widgets on the screen overlay. They are laid out at the reference size 1080 x 1920
// and scaled to the screen by min(width / 1080, height / 1920): the whole reference area always
// fits, and the screen's longer side gives the canvas extra room that stretched anchors reach.
//
// A Canvas is the root of a widget tree; each widget object has a RectTransform. Drawing goes by
// canvas sort order, then hierarchy order (parents under their children). Inactive objects and
// disabled widgets draw nothing. Widgets never swallow the pointer: a press on a button is also a
// press for the game.
#include <memory>

#include "platform/core/object.h"

namespace eng {

class OverlayList;
class Texture;

// A rectangle in screen pixels, from the bottom-left corner, y up.
struct UiRect {
    Vec2 min{0}, max{0};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a widget lies and how many screen pixels one of its reference pixels covers (the canvas
// scale times the scales of the widget and its ancestors).
struct UiFrame {
    UiRect rect;
    Vec2 unit{1};
};

namespace ui {
float CanvasScale();
UiFrame ScreenFrame();  // the whole screen, at the canvas scale
bool PointerOver(const UiRect& rect);
// A plain rectangle, its corners rounded by `cornerRadius` pixels, for overlays drawn from code.
void FillRoundedRect(OverlayList& list, const UiRect& rect, float cornerRadius, const Color& color);
}  // namespace ui

class Canvas : public Component {
    ENG_TYPE(Canvas, Component)
public:
    int sortOrder = 0;  // higher draws later, over lower
    void Awake() override;
    static void Reflect(TypeBuilder<Canvas>& t);
};

// A widget's rectangle relative to its parent's (or the screen's for a canvas's children).
// The anchors are fractions of the parent rectangle; `size` is added to the span between them
// (with both anchors equal it is simply the size), and `anchoredPosition` moves the pivot away
// from its anchor point, both in reference pixels. The object's local scale scales the rectangle
// and its children about the pivot.
class RectTransform : public Component {
    ENG_TYPE(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f}, anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 size{100};

    UiRect ScreenRect() const { return Frame().rect; }
    UiFrame Frame() const;
    // Laid out inside `parent`, the frame of the parent widget.
    UiFrame FrameIn(const UiFrame& parent) const;
    // Width and pivot before any row placement and scale, inside `parent`.
    UiRect UnscaledRectIn(const UiFrame& parent, Vec2* pivotPoint = nullptr) const;
    UiFrame ParentFrame() const;

    static void Reflect(TypeBuilder<RectTransform>& t);
};

enum class RowAlignment { Left, Center, Right };

// Places its active child widgets side by side, left to right in child order, `spacing` apart;
// each keeps its own width and vertical placement.
class HorizontalLayout : public Component {
    ENG_TYPE(HorizontalLayout, Component)
public:
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0;
    RowAlignment alignment = RowAlignment::Center;

    // Left edge in pixels of `child`'s slot inside this row's frame.
    float SlotLeft(const RectTransform& child, const UiFrame& rowFrame) const;
    static void Reflect(TypeBuilder<HorizontalLayout>& t);
};

// Base of everything that draws on the overlay.
class Graphic : public Component {
    ENG_TYPE(Graphic, Component)
public:
    Color color{1, 1, 1, 1};
    virtual void Draw(OverlayList& list, const UiFrame& frame) const = 0;
    static void Reflect(TypeBuilder<Graphic>& t);
};

enum class FillMethod { None, Horizontal, Radial };

class Image : public Graphic {
    ENG_TYPE(Image, Graphic)
public:
    std::shared_ptr<Texture> picture;  // none: plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // horizontal: from the left; radial: clockwise from the top
    bool preserveAspect = false;  // fits the picture inside the rectangle, centred
    float cornerRadius = 0;       // reference pixels: a rounded rectangle

    void Draw(OverlayList& list, const UiFrame& frame) const override;
    static void Reflect(TypeBuilder<Image>& t);
};

// Calls its bound methods when a press and its release both land on it; shrinks while held.
class Button : public Component {
    ENG_TYPE(Button, Component)
public:
    WiredCallbacks onClick;  // authored in scene files
    Callbacks<> clicked;     // subscribed from code
    bool interactable = true;
    float pressedScale = 0.95f;

    bool IsPressed() const { return pressed_; }
    void Update() override;
    void OnDisable() override { Release(); }
    static void Reflect(TypeBuilder<Button>& t);

private:
    void Release();
    UiRect RestingRect(const RectTransform& rect) const;
    bool pressed_ = false;
    Vec3 restScale_{1};
};

}  // namespace eng

ENG_ENUM(eng::RowAlignment, {"left", 0}, {"center", 1}, {"right", 2})
ENG_ENUM(eng::FillMethod, {"none", 0}, {"horizontal", 1}, {"radial", 2})
