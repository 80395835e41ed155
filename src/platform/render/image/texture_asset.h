#pragma once
// Textures described in JSON, loadable as assets beside PNG files.
#include <memory>

#include "platform/core/reflect.h"

namespace eng {
class Texture;
namespace image {

// A texture from its description (see texture_asset.cpp for the members); errors name the member.
std::shared_ptr<Texture> TextureFromJson(const Json& doc, LoadContext& ctx);

}  // namespace image
}  // namespace eng
