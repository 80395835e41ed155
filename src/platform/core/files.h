#pragma once
// Files: the persistent data folder and whole-file operations.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::files {

// $XDG_DATA_HOME/<game> or ~/.local/share/<game>; a development build uses the project's own
// data folder; SetDataFolder (the --data-dir option) overrides both.
const std::string& DataFolder();
void SetDataFolder(std::string folder);
void SetGameName(std::string name);
// Where work worth keeping between runs is kept (the renderer's linked programs):
// $XDG_CACHE_HOME/<game> or ~/.cache/<game>; empty, keeping nothing, when neither is known.
// SetCacheFolder overrides it ("" turns caching off).
const std::string& CacheFolder();
void SetCacheFolder(std::string folder);
// The folder is created when missing; false when that fails.
bool EnsureFolder(const std::string& folder);

std::string Join(std::string_view folder, std::string_view name);
// A name for a file directly inside a folder: not empty, no "/", not "." or "..", no NUL.
bool IsPlainFileName(std::string_view name);
bool Exists(const std::string& path);
// The whole file; nothing, with the reason, when it cannot be read, is a folder or holds more
// than `maxBytes` (so /dev/zero or a huge file is refused instead of filling the memory).
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes = SIZE_MAX, std::string* error = nullptr);
// Plain whole-file write.
bool WriteAll(const std::string& path, std::string_view text);
// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`: a crash
// at any moment leaves either the old file or the new one, never a torn one. The temporary file
// has a fresh name and is created exclusively, so a link planted beside `path` is never followed.
// False with the reason on failure; `path` is then as it was.
bool WriteAllAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
// Temporary files that WriteAllAtomic left beside `path` when the process was killed mid-write.
void RemoveStaleTemporaries(const std::string& path);
bool Delete(const std::string& path);  // a missing file is no error
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

}  // namespace eng::files
