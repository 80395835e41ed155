#pragma once
// What a texture needs sent to the GPU: nothing, everything, or only the region changed since the
// last upload. Kept apart from GL so the rule can be checked without a context.
#include <cstdint>

#include "platform/render/texture.h"

namespace eng {

// What the GPU holds of a texture.
struct UploadedTexture {
    bool exists = false;
    int width = 0, height = 0;
    uint64_t version = 0;
};

struct TextureUpload {
    enum class Kind { None, Full, Region } kind = Kind::None;
    PixelRect region;  // the whole texture for Full
};

TextureUpload PlanTextureUpload(const Texture& texture, const UploadedTexture& uploaded);

}  // namespace eng
