/*
 * Lays out widgets, turns them into overlay triangles and runs button presses. No rectangle is
 * stored: Frame climbs through the parents for their frames, while DrawTree hands frames down from
 * parent to child, and both go through FrameIn. The first Canvas to wake registers DrawCanvases,
 * which walks the shared list that Awake fills. Image builds a closed outline and cuts or fans it
 * by its fill method. Button only changes its object's local scale, which the next layout picks
 * up.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/overlay.h"
#include "platform/render/texture.h"

namespace eng {

ENG_REGISTER(Canvas)
ENG_REGISTER(RectTransform)
ENG_REGISTER(HorizontalLayout)
ENG_REGISTER(Graphic)
ENG_REGISTER(Image)
ENG_REGISTER(Button)

// ---- screen and layout ---------------------------------------------------------------------------

namespace ui {

// A 540 x 1200 screen gives min(0.5, 0.625) = 0.5, so the canvas there spans 1080 x 2400 reference
// pixels.
float CanvasScale() {
    return std::min(static_cast<float>(screen::Width()) / screen::kReferenceWidth,
                    static_cast<float>(screen::Height()) / screen::kReferenceHeight);
}

UiFrame ScreenFrame() {
    return {{{0, 0}, {static_cast<float>(screen::Width()), static_cast<float>(screen::Height())}}, Vec2(CanvasScale())};
}

bool PointerOver(const UiRect& rect) { return rect.Contains(GetInput().PointerPosition()); }

}  // namespace ui

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("size", &RectTransform::size);
}

// Ancestors without a RectTransform are passed over, their scale included. The rectangle is looked
// for before the Canvas, so a canvas object that has its own RectTransform still serves as the
// parent.
UiFrame RectTransform::ParentFrame() const {
    for (const Transform* p = transform().Parent(); p; p = p->Parent()) {
        if (const auto* rect = p->gameObject().GetComponent<RectTransform>()) return rect->Frame();
        if (p->gameObject().GetComponent<Canvas>()) break;
    }
    return ui::ScreenFrame();
}

UiFrame RectTransform::Frame() const { return FrameIn(ParentFrame()); }

// With a parent 0..1080 wide at unit 1, both anchors and the pivot at 0.5 and size 100, the pivot
// lands at 540 and the rectangle covers 490..590. With anchors 0 and 1 and size -40 it is 1040
// wide and covers 20..1060.
UiRect RectTransform::UnscaledRectIn(const UiFrame& parent, Vec2* pivotPoint) const {
    const Vec2 span = parent.rect.Size();
    const Vec2 anchorLow = parent.rect.min + span * anchorMin;
    const Vec2 anchorSpan = span * (anchorMax - anchorMin);
    const Vec2 pixels = anchorSpan + size * parent.unit;
    const Vec2 pivotAt = anchorLow + anchorSpan * pivot + anchoredPosition * parent.unit;
    if (pivotPoint) *pivotPoint = pivotAt;
    return {pivotAt - pixels * pivot, pivotAt + pixels * (Vec2(1) - pivot)};
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
    Vec2 pivotAt;
    UiRect rect = UnscaledRectIn(parent, &pivotAt);
    if (const Transform* p = transform().Parent())
        if (const auto* row = p->gameObject().GetComponent<HorizontalLayout>(); row && row->Enabled()) {
            // The row decides only x. The pivot moves by the same amount, so that the scale below
            // shrinks the widget about its place in the slot.
            const float dx = row->SlotLeft(*this, parent) - rect.min.x;
            rect.min.x += dx;
            rect.max.x += dx;
            pivotAt.x += dx;
        }
    // Scale comes last, after the slot is known. It also goes into the unit, which carries it on
    // to children and to lengths such as the corner radius.
    const Vec2 scale(transform().LocalScale());
    return {{pivotAt + (rect.min - pivotAt) * scale, pivotAt + (rect.max - pivotAt) * scale}, parent.unit * scale};
}

void HorizontalLayout::Reflect(TypeBuilder<HorizontalLayout>& t) {
    t.Field("spacing", &HorizontalLayout::spacing)
        .Field("paddingLeft", &HorizontalLayout::paddingLeft)
        .Field("paddingRight", &HorizontalLayout::paddingRight)
        .Field("alignment", &HorizontalLayout::alignment);
}

// Children 100 and 200 wide with spacing 10, centred in a row 0..500 without padding, total 310
// and start at 95, so the second child's left edge is 95 + 110 = 205.
float HorizontalLayout::SlotLeft(const RectTransform& child, const UiFrame& rowFrame) const {
    // Widths come before scale, so a pressed (shrunk) child does not move its neighbours.
    float total = 0, before = 0;
    int placed = 0;
    for (const Transform* c : transform().Children()) {
        const GameObject& o = c->gameObject();
        const auto* rect = o.GetComponent<RectTransform>();
        // Children skipped here take neither width nor spacing, so the row closes up when one is
        // switched off.
        if (!rect || !o.ActiveSelf()) continue;
        // Has to be read before the child's own width joins the total.
        if (rect == &child) before = total + (placed > 0 ? spacing * rowFrame.unit.x : 0);
        total += (placed > 0 ? spacing * rowFrame.unit.x : 0) + rect->UnscaledRectIn(rowFrame).Size().x;
        ++placed;
    }
    const UiRect& r = rowFrame.rect;
    const float left = r.min.x + paddingLeft * rowFrame.unit.x, right = r.max.x - paddingRight * rowFrame.unit.x;
    float start = left;
    if (alignment == RowAlignment::Center) start = (left + right - total) * 0.5f;
    if (alignment == RowAlignment::Right) start = right - total;
    return start + before;
}

// ---- drawing -------------------------------------------------------------------------------------

namespace {

// Handles let a destroyed canvas read as null, and DrawCanvases then drops it from the list.
std::vector<Handle<Canvas>>& Canvases() {
    static std::vector<Handle<Canvas>> canvases;  // creation order
    return canvases;
}

// An object's own graphics come before its children, so children cover them. An object without a
// RectTransform passes its parent's frame on unchanged, and a disabled graphic does not stop its
// children from drawing.
void DrawTree(const GameObject& object, const UiFrame& parentFrame, OverlayList& list) {
    if (!object.ActiveInHierarchy()) return;
    const auto* rect = object.GetComponent<RectTransform>();
    const UiFrame frame = rect ? rect->FrameIn(parentFrame) : parentFrame;
    for (const auto& c : object.Components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->Enabled() && !g->IsDestroyPending())
            g->Draw(list, frame);
    // A nested canvas has its own entry in Canvases() and is drawn from there; descending into it
    // here would draw it twice.
    for (const Transform* child : object.transform().Children())
        if (!child->gameObject().GetComponent<Canvas>()) DrawTree(child->gameObject(), frame, list);
}

void DrawCanvases(OverlayList& list) {
    auto& all = Canvases();
    // Must come first: the loop below uses Get() without a null check.
    std::erase_if(all, [](const Handle<Canvas>& h) { return !h.Get(); });
    std::vector<const Canvas*> live;
    for (const auto& h : all)
        if (const Canvas* c = h.Get(); c->IsActiveAndEnabled() && !c->IsDestroyPending()) live.push_back(c);
    // The stable sort keeps canvases of equal sortOrder in the order they woke.
    std::stable_sort(live.begin(), live.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* c : live) DrawTree(c->gameObject(), ui::ScreenFrame(), list);
}

}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.Field("sortOrder", &Canvas::sortOrder); }

void Canvas::Awake() {
    // The static initialiser runs once, however many canvases wake; a second registration would
    // draw every canvas again.
    static const int producer = AddOverlayProducer(DrawCanvases);
    (void)producer;
    Canvases().emplace_back(this);
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) { t.Field("color", &Graphic::color); }

// ---- images --------------------------------------------------------------------------------------

namespace {

// The outline of a (rounded) rectangle, clockwise from the middle of its top edge, closed.
std::vector<Vec2> Outline(const UiRect& r, float radius) {
    // Starting at the top middle lets the radial fill walk the points from angle 0 upward.
    std::vector<Vec2> points{{r.Center().x, r.max.y}};
    // A radius above half the shorter side would make the arcs overlap: 50 on a 100 x 40 rectangle
    // becomes 20.
    radius = std::min({radius, r.Size().x * 0.5f, r.Size().y * 0.5f});
    const Vec2 corners[4] = {{r.max.x - radius, r.max.y - radius}, {r.max.x - radius, r.min.y + radius},
                             {r.min.x + radius, r.min.y + radius}, {r.min.x + radius, r.max.y - radius}};
    // About one segment per 3 pixels of radius: 30 gives 10, 6 is raised to 3 and 90 is cut to 16.
    // Up to half a pixel the corner is a single point.
    const int segments = radius > 0.5f ? std::clamp(static_cast<int>(radius / 3), 3, 16) : 0;
    for (int c = 0; c < 4; ++c) {
        const float from = glm::radians(90.0f - 90.0f * static_cast<float>(c));  // each corner turns a quarter clockwise
        for (int s = 0; s <= segments; ++s) {
            const float a = from - glm::radians(90.0f) * static_cast<float>(s) / static_cast<float>(std::max(segments, 1));
            points.push_back(corners[c] + radius * Vec2(std::cos(a), std::sin(a)));
            if (segments == 0) break;
        }
    }
    points.push_back(points.front());
    return points;
}

// Keeps the part of a convex polygon left of x = cut.
std::vector<Vec2> ClipLeftOf(const std::vector<Vec2>& polygon, float cut) {
    // Expects a closed polygon, so that the last edge is visited too, and returns an open one, as
    // FillConvex takes it.
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[i + 1];
        const bool aIn = a.x <= cut, bIn = b.x <= cut;
        if (aIn) out.push_back(a);
        // One end in and one out means a.x and b.x differ, so the divisor is never zero.
        if (aIn != bIn) out.push_back(a + (b - a) * ((cut - a.x) / (b.x - a.x)));
    }
    return out;
}

float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// A convex polygon as a fan from its first point; texture coordinates span `r`.
void FillConvex(OverlayList& list, const std::vector<Vec2>& polygon, const UiRect& r, const Color& color,
                const Texture* texture) {
    // Callers rule out an empty rectangle first, since its size is a divisor here. Fewer than
    // three points draw nothing.
    const Vec2 size = r.Size();
    auto vertex = [&](const Vec2& p) { return OverlayVertex{p, (p - r.min) / size, color}; };
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        list.AddTriangle(vertex(polygon[0]), vertex(polygon[i]), vertex(polygon[i + 1]), texture);
}

// Clockwise angle from straight up, 0..2pi, of an offset from the centre.
float AngleFromTop(const Vec2& d) {
    // With x passed first, up is 0 and right is pi/2; left comes out as -pi/2 and is wrapped to
    // 3pi/2.
    const float a = std::atan2(d.x, d.y);
    return a < 0 ? a + glm::two_pi<float>() : a;
}

}  // namespace

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("picture", &Image::picture)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius);
}

void Image::Draw(OverlayList& list, const UiFrame& frame) const {
    UiRect r = frame.rect;
    if (preserveAspect && picture && picture->Width() > 0 && picture->Height() > 0) {
        const float aspect = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
        Vec2 s = r.Size();
        // A 200 x 100 picture in a 300 x 300 rectangle has aspect 2, keeps width 300 and gets
        // height 150.
        if (s.x > s.y * aspect) s.x = s.y * aspect;
        else s.y = s.x / aspect;
        r = {r.Center() - s * 0.5f, r.Center() + s * 0.5f};
    }
    const Vec2 size = r.Size();
    const float amount = fillMethod == FillMethod::None ? 1.0f : Clamp01(fillAmount);
    if (size.x <= 0 || size.y <= 0 || amount <= 0 || color.a <= 0) return;

    const Texture* texture = picture.get();
    // Texture coordinates follow the whole rectangle, so a partial fill uncovers the picture
    // instead of squeezing it.
    auto vertex = [&](const Vec2& p) { return OverlayVertex{p, (p - r.min) / size, color}; };
    const std::vector<Vec2> outline = Outline(r, cornerRadius * std::min(frame.unit.x, frame.unit.y));
    const Vec2 centre = r.Center();

    if (fillMethod == FillMethod::Radial && amount < 1) {
        // A fan from the centre up to the fill angle, measured on the rectangle squashed to a
        // square so that an eighth always reaches the top-right corner.
        const Vec2 half = size * 0.5f;
        const float end = amount * glm::two_pi<float>();
        for (size_t i = 0; i + 1 < outline.size(); ++i) {
            const Vec2 a = outline[i], b = outline[i + 1];
            // The first and last outline points are the same spot straight up, so their angles are
            // set by hand to 0 and a full turn.
            const float angleA = i == 0 ? 0.0f : AngleFromTop((a - centre) / half);
            const float angleB = i + 2 == outline.size() ? glm::two_pi<float>() : AngleFromTop((b - centre) / half);
            // Angles rise along the clockwise outline, so nothing after this edge can be inside
            // the fill.
            if (angleA >= end) break;
            Vec2 tip = b;
            if (angleB > end) {
                const Vec2 dir(std::sin(end), std::cos(end));
                const Vec2 qa = (a - centre) / half, qb = (b - centre) / half;
                // Solves for the point of the edge that lies along dir. At amount 1/16 with square
                // corners, the first edge runs from (0, 1) to (1, 1) and t is about 0.41.
                // Squashing is linear, so the same t holds on the unsquashed edge.
                const float t = -Cross(dir, qa) / Cross(dir, qb - qa);
                tip = a + (b - a) * t;
            }
            list.AddTriangle(vertex(centre), vertex(a), vertex(tip), texture);
        }
        return;
    }
    // Both branches yield an open polygon; the full shape drops the repeated closing point.
    const std::vector<Vec2> shape = fillMethod == FillMethod::Horizontal && amount < 1
                                        ? ClipLeftOf(outline, r.min.x + size.x * amount)
                                        : std::vector<Vec2>(outline.begin(), outline.end() - 1);
    FillConvex(list, shape, r, color, texture);
}

// The radius is already in screen pixels here, with no unit applied as Image::Draw does.
void ui::FillRoundedRect(OverlayList& list, const UiRect& rect, float cornerRadius, const Color& color) {
    if (rect.Size().x <= 0 || rect.Size().y <= 0 || color.a <= 0) return;
    const std::vector<Vec2> outline = Outline(rect, cornerRadius);
    FillConvex(list, std::vector<Vec2>(outline.begin(), outline.end() - 1), rect, color, nullptr);
}

// ---- buttons -------------------------------------------------------------------------------------

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable).Field("pressedScale", &Button::pressedScale);
}

void Button::Update() {
    const Input& input = GetInput();
    const auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || !interactable) {
        // Losing interactability during a press restores the scale and drops the click.
        Release();
        return;
    }
    const bool over = ui::PointerOver(RestingRect(*rect));
    if (input.PointerDown() && over && !pressed_) {
        pressed_ = true;
        // Saved only when a press begins; saving while held would record the shrunk scale as the
        // resting one.
        restScale_ = transform().LocalScale();
        transform().SetLocalScale(restScale_ * pressedScale);
    }
    if (input.PointerUp() && pressed_) {
        // The press ends before the callbacks run, so handlers find IsPressed() false and the
        // resting scale restored.
        Release();
        if (over) {
            onClick.Raise();
            clicked.Raise();
        }
    }
}

UiRect Button::RestingRect(const RectTransform& rect) const {
    // Hit tests ignore the shrink while held, so a release near the edge still counts.
    UiRect r = rect.ScreenRect();
    if (!pressed_ || pressedScale <= 0) return r;
    // Scaling about the pivot leaves it at the same fraction of the rectangle, so it can be found
    // from the shrunk one. With pivot 0.5 and scale 0.95, 200..295 grows back to 197.5..297.5.
    const Vec2 pivotAt = r.min + r.Size() * rect.pivot;
    return {pivotAt + (r.min - pivotAt) / pressedScale, pivotAt + (r.max - pivotAt) / pressedScale};
}

// Called on every idle update of a non-interactable button, so without the check it would keep
// overwriting the object's scale with restScale_.
void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    transform().SetLocalScale(restScale_);
}

}  // namespace eng
