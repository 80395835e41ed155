#include "platform/render/texture_upload.h"

#include <algorithm>

namespace eng {

TextureUpload PlanTextureUpload(const Texture& texture, const UploadedTexture& uploaded) {
    const PixelRect whole{0, 0, texture.Width(), texture.Height()};
    if (!uploaded.exists || uploaded.width != texture.Width() || uploaded.height != texture.Height())
        return {TextureUpload::Kind::Full, whole};
    if (uploaded.version == texture.Version()) return {};
    const PixelRect& p = texture.PendingRegion();
    const int x0 = std::max(p.x, 0), y0 = std::max(p.y, 0);
    const int x1 = std::min(p.x + p.width, whole.width), y1 = std::min(p.y + p.height, whole.height);
    if (x1 <= x0 || y1 <= y0) return {};
    const PixelRect region{x0, y0, x1 - x0, y1 - y0};
    if (region.width == whole.width && region.height == whole.height) return {TextureUpload::Kind::Full, whole};
    return {TextureUpload::Kind::Region, region};
}

}  // namespace eng
