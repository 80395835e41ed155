// The save reader: whatever bytes the file holds, reading leaves a usable save in its place (or
// the file untouched and kept), and never crashes.
#include "core/my_data.h"
#include "fuzz_support.h"
#include "platform/core/files.h"

namespace {
const std::string& SavePath() {
    static const std::string path = (fuzz::Scratch() / "myData.json").string();
    return path;
}

void CollectDefaults(const eng::Json& object, const std::filesystem::path& folder, int& count) {
    for (const eng::Json& c : object.value("components", eng::Json::array()))
        if (c.is_object() && c.value("type", "") == "myDataFunc" && c.contains("defaultData"))
            fuzz::WriteSeed(folder, "default" + std::to_string(count++), c["defaultData"].get<std::string>());
    for (const eng::Json& child : object.value("children", eng::Json::array())) CollectDefaults(child, folder, count);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::WriteSeedsIfAsked([](const std::filesystem::path& folder) {
        // The default save of every shipped scene, and a save as the game writes one.
        int count = 0;
        for (const auto& scene : fuzz::ShippedFiles("Scenes", ".json"))
            for (const eng::Json& object : eng::Json::parse(fuzz::ReadFile(scene)).value("objects", eng::Json::array()))
                CollectDefaults(object, folder, count);
        fuzz::WriteSeed(folder, "written", eng::ToJson(myData{3, 450}));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::files::WriteAll(SavePath(), fuzz::Bytes(data, size));
    {
        myDataFunc reader;  // a component outside any scene: only the file matters here
        reader.filePath = SavePath();
        reader.ReadFromJson();
    }
    // What is left at the save's place reads back cleanly.
    myData record;
    std::vector<std::string> refused;
    const auto left = eng::files::ReadAll(SavePath());
    if (!left || !eng::FromJson(*left, record, nullptr, &refused) || !refused.empty()) __builtin_trap();
    eng::files::Delete(SavePath() + ".bad");
    return 0;
}
