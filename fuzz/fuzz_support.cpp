/*
 * Gives the fuzz targets a scratch asset root and writes their seed files. Scratch makes the
 * folder on first use, with links to the shipped resources beside a real Fuzz folder for inputs,
 * and Init points the asset loader at it. When the environment names a seed folder,
 * WriteSeedsIfAsked runs the target's callback on it and ends the process, so no fuzzing follows.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "platform/core/assets.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {
fs::path MakeScratch() {
    // Memory-backed where there is one: every run writes a file or two.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "cobbler-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so the path is taken from it only
    // afterwards.
    if (!::mkdtemp(pattern.data())) std::abort();
    const fs::path scratch(pattern);
    // A real folder, so inputs never land among the shipped files. A shipped entry also named Fuzz
    // would make the linking below throw.
    fs::create_directories(scratch / "Resources" / "Fuzz");
    for (const auto& entry : fs::directory_iterator(fs::path(COBBLER_SOURCE_ASSETS) / "Resources"))
        fs::create_directory_symlink(entry.path(), scratch / "Resources" / entry.path().filename());
    std::atexit([] { fs::remove_all(Scratch()); });  // links go, never what they point at
    return scratch;
}
}  // namespace

const fs::path& Scratch() {
    static const fs::path scratch = MakeScratch();
    return scratch;
}

void Init() {
    eng::SetLogQuiet(true);
    eng::assets::SetRoot(Scratch().string());
}

void WriteSeedsIfAsked(const std::function<void(const fs::path& folder)>& write) {
    const char* folder = std::getenv("COBBLER_FUZZ_SEEDS");
    if (!folder || !*folder) return;
    fs::create_directories(folder);
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);  // seeds come from the shipped files as they are
    write(folder);
    std::exit(0);
}

void WriteSeed(const fs::path& folder, const std::string& name, std::string_view bytes) {
    eng::files::WriteAll((folder / name).string(), bytes);
}

std::vector<fs::path> ShippedFiles(const std::string& under, const std::string& extension) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(COBBLER_SOURCE_ASSETS) / under))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the numbered seed names the same from run to
    // run.
    std::sort(found.begin(), found.end());
    return found;
}

std::string ReadFile(const fs::path& file) { return eng::files::ReadAll(file.string()).value_or(""); }

}  // namespace fuzz
