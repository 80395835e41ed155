// The mesh loader: builders with their counts and raw arrays with their indices.
#include "fuzz_support.h"
#include "platform/core/assets.h"
#include "platform/render/builders/mesh_asset.h"
#include "platform/render/mesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::WriteSeedsIfAsked([](const std::filesystem::path& folder) {
        int count = 0;
        for (const auto& file : fuzz::ShippedFiles("Resources", ".json")) {
            const std::string text = fuzz::ReadFile(file);
            if (eng::Json::parse(text).value("type", "") == "Mesh") fuzz::WriteSeed(folder, "mesh" + std::to_string(count++), text);
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<eng::Json> doc = eng::ParseJson(fuzz::Bytes(data, size));
    if (!doc) return 0;
    eng::LoadContext ctx("fuzz.json");
    try {
        eng::MeshFromJson(*doc, ctx);
    } catch (const eng::LoadError&) {
    }
    return 0;
}
