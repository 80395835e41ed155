/*
 * Resolves the data and cache folders and does whole-file reads, writes, renames and deletions.
 * The two folders are worked out on first use and then kept, so the game name must be set before
 * either is asked for. Failures come back as return values, with a reason where the caller passes
 * a string for it. WriteAllAtomic goes through a temporary file beside the target, and
 * RemoveStaleTemporaries recognises leftovers by the same name pattern, so both must share the
 * constants.
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace eng::files {

namespace fs = std::filesystem;

namespace {
std::string gGameName = "cobbler";
// Empty means not resolved yet, so SetDataFolder("") brings the default back at the next
// DataFolder call.
std::string gFolder;

std::string DefaultFolder() {
#ifdef COBBLER_DEV_BUILD
    return COBBLER_SOURCE_DATA;
#else
    // A variable that is set but empty counts as unset; otherwise Join would yield a path relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Join(xdg, gGameName);
    if (const char* home = std::getenv("HOME"); home && *home) return Join(Join(home, ".local/share"), gGameName);
    return Join(".", gGameName);
#endif
}
}  // namespace

const std::string& DataFolder() {
    if (gFolder.empty()) gFolder = DefaultFolder();
    return gFolder;
}
void SetDataFolder(std::string folder) { gFolder = std::move(folder); }

namespace {
// Optional, unlike gFolder, because an empty string is a real setting here (no caching) and must
// not trigger the lookup again.
std::optional<std::string> gCacheFolder;
}  // namespace

const std::string& CacheFolder() {
    if (!gCacheFolder) {
        if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) gCacheFolder = Join(xdg, gGameName);
        else if (const char* home = std::getenv("HOME"); home && *home) gCacheFolder = Join(Join(home, ".cache"), gGameName);
        else gCacheFolder = std::string();
    }
    return *gCacheFolder;
}
void SetCacheFolder(std::string folder) { gCacheFolder = std::move(folder); }
void SetGameName(std::string name) { gGameName = std::move(name); }

bool EnsureFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Asks for the outcome instead of using the result of create_directories, which is false when
    // the folder already existed.
    return fs::is_directory(folder, ec);
}

std::string Join(std::string_view folder, std::string_view name) {
    // Without this case an empty folder would turn "a" into "/a", a path at the root.
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return std::string(folder) + std::string(name);
    return std::string(folder) + "/" + std::string(name);
}

bool IsPlainFileName(std::string_view name) {
    // A NUL would cut the name short in calls that take a C string, so the file opened would
    // differ from the name checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {
// Returns false so that a caller can report and leave in one statement. The error number is a
// parameter because later calls may overwrite errno.
bool Failed(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// A file descriptor closed on every way out.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes, std::string* error) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        Failed(error, "cannot open the file", errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (error) *error = "is a folder, not a file";
        return std::nullopt;
    }
    auto tooLarge = [&] {
        if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    };
    // Refuses an oversized regular file before reading any of it. If fstat failed, info is still
    // all zero, this test is skipped and the loop enforces the limit.
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Failed(error, "cannot read the file", errno);
            return std::nullopt;
        }
        if (n == 0) return text;
        // Checked before appending, so text never exceeds the limit. The limit is inclusive: with
        // maxBytes 10, a 10-byte file is returned and an 11-byte one refused.
        if (text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();  // a device or a growing file
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteAll(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered data may reach the file only here, so the flush has to come before the success
    // test. The old content is already gone by then, even on failure.
    return static_cast<bool>(out.flush());
}

namespace {
constexpr std::string_view kTemporaryInfix = ".tmp.";
constexpr size_t kTemporaryRandomChars = 6;  // mkostemp's XXXXXX
}  // namespace

bool WriteAllAtomic(const std::string& path, std::string_view text, std::string* error) {
    // mkostemp picks a fresh name and creates it with O_EXCL: nothing planted there is followed.
    std::string temp = path + std::string(kTemporaryInfix) + std::string(kTemporaryRandomChars, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failed(error, "cannot create a temporary file beside " + path, errno);
    // Every failure after creation leaves through here, so no temporary file stays behind. The
    // caller reads errno before unlink can change it.
    auto give_up = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        return Failed(error, what, err);
    };
    {
        // This scope closes the descriptor before the rename. The file starts with mkostemp's
        // owner-only mode, hence the fchmod.
        const FileDescriptor file(fd);
        ::fchmod(fd, 0644);
        size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            // A write may take only part of the data, so the loop goes on from `written`. A result
            // of 0 sets no errno and is reported as a full disk, which also keeps the loop from
            // spinning.
            if (n <= 0) return give_up("cannot write " + temp, n < 0 ? errno : ENOSPC);
            written += static_cast<size_t>(n);
        }
        // The data must be on disk before the rename; otherwise a crash could leave the new name
        // on an incomplete file.
        if (::fsync(fd) != 0) return give_up("cannot flush " + temp, errno);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return give_up("cannot rename " + temp + " to " + path, errno);
    // Make the rename itself durable.
    const std::string folder = fs::path(path).parent_path().string();
    // Best effort: the new file is already in place, so a failure to open or sync the folder does
    // not change the result.
    const FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "save.json" the prefix "save.json.tmp." has 14 characters, so only names of exactly
        // 20 match. A write to the same path still in progress would match too, so call this when
        // none is running.
        if (name.size() == prefix.size() + kTemporaryRandomChars && name.starts_with(prefix) &&
            it->symlink_status(ec).type() != fs::file_type::directory)
            ::unlink(it->path().c_str());  // a link goes, never what it points at
    }
}

bool Delete(const std::string& path) {
    std::error_code ec;
    // A missing path sets no error and so counts as success. An empty folder is removed as well.
    fs::remove(path, ec);
    return !ec;
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return Failed(error, "cannot rename " + from + " to " + to, errno);
    return true;
}

}  // namespace eng::files
