// The script reader: any text is a list of pointer events or a LoadError, and the events feed.
#include "fuzz_support.h"
#include "script_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::WriteSeedsIfAsked([](const std::filesystem::path& folder) {
        // The example scripts of the README.
        const std::string readme = fuzz::ReadFile(std::filesystem::path(COBBLER_SOURCE_ASSETS).parent_path() / "README.md");
        int count = 0;
        for (size_t at = readme.find("```json\n["); at != std::string::npos; at = readme.find("```json\n[", at + 1)) {
            const size_t start = at + 8, end = readme.find("```", start);
            fuzz::WriteSeed(folder, "readme" + std::to_string(count++), readme.substr(start, end - start));
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<eng::Json> doc = eng::ParseJson(fuzz::Bytes(data, size));
    if (!doc) return 0;
    try {
        app::ScriptInput script(app::ScriptInput::Parse(*doc, "fuzz.json"));
        eng::Input input;
        for (int frame = 0; frame < 4; ++frame) {
            script.Feed(input, frame, frame / 60.0);
            input.BeginFrame();
        }
    } catch (const eng::LoadError&) {
    }
    return 0;
}
