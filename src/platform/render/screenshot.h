#pragma once
// Writing a frame's pixels (rows from the bottom, as GL reads them) to a PNG file.
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace eng {

bool WriteFramePng(const std::string& file, const std::vector<Rgba8>& pixels, int width, int height);

}  // namespace eng
