#pragma once
// The screen overlay's draw list: what the interface widgets draw on top of the 3D frame, in
// pixels from the bottom-left corner, in submission order, alpha blended. Widgets fill it; the
// renderer draws it last.
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class Texture;

struct OverlayVertex {
    Vec2 position;  // pixels
    Vec2 uv;
    Color color;
};

struct OverlayBatch {
    const Texture* texture = nullptr;  // null: plain colour
    bool alphaOnlyTexture = false;     // glyphs: the texture's alpha times the colour
    std::vector<OverlayVertex> vertices;  // three per triangle
};

class OverlayList {
public:
    void AddTriangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c, const Texture* texture,
                     bool alphaOnly = false);
    // A quad from its four corners counter-clockwise from bottom-left.
    void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const Texture* texture,
                 bool alphaOnly = false);
    void AddRect(const Vec2& min, const Vec2& max, const Color& color, const Texture* texture = nullptr,
                 const Vec2& uvMin = {0, 0}, const Vec2& uvMax = {1, 1}, bool alphaOnly = false);
    const std::vector<OverlayBatch>& Batches() const { return batches_; }
    void Clear() { batches_.clear(); }

private:
    OverlayBatch& BatchFor(const Texture* texture, bool alphaOnly);
    std::vector<OverlayBatch> batches_;
};

// Producers add to the overlay each drawn frame, in registration order, after the 3D scene.
using OverlayProducer = std::function<void(OverlayList&)>;
int AddOverlayProducer(OverlayProducer producer);
void RemoveOverlayProducer(int id);
// Builds this frame's overlay from every producer (the renderer calls it; tests may too).
void BuildOverlay(OverlayList& list);

}  // namespace eng
