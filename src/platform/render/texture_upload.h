#pragma once
// What a texture needs sent to the GPU: nothing, everything, or only the region changed since the
// last upload. Kept apart from GL so the rule can be checked without a context.
#include <cstdint>
#include <vector>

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
    PixelRect region;                 // the whole texture for Full; the bounds of `regions` otherwise
    std::vector<PixelRect> regions;   // Region: the changed rectangles, within the texture
};

TextureUpload PlanTextureUpload(const Texture& texture, const UploadedTexture& uploaded);

}  // namespace eng

namespace eng {

// The smaller levels of a texture's mipmap chain, kept on the CPU so that a changed region only
// recomputes (and resends) the part of each level beneath it.
class MipChain {
public:
    struct Level {
        int width = 0, height = 0;
        std::vector<Rgba8> pixels;
    };
    void Rebuild(const Texture& texture);
    // Recomputes the levels under `region` of the texture; `changed[i]` is the rect of level i + 1.
    void Update(const Texture& texture, const PixelRect& region, std::vector<PixelRect>& changed);
    const std::vector<Level>& Levels() const { return levels_; }  // level 1 first

private:
    void Downsample(const Texture& texture, size_t level, const PixelRect& rect);
    std::vector<Level> levels_;
};

}  // namespace eng
