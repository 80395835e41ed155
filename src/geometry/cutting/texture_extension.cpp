/*
 * Recolours the connected region around a start pixel, working on a copy of the texture's pixels.
 * A queue holds seed positions: each seed's row is walked right and then left, and every pixel
 * filled on the way queues its open neighbours above and below. The copy goes back to the texture
 * in one call at the end, so each early return leaves the texture as it was.
 */
#include "geometry/cutting/texture_extension.h"

#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/texture.h"

void TextureExtension::FloodFillBorder(eng::Texture& aTex, int aX, int aY, const eng::Color& aFillColor,
                                       const eng::Color& aBorderColor) {
    const int w = aTex.Width(), h = aTex.Height();
    constexpr int kLargest = std::numeric_limits<int16_t>::max();
    if (w > kLargest || h > kLargest) {
        eng::LogWarning("FloodFillBorder: the texture is too large for the fill's pixel positions");
        return;
    }
    if (aX < 0 || aY < 0 || aX >= w || aY >= h) return;
    std::vector<eng::Rgba8> pixels = aTex.Pixels8();
    const eng::Rgba8 fill = eng::ToRgba8(aFillColor), border = eng::ToRgba8(aBorderColor);
    auto at = [w](int x, int y) { return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w); };
    if (pixels[at(aX, aY)] == border) return;

    // Kept apart from the colours because the region may already hold pixels of the fill colour,
    // and the walk must still pass through those.
    std::vector<bool> visited(pixels.size(), false);
    std::vector<Point> queue;
    size_t head = 0;
    queue.push_back({static_cast<int16_t>(aX), static_cast<int16_t>(aY)});
    auto open = [&](int x, int y) { return !visited[at(x, y)] && !(pixels[at(x, y)] == border); };
    // Fills (i, y) if it is open; false at a visited or border pixel, where the walk stops.
    auto visit = [&](int i, int y) {
        if (!open(i, y)) return false;
        pixels[at(i, y)] = fill;
        visited[at(i, y)] = true;
        if (y + 1 < h && open(i, y + 1)) queue.push_back({static_cast<int16_t>(i), static_cast<int16_t>(y + 1)});
        if (y > 0 && open(i, y - 1)) queue.push_back({static_cast<int16_t>(i), static_cast<int16_t>(y - 1)});
        return true;
    };
    while (head < queue.size()) {
        const Point p = queue[head++];
        for (int i = p.x; i < w && visit(i, p.y); ++i) {
        }
        // Starts one pixel to the left: the walk to the right has already marked p.x, so starting
        // there would stop at once.
        for (int i = p.x - 1; i >= 0 && visit(i, p.y); --i) {
        }
    }
    aTex.SetPixels8(std::move(pixels));
}
