// The mesh loader: builders with their counts and raw arrays with their indices; and the quick
// reading of mesh files, which must give what the JSON path gives whenever it takes a file.
#include <cstdlib>
#include <cstdio>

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

namespace {
// The mesh's fields as JSON, or the error.
template <class Load>
std::string Outcome(Load load) {
    eng::LoadContext ctx("fuzz.json");
    try {
        const std::shared_ptr<eng::Mesh> mesh = load(ctx);
        return mesh ? eng::Mesh::StaticType().SaveFields(mesh.get()).dump() : std::string();
    } catch (const eng::LoadError& e) {
        return e.what();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    const std::string quick = Outcome([&](eng::LoadContext& ctx) { return eng::MeshFromTextQuickly(text, ctx); });
    const std::optional<eng::Json> doc = eng::ParseJson(text);
    if (!doc) {
        if (!quick.empty()) std::abort();  // the quick reading took text that is not JSON
        return 0;
    }
    const std::string throughJson = Outcome([&](eng::LoadContext& ctx) { return eng::MeshFromJson(*doc, ctx); });
    if (!quick.empty() && quick != throughJson) {
        std::fprintf(stderr, "quick: %s\nJSON:  %s\n", quick.c_str(), throughJson.c_str());
        std::abort();
    }
    return 0;
}
