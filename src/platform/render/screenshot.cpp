/*
 * Encodes a frame stored bottom row first as a four-channel PNG, turning its rows over in a copy,
 * and returns false when the pixel count disagrees with the size or the write fails.
 */
#include "platform/render/screenshot.h"

#include <stb/stb_image_write.h>

#include <cstring>

namespace eng {

bool WriteFramePng(const std::string& file, const std::vector<Rgba8>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return false;
    // PNG rows run from the top.
    std::vector<Rgba8> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width);
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row], &pixels[static_cast<size_t>(y) * row],
                    row * sizeof(Rgba8));
    return stbi_write_png(file.c_str(), width, height, 4, flipped.data(), width * 4) != 0;
}

}  // namespace eng
