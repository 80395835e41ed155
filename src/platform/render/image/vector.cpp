/*
 * Draws vector paths into a texture with smooth edges. A path records verbs and points, which are
 * flattened into straight-edged contours in pixel coordinates; a stroke is then rebuilt as a set
 * of filled pieces. The contours become one coverage value per pixel by summing signed edge areas
 * along each row, and the canvas blends the colour by that coverage. Winding direction matters
 * throughout: pieces that wind the same way add up under the non-zero rule, while opposite ones
 * would cancel.
 */
#include "platform/render/image/vector.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace eng::image {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 0.2f;  // pixels a flattened curve may stray
constexpr float kArc = 0.5522847f;  // cubic control distance of a quarter circle of radius 1

// Shoelace sum: positive for counter-clockwise points with y up, negative for clockwise, 0 for an
// empty list. A unit square taken counter-clockwise gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return a * 0.5f;
}

Contour ClosedCounterClockwise(std::vector<Vec2> points) {
    if (SignedArea(points) < 0) std::reverse(points.begin(), points.end());
    return {std::move(points), true};
}

// Signed area accumulation: every edge adds, per pixel, the area it sweeps to its right (and
// what passes beyond carries on through the row's running sum). A row's running sum is then the
// winding-weighted coverage. Rows are (width + 2) wide so edges at the right border still fit.
class Accumulator {
public:
    Accumulator(int width, int height) : w_(width), h_(height), acc_(static_cast<size_t>(width + 2) * height, 0.0f) {}

    // Splits at the left and right borders, then squeezes what lies outside onto them: coverage
    // to the right of an edge left of the grid is the same as of one on its border.
    void Line(const Vec2& a, const Vec2& b) {
        // Room for the start, at most two border crossings and the end.
        float cuts[4] = {0};
        int count = 1;
        for (const float border : {0.0f, float(w_)}) {
            // A vertical edge never crosses a side border; -1 fails the test below and avoids
            // dividing by zero.
            const float t = a.x != b.x ? (border - a.x) / (b.x - a.x) : -1.0f;
            if (t > 0 && t < 1) cuts[count++] = t;
        }
        // The left border is tested first, but an edge running leftwards meets the right one
        // earlier. At width 10, going from x = 15 to -5 finds 0.75, then 0.25, and the cuts must
        // ascend.
        if (count == 3 && cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
        cuts[count++] = 1;
        for (int i = 0; i + 1 < count; ++i) {
            Vec2 p = glm::mix(a, b, cuts[i]), q = glm::mix(a, b, cuts[i + 1]);
            // After the cuts each piece lies wholly on one side of a border, so clamping turns an
            // outside piece into a vertical line of the same height and leaves inside pieces
            // unchanged.
            p.x = Clamp(p.x, 0, float(w_));
            q.x = Clamp(q.x, 0, float(w_));
            RowLine(p, q);
        }
    }

    // The sum restarts on each row. Its absolute value makes both winding directions fill, and the
    // even-odd branch folds it into a triangle wave: 1 gives 1, 1.5 gives 0.5, 2 gives 0.
    std::vector<float> Coverage(FillRule rule) const {
        std::vector<float> out(static_cast<size_t>(w_) * h_);
        for (int y = 0; y < h_; ++y) {
            const float* row = &acc_[static_cast<size_t>(y) * (w_ + 2)];
            float sum = 0;
            for (int x = 0; x < w_; ++x) {
                sum += row[x];
                float c = std::abs(sum);
                if (rule == FillRule::NonZero)
                    c = std::min(c, 1.0f);
                else
                    c = 1.0f - std::abs(1.0f - std::fmod(c, 2.0f));
                out[static_cast<size_t>(y) * w_ + x] = c;
            }
        }
        return out;
    }

private:
    void RowLine(Vec2 p0, Vec2 p1) {
        // A level edge sweeps no area, and returning here also keeps the slope below from dividing
        // by zero.
        if (p0.y == p1.y) return;
        // Upward edges count +1 and downward ones -1. The swap lets the loop always climb, with
        // `dir` remembering the original direction.
        float dir = 1;
        if (p0.y > p1.y) {
            dir = -1;
            std::swap(p0, p1);
        }
        if (p1.y <= 0 || p0.y >= float(h_)) return;
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        int y = static_cast<int>(std::floor(p0.y));
        if (p0.y < 0) {
            // Moves x to where the edge crosses y = 0: starting at y = -2 with slope 0.5, x grows
            // by 1.
            x -= p0.y * dxdy;
            y = 0;
        }
        const int yEnd = std::min(h_, static_cast<int>(std::ceil(p1.y)));
        for (; y < yEnd; ++y) {
            float* row = &acc_[static_cast<size_t>(y) * (w_ + 2)];
            // The height of the edge within this row, less than 1 in the rows where it starts or
            // ends partway.
            const float dy = std::min(float(y + 1), p1.y) - std::max(float(y), p0.y);
            const float xNext = x + dxdy * dy;
            const float d = dy * dir;
            // x is built up by repeated addition, so rounding may carry it slightly past a border;
            // the clamp keeps the column indices within the row.
            const float x0 = Clamp(std::min(x, xNext), 0, float(w_)), x1 = Clamp(std::max(x, xNext), 0, float(w_));
            const float x0Floor = std::floor(x0), x1Ceil = std::ceil(x1);
            const int x0i = static_cast<int>(x0Floor), x1i = static_cast<int>(x1Ceil);
            if (x1i <= x0i + 1) {  // within one pixel: split by the mean x
                // A full-height edge at x = 2.25 adds 0.75 to column 2 and 0.25 to column 3, so
                // the running sum is 0.75 there and 1 from then on.
                const float xm = 0.5f * (x0 + x1) - x0Floor;
                row[x0i] += d - d * xm;
                row[x0i + 1] += d * xm;
            } else {  // across several: a trapezoid ramp
                // The additions total `d`, so pixels beyond the edge see its full height. For x
                // from 0.5 to 2.5 over a full row, s is 0.5 and the columns get 0.0625, 0.4375,
                // 0.4375 and 0.0625, giving running sums of 0.0625, 0.5, 0.9375 and 1.
                const float s = 1.0f / (x1 - x0);
                const float x0f = x0 - x0Floor;
                const float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
                const float x1f = x1 - x1Ceil + 1;
                const float am = 0.5f * s * x1f * x1f;
                row[x0i] += d * a0;
                if (x1i == x0i + 2) {
                    row[x0i + 1] += d * (1 - a0 - am);
                } else {
                    const float a1 = s * (1.5f - x0f);
                    row[x0i + 1] += d * (a1 - a0);
                    for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
                    const float a2 = a1 + float(x1i - x0i - 3) * s;
                    row[x1i - 1] += d * (1 - a2 - am);
                }
                row[x1i] += d * am;
            }
            x = xNext;
        }
    }

    int w_, h_;
    std::vector<float> acc_;
};

// `deviation` is how far a single chord would stray. That gap shrinks with the square of the step
// count, hence the root: 2 pixels at tolerance 0.2 gives sqrt(10), rounded up to 4 steps.
int CurveSteps(float deviation, float tolerance) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / tolerance))), 1, 256);
}
}  // namespace

// Verbs and points are separate lists that Flatten walks in step: a move or line owns one point, a
// quad two, a cubic three and a close none. A new verb must keep to this.
VectorPath& VectorPath::MoveTo(const Vec2& p) {
    verbs_.push_back(Verb::Move);
    points_.push_back(p);
    return *this;
}
VectorPath& VectorPath::LineTo(const Vec2& p) {
    // Drawing on an empty path starts it instead, here and in the curve methods, so the first verb
    // is always a move and Flatten has a contour to add to.
    if (verbs_.empty()) return MoveTo(p);
    verbs_.push_back(Verb::Line);
    points_.push_back(p);
    return *this;
}
VectorPath& VectorPath::QuadTo(const Vec2& control, const Vec2& to) {
    if (verbs_.empty()) MoveTo(control);
    verbs_.push_back(Verb::Quad);
    points_.insert(points_.end(), {control, to});
    return *this;
}
VectorPath& VectorPath::CubicTo(const Vec2& control1, const Vec2& control2, const Vec2& to) {
    if (verbs_.empty()) MoveTo(control1);
    verbs_.push_back(Verb::Cubic);
    points_.insert(points_.end(), {control1, control2, to});
    return *this;
}
VectorPath& VectorPath::Close() {
    if (!verbs_.empty()) verbs_.push_back(Verb::Close);
    return *this;
}

// Four quarter arcs, counter-clockwise from the rightmost point for a positive radius.
VectorPath& VectorPath::AddCircle(const Vec2& c, float r) {
    const float k = kArc * r;
    MoveTo(c + Vec2(r, 0));
    CubicTo(c + Vec2(r, k), c + Vec2(k, r), c + Vec2(0, r));
    CubicTo(c + Vec2(-k, r), c + Vec2(-r, k), c + Vec2(-r, 0));
    CubicTo(c + Vec2(-r, -k), c + Vec2(-k, -r), c + Vec2(0, -r));
    CubicTo(c + Vec2(k, -r), c + Vec2(r, -k), c + Vec2(r, 0));
    return Close();
}

VectorPath& VectorPath::AddRoundedRect(const Vec2& lo, const Vec2& hi, float radius) {
    const Vec2 a = glm::min(lo, hi), b = glm::max(lo, hi);
    // The corners may come in any order. The radius stops at half the shorter side, so an 80 x 30
    // box asked for 40 gets 15 and its arcs never overlap.
    const float r = Clamp(radius, 0, 0.5f * std::min(b.x - a.x, b.y - a.y));
    const float k = kArc * r;
    MoveTo({a.x + r, a.y});
    LineTo({b.x - r, a.y});
    if (r > 0) CubicTo({b.x - r + k, a.y}, {b.x, a.y + r - k}, {b.x, a.y + r});
    LineTo({b.x, b.y - r});
    if (r > 0) CubicTo({b.x, b.y - r + k}, {b.x - r + k, b.y}, {b.x - r, b.y});
    LineTo({a.x + r, b.y});
    if (r > 0) CubicTo({a.x + r - k, b.y}, {a.x, b.y - r + k}, {a.x, b.y - r});
    LineTo({a.x, a.y + r});
    if (r > 0) CubicTo({a.x, a.y + r - k}, {a.x + r - k, a.y}, {a.x + r, a.y});
    return Close();
}

VectorPath& VectorPath::AddPolygon(const std::vector<Vec2>& points) {
    if (points.empty()) return *this;
    // Clockwise input is walked backwards, so overlapping polygons in one path add up under the
    // non-zero rule instead of cutting holes.
    const bool flip = SignedArea(points) < 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& p = points[flip ? points.size() - 1 - i : i];
        i == 0 ? MoveTo(p) : LineTo(p);
    }
    return Close();
}

// Points are mapped before curves are split, so the tolerance is in output pixels and a larger
// scale gets more steps.
std::vector<Contour> VectorPath::Flatten(float tolerance, const Vec2& scale, const Vec2& offset) const {
    std::vector<Contour> out;
    tolerance = std::max(tolerance, 1e-4f);
    auto map = [&](const Vec2& p) { return p * scale + offset; };
    auto current = [&]() -> Contour& { return out.back(); };
    size_t pi = 0;
    for (const Verb verb : verbs_) {
        switch (verb) {
        case Verb::Move:
            // Drops a contour that never got a second point, such as a lone move or the one Close
            // opens. A line back to the same point does count, which lets a stroke draw it as a
            // dot.
            if (!out.empty() && out.back().points.size() < 2) out.pop_back();
            out.push_back({{map(points_[pi++])}, false});
            break;
        case Verb::Line:
            current().points.push_back(map(points_[pi++]));
            break;
        case Verb::Quad: {
            const Vec2 p0 = current().points.back(), p1 = map(points_[pi]), p2 = map(points_[pi + 1]);
            pi += 2;
            const int n = CurveSteps(glm::length(p0 - 2.0f * p1 + p2) / 8, tolerance);
            for (int i = 1; i <= n; ++i) {
                const float t = float(i) / float(n), u = 1 - t;
                current().points.push_back(u * u * p0 + 2 * u * t * p1 + t * t * p2);
            }
            break;
        }
        case Verb::Cubic: {
            const Vec2 p0 = current().points.back(), p1 = map(points_[pi]), p2 = map(points_[pi + 1]),
                       p3 = map(points_[pi + 2]);
            pi += 3;
            const float dd = std::max(glm::length(p0 - 2.0f * p1 + p2), glm::length(p1 - 2.0f * p2 + p3));
            // A chord strays at most an eighth of the largest second derivative, which for a cubic
            // is 6 times `dd`: 6 / 8 = 0.75.
            const int n = CurveSteps(dd * 0.75f, tolerance);
            for (int i = 1; i <= n; ++i) {
                const float t = float(i) / float(n), u = 1 - t;
                current().points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
            break;
        }
        case Verb::Close: {
            Contour& c = current();
            c.closed = true;
            // The closing edge is implied, so an end point equal to the start would only add a
            // zero-length segment.
            if (c.points.size() > 1 && glm::distance(c.points.front(), c.points.back()) < 1e-6f) c.points.pop_back();
            // This may move the contours in memory, so `c` must not be used afterwards.
            out.push_back({{c.points.front()}, false});  // drawing on after a close starts from its start
            break;
        }
        }
    }
    if (!out.empty() && out.back().points.size() < 2) out.pop_back();
    return out;
}

std::vector<float> RasterizeCoverage(const std::vector<Contour>& contours, int width, int height, FillRule rule) {
    Accumulator acc(std::max(1, width), std::max(1, height));
    // The last point joins back to the first even in a contour marked open, so fills treat every
    // contour as closed.
    for (const Contour& c : contours)
        for (size_t i = 0, n = c.points.size(); n > 1 && i < n; ++i) acc.Line(c.points[i], c.points[(i + 1) % n]);
    return acc.Coverage(rule);
}

// Builds one rectangle per segment, a wedge per bend and half-circle caps on open ends, as
// separate overlapping contours that need the non-zero rule. Each input contour must hold at least
// one point, which Flatten's results do.
std::vector<Contour> StrokeOutline(const std::vector<Contour>& contours, float width) {
    std::vector<Contour> out;
    const float r = std::abs(width) * 0.5f;
    if (r <= 0) return out;
    // Every piece counter-clockwise, so overlaps add up and the non-zero rule merges them. Arcs
    // stay within the flattening tolerance of the circle.
    const float arcStep = 2 * std::acos(std::max(0.0f, 1.0f - kTolerance / r));
    auto arc = [&](const Vec2& center, float from, float sweep, std::vector<Vec2>& points) {
        const int steps = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / std::max(arcStep, 1e-3f))), 1, 128);
        for (int i = 0; i <= steps; ++i) {
            const float a = from + sweep * float(i) / float(steps);
            points.push_back(center + r * Vec2(std::cos(a), std::sin(a)));
        }
    };
    auto angleOf = [](const Vec2& v) { return std::atan2(v.y, v.x); };
    for (const Contour& c : contours) {
        // Without repeated points, so every segment has a direction.
        std::vector<Vec2> p;
        for (const Vec2& q : c.points)
            if (p.empty() || glm::distance(p.back(), q) > 1e-6f) p.push_back(q);
        if (c.closed && p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
        const size_t n = p.size();
        if (n == 1) {  // a dot
            std::vector<Vec2> dot;
            arc(p[0], 0, 2 * kPi, dot);
            out.push_back(ClosedCounterClockwise(std::move(dot)));
            continue;
        }
        // A closed contour of two points has no inside, so it is stroked as an open line with two
        // caps.
        const bool closed = c.closed && n > 2;
        const size_t segments = closed ? n : n - 1;
        auto dir = [&](size_t i) { return glm::normalize(p[(i + 1) % n] - p[i]); };
        for (size_t i = 0; i < segments; ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % n];
            // A step to the right of the segment's direction: heading (1, 0) gives (0, -r).
            const Vec2 side = r * Vec2(dir(i).y, -dir(i).x);
            out.push_back(ClosedCounterClockwise({a + side, b + side, b - side, a - side}));
        }
        // Round joins fill the wedge on the outside of each bend; round caps end open strokes.
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
            const Vec2 in = dir((i + n - 1) % n), outDir = dir(i);
            const float turn = in.x * outDir.y - in.y * outDir.x;
            // The signed turning angle, positive to the left. Going from (1, 0) to (0, 1) gives pi
            // / 2, and the wedge then sweeps from (0, -1) to (1, 0), the right-hand sides of both
            // segments.
            const float bend = std::atan2(turn, glm::dot(in, outDir));
            if (std::abs(bend) < 1e-4f) continue;
            // The outside is to the right of a left turn and to the left of a right turn.
            const Vec2 outside = bend > 0 ? Vec2(in.y, -in.x) : Vec2(-in.y, in.x);
            std::vector<Vec2> wedge{p[i]};
            arc(p[i], angleOf(outside), bend, wedge);
            out.push_back(ClosedCounterClockwise(std::move(wedge)));
        }
        if (!closed) {
            for (const auto& [end, away] : {std::pair{p[0], -dir(0)}, std::pair{p[n - 1], dir(n - 2)}}) {
                std::vector<Vec2> cap;
                // Half a circle centred on the outward direction, starting a quarter turn before
                // it.
                arc(end, angleOf(away) - kPi / 2, kPi, cap);
                out.push_back(ClosedCounterClockwise(std::move(cap)));
            }
        }
    }
    return out;
}

void VectorCanvas::Fill(const VectorPath& path, const Color& color, FillRule rule) {
    Composite(path.Flatten(kTolerance, scale_, offset_), rule, color);
}

void VectorCanvas::Stroke(const VectorPath& path, float width, const Color& color) {
    // An outline has one width, so unequal axis scales are averaged: width 3 at scale (2, 4)
    // becomes 9 pixels.
    const float pixels = width * 0.5f * (std::abs(scale_.x) + std::abs(scale_.y));
    Composite(StrokeOutline(path.Flatten(kTolerance, scale_, offset_), pixels), FillRule::NonZero, color);
}

// Takes the contours by value because it shifts them to the corner of their visible box. Parts
// left of that box still count, since the accumulator moves them onto its border.
void VectorCanvas::Composite(std::vector<Contour> contours, FillRule rule, const Color& color) {
    // Only the pixels under the shape's bounds are rasterised.
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Contour& c : contours)
        for (const Vec2& p : c.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x))),
              y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    const int x1 = std::min(target_.Width(), static_cast<int>(std::ceil(hi.x)));
    const int y1 = std::min(target_.Height(), static_cast<int>(std::ceil(hi.y)));
    if (x1 <= x0 || y1 <= y0) return;
    for (Contour& c : contours)
        for (Vec2& p : c.points) p -= Vec2(float(x0), float(y0));
    const int w = x1 - x0;
    const std::vector<float> coverage = RasterizeCoverage(contours, w, y1 - y0, rule);
    const Rgba8 solid = ToRgba8(color);
    const Vec3 src(color.r, color.g, color.b);
    // Written in place, the shape's box marked changed once (pixel by pixel, marking dominated).
    Rgba8* pixels = target_.EditPixels({x0, y0, w, y1 - y0});
    const size_t stride = static_cast<size_t>(target_.Width());
    for (size_t i = 0; i < coverage.size(); ++i) {
        const float a = coverage[i] * color.a;
        // Below about half an 8-bit step the pixel would hardly change. Skipping it also keeps
        // `outA` above zero for the division.
        if (a < 1.0f / 512) continue;
        Rgba8& out = pixels[static_cast<size_t>(y0 + static_cast<int>(i / w)) * stride + static_cast<size_t>(x0) + i % w];
        if (a >= 1.0f) {
            out = solid;
            continue;
        }
        // Straight-alpha "over", in 8-bit steps.
        const Rgba8 d = out;
        const float dstA = d.a / 255.0f;
        const float outA = a + dstA * (1 - a);
        // `keep` also brings the 8-bit channels down to 0 to 1. Half-covered red over opaque white
        // gives outA 1 and (1, 0.5, 0.5), stored as 255, 128, 128; over a fully transparent pixel
        // the colour stays pure red with alpha 0.5.
        const float keep = dstA * (1 - a) / 255.0f;
        const Vec3 mixed = (src * a + Vec3(d.r, d.g, d.b) * keep) / outA;
        auto step = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
        out = {step(mixed.x), step(mixed.y), step(mixed.z), step(outA)};
    }
}

}  // namespace eng::image
