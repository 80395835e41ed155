#pragma once
// Files: the persistent data folder and whole-file operations.
#include <optional>
#include <string>
#include <string_view>

namespace eng::files {

// $XDG_DATA_HOME/<game> or ~/.local/share/<game>; a development build uses the project's own
// data folder; SetDataFolder (the --data-dir option) overrides both.
const std::string& DataFolder();
void SetDataFolder(std::string folder);
void SetGameName(std::string name);
// The folder is created when missing; false when that fails.
bool EnsureFolder(const std::string& folder);

std::string Join(std::string_view folder, std::string_view name);
bool Exists(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// Plain whole-file write.
bool WriteAll(const std::string& path, std::string_view text);
// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`: a crash
// at any moment leaves either the old file or the new one, never a torn one.
bool WriteAllAtomic(const std::string& path, std::string_view text);
bool Delete(const std::string& path);  // a missing file is no error
bool Rename(const std::string& from, const std::string& to);

}  // namespace eng::files
