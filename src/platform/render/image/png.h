#pragma once
// PNG files to and from textures. Image files store the top row first; textures keep pixel (0, 0)
// at the bottom-left, so rows are flipped both ways.
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Texture;
namespace image {

// Decodes PNG bytes (any 8-bit layout becomes RGBA); false with a reason on failure.
bool DecodePng(std::string_view bytes, Texture& out, std::string* error = nullptr);
std::string EncodePng(const Texture& texture);

// Throws LoadError naming the file when it is missing or not an image.
std::shared_ptr<Texture> LoadPngFile(const std::string& file);
bool SavePngFile(const Texture& texture, const std::string& file);

}  // namespace image
}  // namespace eng
