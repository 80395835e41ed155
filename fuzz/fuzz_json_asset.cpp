// The JSON asset loaders of every kind (templates, levels, presets, materials, meshes, textures,
// icons, clips), through the file and the resource path as the game loads them.
#include "fuzz_support.h"
#include "platform/core/assets.h"
#include "platform/core/files.h"

namespace {
constexpr const char* kInput = "Fuzz/Input";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::WriteSeedsIfAsked([](const std::filesystem::path& folder) {
        int count = 0;
        for (const auto& file : fuzz::ShippedFiles("Resources", ".json"))
            fuzz::WriteSeed(folder, "resource" + std::to_string(count++), fuzz::ReadFile(file));
        // Scenes are object lists, as a template's root holds them.
        for (const auto& file : fuzz::ShippedFiles("Scenes", ".json")) {
            const eng::Json scene = eng::Json::parse(fuzz::ReadFile(file));
            const eng::Json prefab = {{"type", "Prefab"}, {"root", {{"name", "Scene"}, {"children", scene["objects"]}}}};
            fuzz::WriteSeed(folder, "scene" + std::to_string(count++), prefab.dump());
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = (fuzz::Scratch() / "Resources" / (std::string(kInput) + ".json")).string();
    eng::files::WriteAll(file, fuzz::Bytes(data, size));
    // The kind the file says it is, so each loader meets its own kind of input.
    const eng::TypeInfo* kind = &eng::DataAsset::StaticType();
    if (const auto doc = eng::ParseJson(fuzz::Bytes(data, size)); doc && doc->is_object() && doc->contains("type") &&
                                                                 (*doc)["type"].is_string())
        if (const eng::TypeInfo* t = eng::TypeRegistry::Find((*doc)["type"].get<std::string>()); t && t->IsA(eng::Asset::StaticType()))
            kind = t;
    try {
        eng::assets::LoadOrThrow(*kind, kInput);
    } catch (const eng::LoadError&) {
    }
    eng::assets::Forget(kInput);
    return 0;
}
