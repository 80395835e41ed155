#pragma once
// The command line of `cobbler`.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The game's name, as its window and the social SDK's sign-in show it.
inline constexpr const char* kGameName = "Cobbler";

// A file to write at second `time` of game time (a screenshot, a state dump).
struct TimedFile {
    double time = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    int64_t frames = -1;  // -1: until the window closes (or forever headless, with a warning)
    double dt = 1.0 / 60.0;
    bool dtGiven = false;
    uint64_t seed = 1;
    std::string dataDir;
    std::string scene = "Game";
    std::string assetsDir;
    std::string script;
    std::string record;  // writes the session's pointer input here at exit, as a script
    std::string frameGate;  // a named pipe: each frame waits for a byte on it
    std::string dumpState;
    std::vector<TimedFile> dumps;
    std::string logFile;
    std::string level;  // a level asset to play whatever the save says

    // Drawing.
    bool render = false;
    std::vector<TimedFile> screenshots;
    int width = 540, height = 960;
    bool sizeGiven = false;  // headless then uses it too, in place of 1080 x 1920
    bool fullscreen = false;
    int msaa = 0;  // samples per pixel: 0 (edges smoothed after drawing), 2 or 4

    // Outside services.
    std::string haptics = "log";  // off | log | rumble
    std::optional<std::pair<double, double>> sdkOverlay;

    // Playing by itself, and developer aids.
    bool autoplay = false;
    int days = 1;
    std::string tourDir;  // with autoplay: pictures of every page and step
    bool dev = false;
    bool stats = false;  // frame work per step kind and peak memory at exit
};

// Parses the command line. Returns an exit code to stop with (help shown, bad option), or
// nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

}  // namespace app
