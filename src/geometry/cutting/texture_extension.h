#pragma once
// Texture helpers of the cutting bench.
#include <cstdint>

#include "platform/core/math.h"

namespace eng {
class Texture;
}

class TextureExtension {
public:
    // A pixel position in the fill's queue.
    struct Point {
        int16_t x = 0, y = 0;
    };

    // Scanline fill from (aX, aY): every pixel connected to it (left, right, up, down) that is not
    // exactly `aBorderColor` becomes `aFillColor`. Writes the texture's pixels; the caller applies
    // them. A start outside the texture, or on a border pixel, changes nothing.
    static void FloodFillBorder(eng::Texture& aTex, int aX, int aY, const eng::Color& aFillColor,
                                const eng::Color& aBorderColor);
};
