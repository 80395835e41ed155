/*
 * Turns the command line into an Options. Plain values are bound straight to its fields, while
 * texts with a structure of their own (a size, T:FILE, T1:T2) land in local strings first and are
 * split once the parser has filled them. Checks that join several options or need the typed text
 * run at that point too, inside the same try block, so their errors leave by the same path as the
 * parser's own. When an exit code comes back, the Options may be only partly filled.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {
constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;

// "WxH", the whole text, each side within the window limits.
bool ParseSize(const std::string& text, int& width, int& height) {
    // from_chars stops at the first character it cannot use. For "540x960" the first call leaves x
    // on the 'x' with width 540, and the second must stop exactly at end, so "540x960px" fails.
    // Testing x == end before reading *x matters for a text such as "540", where nothing follows
    // the number. A minus sign is parsed, then refused by the lower limit. Width and height may
    // already be overwritten when the result is false.
    const char* end = text.data() + text.size();
    auto [x, ec] = std::from_chars(text.data(), end, width);
    if (ec != std::errc() || x == end || *x != 'x') return false;
    auto [rest, ec2] = std::from_chars(x + 1, end, height);
    return ec2 == std::errc() && rest == end && width >= kMinWindowSide && height >= kMinWindowSide &&
           width <= kMaxWindowSide && height <= kMaxWindowSide;
}

// Splits at the first colon and requires each side to be one whole number: "3:8" gives 3 and 8,
// while "3s:8" fails because stod uses one character of two, and "1:2:3" fails on the rest "2:3".
// Order, sign and finiteness are left to the caller, since stod also accepts "inf" and "nan".
bool ParseTimePair(const std::string& text, double& a, double& b) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    try {
        size_t used = 0;
        a = std::stod(text.substr(0, colon), &used);
        if (used != colon) return false;
        const std::string rest = text.substr(colon + 1);
        b = std::stod(rest, &used);
        return used == rest.size();
    } catch (...) {
        // stod throws both for text without a number and for one out of range; either way the
        // answer is just no.
        return false;
    }
}

// "T:FILE" with T seconds >= 0.
TimedFile ParseTimedFile(const std::string& text, const std::string& option) {
    // The first colon ends the time, so the file name may hold more of them: "2.5:a:b.png" gives
    // 2.5 and "a:b.png".
    const size_t colon = text.find(':');
    TimedFile r;
    try {
        size_t used = 0;
        if (colon == std::string::npos) throw std::invalid_argument(text);
        r.time = std::stod(text.substr(0, colon), &used);
        if (used != colon || r.time < 0) throw std::invalid_argument(text);
    } catch (const std::logic_error&) {
        // std::logic_error is the base of invalid_argument and of the out_of_range that stod may
        // throw, so every bad time becomes one CLI error naming the option, which ParseOptions
        // catches.
        throw CLI::ValidationError(option, "expected T:FILE, got " + text);
    }
    r.file = text.substr(colon + 1);
    if (r.file.empty()) throw CLI::ValidationError(option, "expected T:FILE, got " + text);
    return r;
}
}  // namespace

// The parser keeps references to the fields of o and to the local strings below, so these must all
// live until cli.parse returns. An option that is not given leaves its field's default alone.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"cobbler: a casual shoe-repair game. Without options it opens a window; with --headless it runs "
                 "without one (tests, autoplay, screenshots)."};
    cli.set_version_flag("--version", "cobbler 0.1");
    cli.add_flag("--headless", o.headless, "Run without a window");
    // The check sees typed values only, so the default of -1 remains valid although nobody can
    // type it.
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    auto* dt = cli.add_option("--dt", o.dt, "Fixed frame time in seconds (headless default 1/60)");
    cli.add_option("--seed", o.seed, "Seed of the game's random source");
    cli.add_option("--data-dir", o.dataDir, "Folder for the save file and the analytics log");
    cli.add_option("--scene", o.scene, "Scene to start (a name under assets/Scenes)")->capture_default_str();
    cli.add_option("--assets", o.assetsDir, "Assets folder (holds Resources/ and Scenes/)");
    cli.add_option("--script", o.script, "Scripted pointer input (JSON list of events)")->check(CLI::ExistingFile);
    cli.add_option("--record", o.record,
                   "Write the session's pointer input to FILE at exit, as a --script by frame (the window then runs "
                   "at the fixed --dt, so that a headless replay with the same seed, save and --size is exact)");
    cli.add_option("--frame-gate", o.frameGate,
                   "Before each frame wait for a byte on FILE, a named pipe, and run at the fixed --dt: another "
                   "program drives the window frame by frame (scripts/window-play.sh)")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump-state", o.dumpState, "Write the scene tree as JSON at exit");
    std::vector<std::string> dumps;
    cli.add_option("--dump-state-at", dumps, "T:FILE, write the scene tree with every field as JSON at second T (repeatable)");
    cli.add_option("--log", o.logFile, "Copy log lines to this file");
    cli.add_option("--level", o.level, "Play this level asset (a resource path) whatever the save says");

    cli.add_flag("--render", o.render, "Headless: draw every frame offscreen");
    std::vector<std::string> shots;
    cli.add_option("--screenshot-at", shots, "T:FILE, write a PNG of the frame at second T (repeatable)");
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 540x960); headless, the screen size (default 1080x1920)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option("--msaa", o.msaa, "Samples per pixel of the drawn frame: 0 (one, its edges smoothed by a pass after drawing), 2 or 4")
        ->check(CLI::IsMember({0, 2, 4}))
        ->capture_default_str();

    cli.add_option("--haptics", o.haptics, "Vibration backend")->check(CLI::IsMember({"off", "log", "rumble"}))
        ->capture_default_str();
    std::string overlay;
    cli.add_option("--sdk-overlay", overlay, "T1:T2, show the social SDK's overlay from second T1 to T2");

    cli.add_flag("--autoplay", o.autoplay, "Play by itself through pointer input, as a player would");
    cli.add_option("--days", o.days, "With --autoplay: days to play")->check(CLI::PositiveNumber);
    auto* tour = cli.add_option("--tour", o.tourDir,
                                "With --autoplay: write PNGs of each day's start page, the middle and end of every step "
                                "and the win page into DIR, and a contact sheet of them all");
    cli.add_flag("--dev", o.dev, "Show developer aids");
    cli.add_flag("--stats", o.stats,
                 "At exit, per step kind (and page): frames, p50 / p99 / max ms of the game's own frame work "
                 "(simulation and draw-list building, not the GL driver), and the peak memory");

    // Help and version arrive here as exceptions too, since cli.parse throws to stop. The
    // ValidationError thrown by the checks below derives from ParseError, so a single handler
    // prints the message and picks the exit code for all of them.
    try {
        cli.parse(argc, argv);
        for (const std::string& s : shots) o.screenshots.push_back(ParseTimedFile(s, "--screenshot-at"));
        for (const std::string& s : dumps) o.dumps.push_back(ParseTimedFile(s, "--dump-state-at"));
        // Asking count() instead of looking at the folder text tells an empty folder from an
        // absent option, so an empty one is refused and not ignored.
        if (tour->count() > 0 && (!o.autoplay || o.tourDir.empty()))
            throw CLI::ValidationError("--tour", "expected a folder, with --autoplay");
        if (!size.empty()) {
            o.sizeGiven = true;
            if (!ParseSize(size, o.width, o.height))
                throw CLI::ValidationError("--size", "expected WxH from " + std::to_string(kMinWindowSide) + " to " +
                                                         std::to_string(kMaxWindowSide) + ", got " + size);
        }
        if (!overlay.empty()) {
            double a = 0, b = 0;
            // The finiteness tests are needed because comparisons with NaN are false, so a < 0 and
            // b < a alone would let it through. Equal times pass; "8:3" does not.
            if (!ParseTimePair(overlay, a, b) || !std::isfinite(a) || !std::isfinite(b) || a < 0 || b < a)
                throw CLI::ValidationError("--sdk-overlay", "expected T1:T2 with T1 <= T2, got " + overlay);
            o.sdkOverlay = std::make_pair(a, b);
        }
        // Counted, not compared with the default, so typing the default value still counts as a
        // given --dt.
        o.dtGiven = dt->count() > 0;
        // Negating the accepted range is what catches NaN: the opposite form, dt < 1e-6 || dt >
        // 1.0, would be false for it.
        if (o.dtGiven && !(o.dt >= 1e-6 && o.dt <= 1.0))  // NaN fails too
            throw CLI::ValidationError("--dt", "expected seconds from 0.000001 to 1, got " + dt->as<std::string>());
        for (const auto& shot : o.screenshots)
            if (!std::isfinite(shot.time)) throw CLI::ValidationError("--screenshot-at", "the time is not a number");
        // Names of folders and files: given, they must not be empty (an empty one would quietly
        // mean the default or nothing at all).
        for (const char* name : {"--data-dir", "--scene", "--assets", "--script", "--record", "--dump-state", "--log"})
            if (const CLI::Option* option = cli.get_option(name); option->count() > 0 && option->as<std::string>().empty())
                throw CLI::ValidationError(name, "is empty");
    } catch (const CLI::ParseError& e) {
        // Help and version stop with 0; every bad option or file is the program's bad input, 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // An empty result means go on; an optional holding 0 would still make main stop.
    return std::nullopt;
}

}  // namespace app
