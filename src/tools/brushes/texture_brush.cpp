#include "tools/brushes/texture_brush.h"

#include <algorithm>
#include <cmath>
#include <string>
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

constexpr const char* kMask = "_MaskTex";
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

}  // namespace

void textureBrush::SetTextureObject(eng::GameObject* texObject, float winPercent) {
    const std::string& tool = Type().name;
    if (!texObject) {
        eng::LogWarning(tool + ": no target to bind");
        return;
    }
    eng::Material* material = TargetMaterial(*texObject);
    if (!material || !material->GetTexture(kMask)) {
        eng::LogWarning(tool + ": " + texObject->Name() + (material ? " has no _MaskTex mask" : " has no renderer with a material"));
        return;
    }
    const Settings s = BrushSettings();
    BrushFields f = Fields();
    texObject->SetLayer(s.layer);
    f.maskTexture = material->GetTexture(kMask);
    const int width = f.maskTexture->Width(), height = f.maskTexture->Height();
    auto copy = std::make_shared<eng::Texture>(width, height, eng::Color(0, 0, 0, 1));
    if (!s.startBlack) copy->SetPixels8(f.maskTexture->Pixels8());
    f.copyTex = copy;
    f.winCoef = winPercent;
    f.startPixels = s.countColumns ? width : width * height;
    Bound(width, height);
    if (s.uploadAtBind) copy->Apply();
    if (s.assignAtBind) material->SetTexture(kMask, copy);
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
    if (!eng::physics::Raycast(t.Position(), t.Forward(), f.hit) || f.hit.gameObject->Layer() != s.layer) return;
    // Texture coordinates come from mesh colliders only.
    if (!dynamic_cast<eng::MeshCollider*>(f.hit.collider)) return;
    eng::GameObject& target = *f.hit.gameObject;
    eng::Material* material = TargetMaterial(target);
    if (!material) return;
    // In place before anything is reported, so a finish handler that fills the bound mask fills
    // the copy, never the material's own mask.
    material->SetTexture(kMask, copy);

    const float px = f.hit.textureCoord.x * static_cast<float>(copy->Width());
    const float py = f.hit.textureCoord.y * static_cast<float>(copy->Height());
    switch (s.stamp) {
        case Stamp::softDisc: StampSoftDisc(f, *copy, s, px, py); break;
        case Stamp::rings: StampRings(f, *copy, s, px, py); break;
        case Stamp::columns: StampColumns(f, *copy, s, px, py); break;
        case Stamp::none: break;
    }
    // Only what this pass changed goes up: the texture keeps the changed rectangles, in pieces
    // where a stroke wraps across its edge.
    copy->Apply();
    if (eng::Material* m = TargetMaterial(target)) m->SetTexture(kMask, copy);
}

void textureBrush::StampSoftDisc(BrushFields& f, eng::Texture& copy, const Settings& s, float px, float py) {
    const int cx = static_cast<int>(px), cy = static_cast<int>(py);
    const int r = s.radius;
    for (int i = cx - r; i <= cx + r; ++i) {
        for (int j = cy - r; j <= cy + r; ++j) {
            if ((cx - i) * (cx - i) + (cy - j) * (cy - j) >= r * r) continue;  // the rim is strict
            const float dx = px - static_cast<float>(i), dy = py - static_cast<float>(j);
            const float value = 1 - eng::InverseLerp(s.edgeStart, s.edgeEnd, std::sqrt(dx * dx + dy * dy));
            // Compared as stored: a value that rounds to what the pixel holds is no raise, so a
            // brush held still never counts the same pixel again.
            const eng::Rgba8 stored = eng::ToRgba8({value, value, value, value});
            if (stored.r <= copy.GetPixel8(i, j).r) continue;  // never lowered
            copy.SetPixel8(i, j, stored);
            if (s.countWrites) CountStep(f, value >= kDone);
        }
    }
}

void textureBrush::StampRings(BrushFields& f, eng::Texture& copy, const Settings& s, float px, float py) {
    const int cx = static_cast<int>(px), cy = static_cast<int>(py);
    const int right = copy.Width() - 1, top = copy.Height() - 1;
    const float gain = eng::DeltaTime() * s.ringGain;
    const RingAngles& angles = Angles();
    // Read straight from the pixel array: the rings sample the same pixels many times a pass.
    const std::vector<eng::Rgba8>& pixels = copy.Pixels8();
    const size_t width = static_cast<size_t>(copy.Width());
    for (int k = 0; k < s.radius; ++k) {
        const float ring = static_cast<float>(k);
        for (size_t n = 0; n < angles.cos.size(); ++n) {
            // Nearest, halves to even, then clamped: the rings do not wrap.
            const int x = std::clamp(eng::RoundToInt(angles.cos[n] * ring + static_cast<float>(cx)), 0, right);
            const int y = std::clamp(eng::RoundToInt(angles.sin[n] * ring + static_cast<float>(cy)), 0, top);
            const eng::Rgba8 p = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            if (p.r == 255) continue;
            eng::Color raised = eng::ToColor(p);
            raised.r += gain;
            const eng::Rgba8 stored = eng::ToRgba8(raised);
            copy.SetPixel8(x, y, stored);
            // Done when the stored red is full, so a pixel rounded up to white is never missed.
            if (stored.r == 255) CountStep(f, true);
        }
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
