// The PNG decoder: sizes are judged from the header, before any pixel is decoded.
#include "fuzz_support.h"
#include "platform/core/assets.h"
#include "platform/render/image/png.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::WriteSeedsIfAsked([](const std::filesystem::path& folder) {
        // The game ships its textures as descriptions: each, drawn, becomes a PNG seed.
        int count = 0;
        for (const auto& texture : eng::LoadAll<eng::Texture>(""))
            fuzz::WriteSeed(folder, "texture" + std::to_string(count++), eng::image::EncodePng(*texture));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Texture texture;
    eng::image::DecodePng(fuzz::Bytes(data, size), texture);
    return 0;
}
