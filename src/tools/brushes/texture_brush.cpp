#include "tools/brushes/texture_brush.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "tools/tool_departure.h"

namespace {

constexpr float kDone = 0.99f;  // a disc write at least this white counts as done

// The renderer's own material: brushing one shoe never changes the shared asset.
eng::Material* TargetMaterial(eng::GameObject& object) {
    auto* renderer = object.GetComponent<eng::MeshRenderer>();
    if (!renderer || !renderer->SharedMaterial()) return nullptr;
    return &renderer->GetMaterial(0);
}

// The polisher's sample angles: from 0 by repeated addition of 0.1 in single precision while below
// 6.28, so 63 of them; each sample's rounding follows from exactly these sums.
struct RingAngles {
    std::vector<float> cos, sin;
    RingAngles() {
        for (float a = 0; a < 6.28f; a += 0.1f) {
            cos.push_back(std::cos(a));
            sin.push_back(std::sin(a));
        }
    }
};
const RingAngles& Angles() {
    static const RingAngles angles;
    return angles;
}

float SquaredDistanceToSegment(const eng::Vec2& p, const eng::Vec2& a, const eng::Vec2& b) {
    const eng::Vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float along = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const eng::Vec2 d = a + ab * along - p;
    return glm::dot(d, d);
}

}  // namespace

void textureBrush::SetTextureObject(eng::GameObject* texObject, float winPercent) {
    const std::string& tool = Type().name;
    if (!texObject) {
        eng::LogWarning(tool + ": no target to bind");
        return;
    }
    eng::Material* material = TargetMaterial(*texObject);
    if (!material || !material->GetTexture(eng::Material::kMaskTexture)) {
        eng::LogWarning(tool + ": " + texObject->Name() + (material ? " has no _MaskTex mask" : " has no renderer with a material"));
        return;
    }
    const Settings s = BrushSettings();
    BrushFields f = Fields();
    texObject->SetLayer(s.layer);
    f.maskTexture = material->GetTexture(eng::Material::kMaskTexture);
    const int width = f.maskTexture->Width(), height = f.maskTexture->Height();
    auto copy = std::make_shared<eng::Texture>(width, height, eng::Color(0, 0, 0, 1));
    if (!s.startBlack) copy->SetPixels8(f.maskTexture->Pixels8());
    f.copyTex = copy;
    strokeEnd_ = {};
    f.winCoef = winPercent;
    f.startPixels = s.countColumns ? width : width * height;
    Bound(width, height);
    if (s.uploadAtBind) copy->Apply();
    if (s.assignAtBind) material->SetTexture(eng::Material::kMaskTexture, copy);
}

void textureBrush::CheckRadius(const char* field, double radius, eng::LoadContext& ctx) {
    if (radius >= 0 && radius <= kMaxStampRadius) return;
    eng::FieldScope scope(ctx, field);
    ctx.Fail("a stamp radius is 0 to " + std::to_string(static_cast<int>(kMaxStampRadius)) + " pixels");
}

void textureBrush::CheckStrip(int width, int height, eng::LoadContext& ctx) {
    for (const auto& [field, side] : {std::pair{"blockWidth", width}, std::pair{"blockHeight", height}}) {
        if (side >= 0 && side <= kMaxStripSide) continue;
        eng::FieldScope scope(ctx, field);
        ctx.Fail("a strip side is 0 to " + std::to_string(kMaxStripSide) + " pixels");
    }
    if (static_cast<long long>(width) * height <= kMaxStripPixels) return;
    eng::FieldScope scope(ctx, "blockWidth");
    ctx.Fail("blockWidth x blockHeight is at most " + std::to_string(kMaxStripPixels) + " pixels");
}

void textureBrush::SetPressed(bool on, bool water) {
    BrushFields f = Fields();
    f.pressed = on;
    strokeEnd_ = {};  // a press starts a stroke of its own
    if (on && !f.copyTex) eng::LogWarning(Type().name + ": pressed before SetTextureObject, so it brushes nothing");
    if (eng::GameObject* emitter = Emitter(water))
        if (auto* particles = emitter->GetComponentInChildren<eng::ParticleSystem>(true)) particles->emitting = on;
}

void textureBrush::MoveMeOutAndDestroy() { tool_departure::Begin(*this, Fields().moveOut); }

void textureBrush::DestroyMe() { tool_departure::DestroyToolObject(*this); }

void textureBrush::Update() {
    BrushFields f = Fields();
    if (f.moveOut) tool_departure::Drift(transform());
    if (!f.pressed) return;
    BrushPass();
    if (BrushSettings().headOffset > 0) SensRaycastToPoint();
}

void textureBrush::BrushPass() {
    BrushFields f = Fields();
    // Held here: a handler raised inside the pass may bind the brush anew.
    const std::shared_ptr<eng::Texture> copy = f.copyTex;
    if (!copy) return;
    const Settings s = BrushSettings();
    const eng::Transform& t = transform();
    const StrokeEnd last = std::exchange(strokeEnd_, {});
    if (!HitsTarget(t.Position(), t.Forward(), s.layer, f.hit)) return;
    eng::GameObject& target = *f.hit.gameObject;
    eng::Material* material = TargetMaterial(target);
    if (!material) return;
    // In place before anything is reported, so a finish handler that fills the bound mask fills
    // the copy, never the material's own mask.
    material->SetTexture(eng::Material::kMaskTexture, copy);

    const eng::Vec2 size(static_cast<float>(copy->Width()), static_cast<float>(copy->Height()));
    std::vector<eng::GameObject*> parts;
    const std::vector<StrokePoint> stroke = StrokeFrom(last, f.hit, size, s, parts);
    // The stroke shows on every part it crossed, not only on the one under the tool now.
    for (eng::GameObject* part : parts)
        if (eng::Material* m = TargetMaterial(*part)) m->SetTexture(eng::Material::kMaskTexture, copy);
    strokeEnd_ = {true, t.Position(), t.Forward(), f.hit.textureCoord * size};
    switch (s.stamp) {
        case Stamp::softDisc: StampSoftDiscs(f, *copy, s, stroke); break;
        case Stamp::rings: StampRings(f, *copy, s, StampCentres(stroke, StrokeRadius(s))); break;
        case Stamp::columns:
            for (const eng::Vec2& c : StampCentres(stroke, StrokeRadius(s))) StampColumns(f, *copy, s, c.x, c.y);
            break;
        case Stamp::none: break;
    }
    // Only what this pass changed goes up: the texture keeps the changed rectangles, in pieces
    // where a stroke wraps across its edge.
    copy->Apply();
    if (eng::Material* m = TargetMaterial(target)) m->SetTexture(eng::Material::kMaskTexture, copy);
}

std::vector<textureBrush::StrokePoint> textureBrush::StrokeFrom(const StrokeEnd& last, const eng::physics::RaycastHit& hit,
                                                               const eng::Vec2& size, const Settings& s,
                                                               std::vector<eng::GameObject*>& parts) const {
    const eng::Vec2 here = hit.textureCoord * size;
    const float reach = StrokeRadius(s);
    // The disc stamps wrap, so the short way between two points may cross the copy's edge.
    const bool wraps = s.stamp == Stamp::softDisc;
    auto between = [&](const eng::Vec2& from, const eng::Vec2& to) {
        eng::Vec2 d = to - from;
        if (wraps) d -= size * glm::round(d / size);
        return d;
    };
    if (reach < 1 || !last.touching) return {{here, Link::starts}};
    const float length = glm::length(between(last.pixel, here));
    if (length > kMaxJoinRadii * reach) return {{here, Link::starts}};

    // The sweep from the last pass's ray to this one's, followed by halving it wherever two
    // neighbouring rays meet the copy more than a stamp radius apart, or one meets a target and
    // the other does not. What stays apart once the rays are close is a seam of the mask (or a
    // target's edge), and the line breaks there; from one part of a shoe onto the next whose
    // texture coordinates go on, it does not.
    struct Sample {
        float along;
        bool on;
        eng::Vec2 pixel;
    };
    const eng::Transform& t = transform();
    std::vector<Sample> samples{{0, true, last.pixel}, {1, true, here}};
    int rays = kMaxSweepRays;
    for (size_t k = 0; k + 1 < samples.size() && rays > 0;) {
        const Sample a = samples[k], b = samples[k + 1];
        const bool apart = a.on != b.on || (a.on && glm::length(between(a.pixel, b.pixel)) > reach);
        if (!apart || b.along - a.along < kFinestSweepStep) {
            ++k;
            continue;
        }
        Sample middle{(a.along + b.along) / 2, false, {}};
        eng::physics::RaycastHit sub;
        const eng::Vec3 origin = glm::mix(last.origin, t.Position(), middle.along);
        const eng::Vec3 direction = glm::mix(last.direction, t.Forward(), middle.along);
        if (HitsTarget(origin, direction, s.layer, sub)) {
            middle = {middle.along, true, sub.textureCoord * size};
            if (sub.gameObject != hit.gameObject && std::find(parts.begin(), parts.end(), sub.gameObject) == parts.end())
                parts.push_back(sub.gameObject);
        }
        samples.insert(samples.begin() + static_cast<std::ptrdiff_t>(k) + 1, middle);
        --rays;
    }

    std::vector<StrokePoint> stroke{{last.pixel, Link::lastPass}};
    for (size_t k = 1; k < samples.size(); ++k) {
        if (!samples[k].on) continue;
        const StrokePoint& before = stroke.back();
        const eng::Vec2 step = between(before.pixel, samples[k].pixel);
        if (samples[k - 1].on && glm::length(step) <= 2 * reach) stroke.push_back({before.pixel + step, Link::joins});
        else stroke.push_back({samples[k].pixel, Link::starts});
    }
    return stroke;
}

std::vector<eng::Vec2> textureBrush::StampCentres(const std::vector<StrokePoint>& stroke, float radius) {
    // A quarter of the radius apart: close enough that the line shows no beads.
    const float spacing = std::max(1.0f, radius / 4);
    std::vector<eng::Vec2> centres;
    for (size_t k = 0; k < stroke.size(); ++k) {
        const StrokePoint& p = stroke[k];
        if (p.link == Link::starts) centres.push_back(p.pixel);
        if (p.link != Link::joins) continue;
        const eng::Vec2 from = stroke[k - 1].pixel;
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(from, p.pixel) / spacing)));
        for (int i = 1; i <= steps; ++i)
            centres.push_back(glm::mix(from, p.pixel, static_cast<float>(i) / static_cast<float>(steps)));
    }
    return centres;
}

float textureBrush::StrokeRadius(const Settings& s) {
    return static_cast<float>(s.stamp == Stamp::columns ? s.blockWidth : s.radius);
}

bool textureBrush::HitsTarget(const eng::Vec3& origin, const eng::Vec3& direction, int layer, eng::physics::RaycastHit& hit) {
    if (!eng::physics::Raycast(origin, direction, hit) || hit.gameObject->Layer() != layer) return false;
    // Texture coordinates come from mesh colliders only.
    return dynamic_cast<eng::MeshCollider*>(hit.collider) != nullptr;
}

void textureBrush::PassArea::Reset(int left, int bottom, int right, int top, float start) {
    this->left = left;
    this->bottom = bottom;
    width = right - left + 1;
    height = top - bottom + 1;
    startValue = start;
    value.assign(static_cast<size_t>(width) * static_cast<size_t>(height), std::numeric_limits<float>::quiet_NaN());
    order.clear();
}

std::vector<std::pair<glm::ivec2, float>> textureBrush::PassArea::Take() const {
    std::vector<std::pair<glm::ivec2, float>> reached;
    reached.reserve(order.size());
    for (const int index : order)
        reached.push_back({{left + index % width, bottom + index / width}, value[static_cast<size_t>(index)]});
    return reached;
}

float& textureBrush::PassArea::At(int x, int y) {
    const int index = (y - bottom) * width + (x - left);
    float& v = value[static_cast<size_t>(index)];
    if (std::isnan(v)) {
        v = startValue;
        order.push_back(index);
    }
    return v;
}

void textureBrush::StampSoftDiscs(BrushFields& f, eng::Texture& copy, const Settings& s, const std::vector<StrokePoint>& stroke) {
    // A line at a time: each starts where the stroke starts or breaks, and is the disc swept from
    // each of its points to the next (a lone disc if it has one point).
    for (size_t first = 0; first < stroke.size();) {
        size_t end = first + 1;
        while (end < stroke.size() && stroke[end].link == Link::joins) ++end;
        StampLine(f, copy, s, std::span(stroke).subspan(first, end - first));
        first = end;
    }
}

void textureBrush::StampLine(BrushFields& f, eng::Texture& copy, const Settings& s, std::span<const StrokePoint> line) {
    const int r = s.radius;
    auto truncated = [](const eng::Vec2& p) { return glm::ivec2(static_cast<int>(p.x), static_cast<int>(p.y)); };
    glm::ivec2 low = truncated(line[0].pixel), high = low;
    for (const StrokePoint& p : line) low = glm::min(low, truncated(p.pixel)), high = glm::max(high, truncated(p.pixel));
    area_.Reset(low.x - r, low.y - r, high.x + r, high.y + r, std::numeric_limits<float>::infinity());
    // The rim is strict around the segment between the truncated points; the value falls off with
    // the distance from the segment between the points themselves, so each pixel keeps the
    // nearest it came to the line.
    auto sweep = [&](const eng::Vec2& from, const eng::Vec2& to) {
        const glm::ivec2 a = truncated(from), b = truncated(to);
        const glm::ivec2 lo = glm::min(a, b) - r, hi = glm::max(a, b) + r;
        for (int i = lo.x; i <= hi.x; ++i) {
            // Only the rows the rim can reach in this column: those within r of the part of the
            // segment within r of the column.
            int bottom = lo.y, top = hi.y;
            if (a.x != b.x) {
                const float slope = static_cast<float>(b.y - a.y) / static_cast<float>(b.x - a.x);
                auto rowAt = [&](int x) { return static_cast<float>(a.y) + static_cast<float>(x - a.x) * slope; };
                const float y0 = rowAt(std::max(i - r, std::min(a.x, b.x))), y1 = rowAt(std::min(i + r, std::max(a.x, b.x)));
                bottom = std::max(bottom, static_cast<int>(std::floor(std::min(y0, y1))) - r);
                top = std::min(top, static_cast<int>(std::ceil(std::max(y0, y1))) + r);
            }
            for (int j = bottom; j <= top; ++j) {
                const eng::Vec2 at(static_cast<float>(i), static_cast<float>(j));
                if (SquaredDistanceToSegment(at, eng::Vec2(a), eng::Vec2(b)) >= static_cast<float>(r * r)) continue;
                float& nearest = area_.At(i, j);
                nearest = std::min(nearest, SquaredDistanceToSegment(at, from, to));
            }
        }
    };
    if (line.size() == 1 && line[0].link == Link::starts) sweep(line[0].pixel, line[0].pixel);
    // Points that lie on one straight run are swept as one segment (within a quarter pixel).
    for (size_t from = 0; from + 1 < line.size();) {
        size_t to = from + 1;
        auto straight = [&](size_t end) {
            for (size_t m = from + 1; m < end; ++m)
                if (SquaredDistanceToSegment(line[m].pixel, line[from].pixel, line[end].pixel) > 1.0f / 16) return false;
            return true;
        };
        while (to + 1 < line.size() && straight(to + 1)) ++to;
        sweep(line[from].pixel, line[to].pixel);
        from = to;
    }

    // Each pixel the line reaches is written and counted once, however many segments reach it.
    for (const auto& [pixel, nearest] : area_.Take()) {
        const float value = 1 - eng::InverseLerp(s.edgeStart, s.edgeEnd, std::sqrt(nearest));
        // Compared as stored: a value that rounds to what the pixel holds is no raise, so a
        // brush held still never counts the same pixel again.
        const eng::Rgba8 stored = eng::ToRgba8({value, value, value, value});
        if (stored.r <= copy.GetPixel8(pixel.x, pixel.y).r) continue;  // never lowered
        copy.SetPixel8(pixel.x, pixel.y, stored);
        if (s.countWrites) CountStep(f, value >= kDone);
    }
}

void textureBrush::StampRings(BrushFields& f, eng::Texture& copy, const Settings& s, const std::vector<eng::Vec2>& centres) {
    if (centres.empty() || s.radius < 1) return;
    const int right = copy.Width() - 1, top = copy.Height() - 1;
    // The frame's polish is shared out along the stroke: polish builds with the time spent over a
    // pixel, not with the number of stamps that fill a long frame's stroke.
    const float gain = eng::DeltaTime() * s.ringGain / static_cast<float>(centres.size());
    const RingAngles& angles = Angles();
    auto clampedX = [&](int x) { return std::clamp(x, 0, right); };
    auto clampedY = [&](int y) { return std::clamp(y, 0, top); };
    glm::ivec2 low(right, top), high(0, 0);
    for (const eng::Vec2& c : centres) {
        const glm::ivec2 at(static_cast<int>(c.x), static_cast<int>(c.y));
        low = glm::min(low, glm::ivec2(clampedX(at.x - s.radius), clampedY(at.y - s.radius)));
        high = glm::max(high, glm::ivec2(clampedX(at.x + s.radius), clampedY(at.y + s.radius)));
    }
    area_.Reset(low.x, low.y, high.x, high.y, 0);
    for (const eng::Vec2& c : centres) {
        const float cx = static_cast<float>(static_cast<int>(c.x)), cy = static_cast<float>(static_cast<int>(c.y));
        for (int k = 0; k < s.radius; ++k) {
            const float ring = static_cast<float>(k);
            for (size_t n = 0; n < angles.cos.size(); ++n) {
                // Nearest, halves to even, then clamped: the rings do not wrap.
                const int x = clampedX(eng::RoundToInt(angles.cos[n] * ring + cx));
                const int y = clampedY(eng::RoundToInt(angles.sin[n] * ring + cy));
                area_.At(x, y) += gain;
            }
        }
    }
    // The samples a pixel gathered in the pass are added at once, so gains too small to show
    // one by one still add up; each pixel is counted once, when it turns full.
    for (const auto& [pixel, total] : area_.Take()) {
        const eng::Rgba8 p = copy.GetPixel8(pixel.x, pixel.y);
        if (p.r == 255) continue;
        eng::Color raised = eng::ToColor(p);
        raised.r += total;
        const eng::Rgba8 stored = eng::ToRgba8(raised);
        copy.SetPixel8(pixel.x, pixel.y, stored);
        // Done when the stored red is full, so a pixel rounded up to white is never missed.
        if (stored.r == 255) CountStep(f, true);
    }
}

void textureBrush::StampColumns(BrushFields& f, eng::Texture& copy, const Settings& s, float px, float py) {
    const int width = copy.Width(), height = copy.Height();
    const int x = static_cast<int>(eng::Clamp(px, 0, static_cast<float>(width - 1)));
    const int y = static_cast<int>(eng::Clamp(py, 0, static_cast<float>(height - 1)));
    if (copy.GetPixel8(x, y).r == 255) return;
    // Narrowed at the right edge; never taller than the mask (the bind warned about that).
    const int columns = std::min(s.blockWidth, width - x), rows = std::min(s.blockHeight, height);
    const std::vector<eng::Color>* colors = s.blockColors;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            const size_t k = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col);
            copy.SetPixel(x + col, row, colors && k < colors->size() ? (*colors)[k] : eng::Color(1, 1, 1, 1));
        }
    eng::Log("RAYCAST " + std::to_string(x) + " " + std::to_string(y));
    CountStep(f, true);
}

void textureBrush::CountStep(BrushFields& f, bool done) {
    if (done) ++f.workPixels;
    const float target = f.winCoef * static_cast<float>(f.startPixels);
    if (target <= static_cast<float>(f.workPixels)) f.finish.Raise();
    else f.progress.Raise(eng::InverseLerp(0, target, static_cast<float>(f.workPixels)));
}

void textureBrush::SensRaycastToPoint() {
    BrushFields f = Fields();
    const Settings s = BrushSettings();
    const eng::Transform& t = transform();
    if (!eng::physics::Raycast(t.Position(), t.Forward(), f.hit) || f.hit.gameObject->Layer() != s.layer) return;
    eng::Log("RAYCAST POINT " + f.hit.gameObject->Name());
    if (eng::GameObject* head = f.meshObj.Get()) head->transform().SetPosition(f.hit.point - t.Forward() * s.headOffset);
}
