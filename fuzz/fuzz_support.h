#pragma once
// What the fuzz targets share: quiet logs, a scratch resource folder beside the shipped assets
// (so inputs may name real templates, meshes and materials), and seed corpora made from the
// shipped files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Once, from LLVMFuzzerInitialize: the log goes quiet, the assets root becomes the scratch folder.
void Init();
// A writable folder of this process; its Resources/ links every shipped resource folder and has
// a folder Fuzz/ of its own for inputs.
const std::filesystem::path& Scratch();

// With COBBLER_FUZZ_SEEDS=<folder> set, `write` fills that folder and the program ends there.
void WriteSeedsIfAsked(const std::function<void(const std::filesystem::path& folder)>& write);
void WriteSeed(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);
// Every shipped file under assets/<under> with this extension, sorted.
std::vector<std::filesystem::path> ShippedFiles(const std::string& under, const std::string& extension);
std::string ReadFile(const std::filesystem::path& file);

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
