/*
 * Reads vector icons from JSON and draws them into textures. FromJson turns each entry of "shapes"
 * into one path with its fill and stroke, using ParsePathData for those given as path text. Draw
 * then fits the icon's own coordinate box into a target rectangle and paints the shapes in list
 * order, so later ones cover earlier ones. Render does the same on a new texture. A static
 * initializer at the end registers the loader.
 */
#include "platform/render/image/icon.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/render/image/json_params.h"
#include "platform/render/texture.h"

ENG_ENUM(eng::image::FillRule, {"nonZero", 0}, {"evenOdd", 1})

namespace eng {

ENG_REGISTER(VectorIcon)

namespace image {

// Appends to `out` and does not undo it on failure, so a failed parse can leave part of a path
// there. Empty text succeeds and adds nothing. For "m 2 3 4 0 z" the path moves to (2, 3), draws a
// line to (6, 3) and closes, with the current point back at (2, 3).
bool ParsePathData(std::string_view text, VectorPath& out, std::string* error) {
    size_t pos = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " at character " + std::to_string(pos);
        return false;
    };
    auto skip = [&] {
        while (pos < text.size() && (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ',')) ++pos;
    };
    // Numbers need no separator: "10-5" reads as 10 and -5. On failure `pos` stays at the number,
    // so the message points there.
    auto number = [&](float& v) {
        skip();
        const char* begin = text.data() + pos;
        // from_chars does not accept a leading plus sign.
        if (pos < text.size() && text[pos] == '+') ++begin;
        const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), v);
        if (ec != std::errc()) return false;
        pos = static_cast<size_t>(end - text.data());
        return true;
    };
    auto startsNumber = [&] {
        skip();
        return pos < text.size() && (std::isdigit(static_cast<unsigned char>(text[pos])) || text[pos] == '-' ||
                                     text[pos] == '+' || text[pos] == '.');
    };
    Vec2 current(0), start(0);
    char command = 0;
    for (skip(); pos < text.size(); skip()) {
        if (std::isalpha(static_cast<unsigned char>(text[pos])))
            command = text[pos++];
        else if (!command)
            return fail("expected a command letter");
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // Taken once per command, so all points of a relative curve are offsets from where the
        // curve starts, not from each other.
        const Vec2 base = relative ? current : Vec2(0);
        auto point = [&](Vec2& p) {
            if (!number(p.x) || !number(p.y)) return false;
            p += base;
            return true;
        };
        Vec2 a, b, c;
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
            if (!point(a)) return fail("expected x y");
            out.MoveTo(a);
            current = start = a;
            command = relative ? 'l' : 'L';  // further pairs are lines
            continue;
        case 'L':
            if (!point(a)) return fail("expected x y");
            out.LineTo(a);
            current = a;
            break;
        case 'H':
            if (!number(a.x)) return fail("expected x");
            current = {a.x + base.x, current.y};
            out.LineTo(current);
            break;
        case 'V':
            if (!number(a.y)) return fail("expected y");
            current = {current.x, a.y + base.y};
            out.LineTo(current);
            break;
        case 'Q':
            if (!point(a) || !point(b)) return fail("expected cx cy x y");
            out.QuadTo(a, b);
            current = b;
            break;
        case 'C':
            if (!point(a) || !point(b) || !point(c)) return fail("expected c1x c1y c2x c2y x y");
            out.CubicTo(a, b, c);
            current = c;
            break;
        // Clearing the command means numbers straight after a close are an error instead of
        // repeating it.
        case 'Z':
            out.Close();
            current = start;
            command = 0;
            continue;
        default:
            return fail("unknown command " + std::string(1, command));
        }
        // More numbers repeat the command; anything else must be the next command.
        if (!startsNumber() && pos < text.size() && !std::isalpha(static_cast<unsigned char>(text[pos])))
            return fail("unexpected character");
    }
    return true;
}

}  // namespace image

void VectorIcon::Draw(Texture& target, const Vec2& min, const Vec2& max) const {
    const Vec2 box = max - min;
    // One scale for both axes keeps the proportions. An icon of 10 by 20 in a 40 by 40 box gets
    // min(4, 2) = 2 and is drawn 20 by 40, with 10 left free on each side. The tiny lower limits
    // avoid dividing by a zero size.
    const float scale = std::min(box.x / std::max(size.x, 1e-6f), box.y / std::max(size.y, 1e-6f));
    image::VectorCanvas canvas(target);
    canvas.SetTransform(Vec2(scale), min + (box - size * scale) * 0.5f);
    for (const Shape& s : shapes) {
        // The fill goes first so that the stroke lies over its edge.
        if (s.filled) canvas.Fill(s.path, s.fill, s.rule);
        if (s.strokeWidth > 0) canvas.Stroke(s.path, s.strokeWidth, s.stroke);
    }
}

std::shared_ptr<Texture> VectorIcon::Render(int width, int height) const {
    // Starts with zero alpha, so whatever the shapes do not cover stays transparent.
    auto texture = std::make_shared<Texture>(width, height, Color(1, 1, 1, 0));
    Draw(*texture, {0, 0}, {float(texture->Width()), float(texture->Height())});
    texture->Apply();
    return texture;
}

namespace {
// One entry of "shapes": exactly one geometry, a fill and/or a stroke.
VectorIcon::Shape ShapeFromJson(const Json& doc, LoadContext& ctx) {
    JsonParams item(doc, ctx, {});
    VectorIcon::Shape shape;
    int kinds = 0;
    if (item.Has("circle")) {
        const Vec3 c = item.Get<Vec3>("circle", {});
        // Written as a negation so that a NaN radius is refused as well.
        if (!(c.z > 0)) item.Fail("circle", "the radius must be greater than 0");
        shape.path.AddCircle({c.x, c.y}, c.z);
        ++kinds;
    }
    if (item.Has("rect")) {
        // The four numbers are x, y, width and height: 1, 2, 10, 5 gives the corners (1, 2) and
        // (11, 7).
        const Vec4 r = item.Get<Vec4>("rect", {});
        shape.path.AddRoundedRect({r.x, r.y}, {r.x + r.z, r.y + r.w}, item.Get<float>("radius", 0));
        ++kinds;
    }
    for (const char* name : {"polygon", "polyline"}) {
        if (!item.Has(name)) continue;
        const auto points = item.Get<std::vector<Vec2>>(name, {});
        if (points.size() < 2) item.Fail(name, "needs at least two points");
        if (std::string_view(name) == "polygon") {
            shape.path.AddPolygon(points);
        } else {
            for (const Vec2& p : points) shape.path.LineTo(p);
        }
        ++kinds;
    }
    if (item.Has("path")) {
        std::string error;
        if (!image::ParsePathData(item.Get<std::string>("path", ""), shape.path, &error)) item.Fail("path", error);
        ++kinds;
    }
    // Counting every geometry present catches both none and several, including a polygon next to a
    // polyline.
    if (kinds != 1) ctx.Fail("a shape is one of circle, rect, polygon, polyline or path");
    shape.filled = item.Has("fill");
    shape.fill = item.Get<Color>("fill", shape.fill);
    shape.rule = item.Get<image::FillRule>("rule", shape.rule);
    shape.stroke = item.Get<Color>("stroke", shape.stroke);
    // Giving "stroke" alone means a width of 1, and giving "strokeWidth" alone strokes in the
    // default colour. An explicit width of 0 turns the stroke off, which without a fill is refused
    // below.
    shape.strokeWidth = item.Get<float>("strokeWidth", item.Has("stroke") ? 1.0f : 0.0f);
    if (!shape.filled && shape.strokeWidth <= 0) ctx.Fail("a shape needs a fill or a stroke");
    item.Finish();
    return shape;
}
}  // namespace

std::shared_ptr<VectorIcon> VectorIcon::FromJson(const Json& doc, LoadContext& ctx) {
    auto icon = std::make_shared<VectorIcon>();
    JsonParams params(doc, ctx);
    icon->size = params.Get<Vec2>("size", icon->size);
    if (!(icon->size.x > 0 && icon->size.y > 0)) params.Fail("size", "must be greater than 0");
    const Json& list = params.Raw("shapes");
    if (!list.is_array()) params.Fail("shapes", "expected an array of shapes");
    for (size_t i = 0; i < list.size(); ++i) {
        // Lives for one pass of the loop, so the label, such as "shapes[2]" for the third entry,
        // applies to that entry alone.
        FieldScope scope(ctx, "shapes[" + std::to_string(i) + "]");
        icon->shapes.push_back(ShapeFromJson(list[i], ctx));
    }
    params.Finish();
    return icon;
}

namespace {
// Runs during static initialization, before main, so registering must not depend on anything set
// up later. The value itself only gives the lambda a reason to run.
const bool kIconLoader = [] {
    assets::RegisterJsonLoader(VectorIcon::StaticType(), [](const Json& doc, LoadContext& ctx) {
        return std::static_pointer_cast<Asset>(VectorIcon::FromJson(doc, ctx));
    });    return true;
}();
}  // namespace

}  // namespace eng
