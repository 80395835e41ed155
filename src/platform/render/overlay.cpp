/*
 * Collects coloured triangles into batches sharing a texture and alpha mode, and keeps a
 * process-wide list of callbacks that supply them. Quads and rectangles are reduced to triangles,
 * so all geometry goes through the same batching step. Building empties the list, then runs the
 * callbacks in registration order, which settles what covers what.
 */
#include "platform/render/overlay.h"

#include <algorithm>

namespace eng {

// Textures A, B, A make three batches, not two. The reference holds only until another batch is
// pushed, which may move the vector.
OverlayBatch& OverlayList::BatchFor(const Texture* texture, bool alphaOnly) {
    // Only the last batch may be extended: later batches must draw over earlier ones.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().alphaOnlyTexture != alphaOnly)
        batches_.push_back({texture, alphaOnly, {}});
    return batches_.back();
}

void OverlayList::AddTriangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c,
                              const Texture* texture, bool alphaOnly) {
    auto& v = BatchFor(texture, alphaOnly).vertices;
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
}

void OverlayList::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const Texture* texture,
                          bool alphaOnly) {
    const OverlayVertex v[4] = {{corners[0], uvs[0], color}, {corners[1], uvs[1], color},
                                {corners[2], uvs[2], color}, {corners[3], uvs[3], color}};
    // Both halves share the diagonal from corner 0 to corner 2 and wind the same way.
    AddTriangle(v[0], v[1], v[2], texture, alphaOnly);
    AddTriangle(v[0], v[2], v[3], texture, alphaOnly);
}

void OverlayList::AddRect(const Vec2& min, const Vec2& max, const Color& color, const Texture* texture,
                          const Vec2& uvMin, const Vec2& uvMax, bool alphaOnly) {
    const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    AddQuad(corners, uvs, color, texture, alphaOnly);
}

namespace {
struct Producer {
    int id;
    OverlayProducer fn;
};
std::vector<Producer>& Producers() {
    static std::vector<Producer> producers;
    return producers;
}
int gNextProducer = 1;
}  // namespace

int AddOverlayProducer(OverlayProducer producer) {
    Producers().push_back({gNextProducer, std::move(producer)});
    return gNextProducer++;
}

void RemoveOverlayProducer(int id) {
    // Ids are not reused after removal, so an unknown or already removed id erases nothing.
    std::erase_if(Producers(), [id](const Producer& p) { return p.id == id; });
}

void BuildOverlay(OverlayList& list) {
    list.Clear();
    // Looping over a copy lets a producer add or remove producers while it runs; such changes show
    // from the next build.
    for (const Producer& p : std::vector<Producer>(Producers())) p.fn(list);
}

}  // namespace eng
