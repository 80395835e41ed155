/*
 * Turns PNG bytes into textures and textures back into PNG bytes, with stb doing the compression
 * work. Decoding checks the signature, drops empty data chunks, tests the claimed size and only
 * then unpacks the pixels, so a refused file costs little memory. The file functions wrap the two
 * in-memory ones: loading turns a failure into a LoadError and applies the texture, saving reports
 * failure as false. A registration run during static initialization makes the loader available for
 * "png" assets.
 */
#include "platform/render/image/png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/files.h"
#include "platform/render/image/texture_asset.h"
#include "platform/render/texture.h"

namespace eng::image {

namespace {
uint32_t BigEndian32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

// A PNG without its empty IDAT chunks: legal but pointless, and the decoder copies an empty one
// into a buffer it has not made yet (a null pointer handed to memcpy). Other bytes pass as they are.
constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// Returns a view of either `bytes` itself or `storage`, so both must outlive the result. `bytes`
// has to hold at least the signature, which DecodePng checks first.
std::string_view WithoutEmptyDataChunks(std::string_view bytes, std::string& storage) {
    bool copying = false;
    size_t at = kSignature.size();
    while (at + 8 <= bytes.size()) {  // a chunk's length and type; a cut-off one counts too
        const uint64_t length = BigEndian32(bytes.data() + at);
        // A chunk is 12 bytes (length, type, checksum) plus its data: a 13-byte header chunk spans
        // 25. The sum is 64-bit so a huge length can't wrap, and the cap keeps `at` from passing
        // the end.
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(12 + length, bytes.size() - at));
        const bool emptyData = length == 0 && bytes.substr(at + 4, 4) == "IDAT";
        // The first empty chunk starts the copy with everything before it. Later ones match
        // neither branch and so are left out; a file without any is never copied.
        if (emptyData && !copying) {
            storage.assign(bytes.substr(0, at));
            copying = true;
        } else if (!emptyData && copying) {
            storage.append(bytes.substr(at, chunk));
        }
        at += chunk;
    }
    if (!copying) return bytes;
    // Fewer than 8 trailing bytes can't form a chunk header, so the loop leaves them to be carried
    // over here.
    storage.append(bytes.substr(at));
    return storage;
}
}  // namespace

bool DecodePng(std::string_view file, Texture& out, std::string* error) {
    if (!file.starts_with(kSignature)) {
        if (error) *error = "not a readable image: not a PNG file";
        return false;
    }
    std::string cleaned;
    const std::string_view bytes = WithoutEmptyDataChunks(file, cleaned);
    int width = 0, height = 0, channels = 0;
    // stb takes the length as an int, so this must come before the casts below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "too large to be an image";
        return false;
    }
    // The size comes from the header, before anything is decoded: a small file can claim a huge picture.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                               &height, &channels)) {
        if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
        return false;
    }
    if (auto problem = TextureSizeProblem(width, height)) {
        if (error) *error = *problem;
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
        return false;
    }
    // Row y lands in row height - 1 - y: in a 3-row image the file's row 0 becomes row 2. `out` is
    // first touched after this, so a failed decode leaves it as it was.
    std::vector<Rgba8> pixels(static_cast<size_t>(width) * height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(height - 1 - y) * width], data + y * rowBytes, rowBytes);
    stbi_image_free(data);
    out.Resize(width, height);
    out.SetPixels8(std::move(pixels));
    return true;
}

std::string EncodePng(const Texture& texture) {
    const int width = texture.Width(), height = texture.Height();
    const auto& pixels = texture.Pixels8();
    // An empty result means there was nothing to encode, and SavePngFile takes it as failure
    // without writing a file.
    if (pixels.empty()) return {};
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // A negative stride walks the rows from the top.
    const auto* lastRow = reinterpret_cast<const unsigned char*>(&pixels[static_cast<size_t>(height - 1) * width]);
    stbi_write_png_to_func(append, &png, width, height, 4, lastRow, -width * 4);
    return png;
}

std::shared_ptr<Texture> LoadPngFile(const std::string& file) {
    std::string error;
    const auto bytes = files::ReadAll(file, assets::kMaxContentFileBytes, &error);
    if (!bytes) throw LoadError(file, "", error);
    auto texture = std::make_shared<Texture>();
    if (!DecodePng(*bytes, *texture, &error)) throw LoadError(file, "", error);
    texture->Apply();
    return texture;
}

bool SavePngFile(const Texture& texture, const std::string& file) {
    const std::string png = EncodePng(texture);
    return !png.empty() && files::WriteAll(file, png);
}

namespace {
const bool kPngLoader = [] {
    assets::RegisterLoader(Texture::StaticType(), "png",
                           [](const std::string& file, const std::string&, const TypeInfo&, LoadContext&) {
                               return std::static_pointer_cast<Asset>(LoadPngFile(file));
                           });
    return true;
}();
}  // namespace

}  // namespace eng::image
