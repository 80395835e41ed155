#pragma once
// Textures described in JSON, loadable as assets beside PNG files.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/reflect.h"

namespace eng {
class Texture;
namespace image {

// Textures from files stay within these: a side, and the decoded RGBA bytes (4096 x 4096).
constexpr int kMaxTextureSide = 8192;
constexpr size_t kMaxTextureBytes = size_t(64) << 20;
// Nothing when a width x height texture is within the limits, else why not.
std::optional<std::string> TextureSizeProblem(int64_t width, int64_t height);

// A texture from its description (see texture_asset.cpp for the members); errors name the member.
std::shared_ptr<Texture> TextureFromJson(const Json& doc, LoadContext& ctx);

}  // namespace image
}  // namespace eng
