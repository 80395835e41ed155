// The tools to see a session: --stats per step kind, --record and its exact replay, and the
// window's mouse on the same recording path.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <regex>
#include <thread>

#include "core/level_data.h"
#include "program_fixture.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"
#include "script_input.h"
#include "window_input.h"

namespace session_tools_test {

using testing::HasSubstr;

// Gives the session tests two helpers: one works out from a level's own data which step classes
// its shoe will run, the other reads a file as text.
class SessionTools : public program_test::ProgramTest {
protected:
    // The class of each step a level's shoe runs, as its template wires them.
    static std::vector<std::string> StepClasses(const levelSO& level) {
        // The shoe comes from the level's prefab, so the names follow the asset and need no list
        // kept up to date here.
        const RepairObject* shoe = level.shoePrefab->Root()->GetComponentInChildren<RepairObject>(true);
        std::vector<int> values;
        // The sneaker steps go in before the MSO steps, which is the order the statistics are
        // expected to list them in. Both are turned into plain ints so that one lookup serves the
        // two lists.
        for (auto v : level.sneakerMechanicsSequence) values.push_back(static_cast<int>(v));
        for (auto v : level.MSOMechanicsSequence) values.push_back(static_cast<int>(v));
        std::vector<std::string> names;
        // An enum value is not itself a position in myAllMechanics; MechanicsIndex turns it into
        // one.
        for (int v : values) names.push_back(shoe->myAllMechanics.at(static_cast<size_t>(MechanicsIndex(v)))->Type().name);
        return names;
    }
    // A file that cannot be read gives the text "(missing)", so a comparison shows the absence
    // instead of using an empty optional.
    static std::string Read(const std::string& file) { return eng::files::ReadAll(file).value_or("(missing)"); }
};

TEST_F(SessionTools, StatsGiveALinePerStepKindAndPageOfThePlayedDay) {
    // The test loads the level itself, apart from the program it runs, so the asset root has to be
    // set before Load.
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    const auto level = eng::Load<levelSO>("SO/Levels/Level2");
    ASSERT_TRUE(level);
    const std::vector<std::string> steps = StepClasses(*level);
    ASSERT_GE(steps.size(), 2u);

    std::string output;
    ASSERT_EQ(RunProgram({"--headless", "--data-dir", DataPath(""), "--autoplay", "--days", "1", "--level",
                          "SO/Levels/Level2", "--stats"},
                         &output),
              0)
        << output;
    // The groups are the kind, the frame count, p50, p99 and max. The lazy first group stops
    // before the padding: "win page   frames 12" gives "win page".
    const std::regex line(R"(stats: (.+?) +frames +([0-9]+)  p50 +([0-9.]+) ms  p99 +([0-9.]+) ms  max +([0-9.]+) ms)");
    std::map<std::string, long> frames;
    // The map sorts by name, so the printed order is kept separately. A kind printed twice would
    // overwrite its count in the map but still show up twice here.
    std::vector<std::string> order;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        EXPECT_LE(std::stod(m[3]), std::stod(m[4])) << m[0];  // p50 <= p99 <= max
        EXPECT_LE(std::stod(m[4]), std::stod(m[5])) << m[0];
        frames[m[1]] = std::stol(m[2]);
        order.push_back(m[1]);
    }
    // Steps of the same class share one line, placed where the class first runs: steps A, B, A
    // give start page, A, B, win page, all frames.
    std::vector<std::string> expected = {"start page"};
    for (const std::string& step : steps)
        if (std::find(expected.begin(), expected.end(), step) == expected.end()) expected.push_back(step);
    expected.push_back("win page");
    expected.push_back("all frames");
    EXPECT_EQ(order, expected) << output;
    long sum = 0;
    for (const auto& [kind, count] : frames) {
        EXPECT_GT(count, 0) << kind;
        // "all frames" is the total itself and stays out of the sum. A frame counted under two
        // kinds, or under none, would break the equality below.
        if (kind != "all frames") sum += count;
    }
    EXPECT_EQ(sum, frames["all frames"]);
    EXPECT_THAT(output, testing::ContainsRegex("stats: peak memory [0-9]+\\.[0-9] MiB \\(max RSS\\)"));
}

// Two autoplayed days, recorded; the recording alone, with the same seed and save, plays them to
// the same bytes.
TEST_F(SessionTools, ARecordedSessionReplaysToTheSameSaveAndAnalytics) {
    const std::string save = R"({"mainLevel":1,"money":25})";
    const std::string played = DataPath("played"), replayed = DataPath("replayed");
    // Each run has its own folder, so the replay starts from the original save and not from what
    // the first run left behind.
    for (const std::string& folder : {played, replayed}) {
        std::filesystem::create_directories(folder);
        eng::files::WriteAll(folder + "/myData.json", save);
    }
    const std::string recording = DataPath("session.json");
    std::string output;
    ASSERT_EQ(RunProgram({"--headless", "--seed", "7", "--data-dir", played, "--autoplay", "--days", "2", "--record", recording},
                         &output),
              0)
        << output;
    std::smatch m;
    // The match refers to the characters of output, which the second run is given to fill. Its
    // argument list copies m[2] into a string before that call begins, so keep no use of m after
    // it.
    ASSERT_TRUE(std::regex_search(output, m, std::regex("record: ([0-9]+) pointer events in ([0-9]+) frames"))) << output;
    // Makes sure that the recording holds real input; an almost empty one would prove little about
    // the replay.
    EXPECT_GT(std::stoi(m[1]), 4);

    ASSERT_EQ(RunProgram({"--headless", "--seed", "7", "--data-dir", replayed, "--script", recording, "--frames", m[2]}, &output),
              0)
        << output;
    // From level 1, two finished days lead to level 3. This also keeps the comparison of the saves
    // from passing on two runs that did nothing.
    EXPECT_THAT(Read(played + "/myData.json"), HasSubstr(R"("mainLevel":3)"));
    EXPECT_EQ(Read(replayed + "/myData.json"), Read(played + "/myData.json"));
    EXPECT_EQ(Read(replayed + "/events.jsonl"), Read(played + "/events.jsonl"));
}

// The window's driver lets each frame take its events between two bytes; once it closes the gate
// the game stops, having run only the frames it was given.
TEST_F(SessionTools, AFrameGateRunsAFrameForEveryTwoBytesAndStopsWhenClosed) {
    const std::string pipe = DataPath("gate"), dump = DataPath("state.json");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // O_CLOEXEC keeps a program started by exec from inheriting this descriptor. An inherited
    // writing end would hold the pipe open after the close below, and the reader would never see
    // its end.
    const int gate = open(pipe.c_str(), O_RDWR | O_CLOEXEC);  // both ways, so neither side waits to open
    ASSERT_GE(gate, 0);
    constexpr int kFrames = 5;
    // 2 * 5 + 1 = 11 bytes: ten let five frames run, and the eleventh leaves the game waiting
    // inside the gate of a sixth.
    const std::string bytes(2 * kFrames + 1, '.');  // and the first of the next frame's
    ASSERT_EQ(write(gate, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    int exitCode = -1;
    std::string output;
    std::atomic<bool> ended = false;
    // RunProgram returns only once the game has ended, and the game is to end when this thread
    // closes the gate, so the two must run side by side. ended is atomic because it is polled
    // meanwhile; exitCode and output are read after the join.
    std::thread game([&] {
        exitCode = RunProgram({"--headless", "--data-dir", DataPath(""), "--frames", "1000", "--frame-gate", pipe,
                               "--dump-state", dump},
                              &output);
        ended = true;
    });
    int waiting = 1;
    // FIONREAD gives the bytes still unread. The wait lasts up to 6000 * 10 ms, a minute, or until
    // the game ends by itself. Closing before the game has opened the pipe would lose the bytes,
    // as a FIFO keeps them only while some descriptor is open.
    for (int i = 0; i < 6000 && waiting > 0 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(ioctl(gate, FIONREAD, &waiting), 0);
    }
    // Must come before the join: the game waits for a twelfth byte, and only the closing of the
    // last writer ends that wait.
    close(gate);
    game.join();
    ASSERT_EQ(waiting, 0) << "the game did not read its bytes";
    EXPECT_EQ(exitCode, 0) << output;
    // The eleventh byte alone must not have started a sixth frame. A dump without the member gives
    // -1 and fails too.
    EXPECT_EQ(eng::Json::parse(Read(dump)).value("frame", -1), kFrames);
}

TEST(ScriptRecorder, WritesAScriptThatReadsBackExactly) {
    using Kind = eng::PointerEventKind;
    // Values that a fixed number of decimals would spoil: 1e-7 would become 0. The negative and
    // the huge coordinate lie off any screen and must still be kept as they are.
    const std::vector<eng::PointerEvent> first = {{Kind::Down, {612.34567f, 0.1f}}, {Kind::Move, {1e-7f, 1919.999f}}};
    const std::vector<eng::PointerEvent> later = {{Kind::Up, {-3.5f, 1e30f}}};
    app::ScriptRecorder recorder;
    recorder.Record(4, first);
    // A frame without events leaves no trace: 2 + 0 + 1 makes the three events counted below.
    recorder.Record(5, {});
    recorder.Record(90, later);
    ASSERT_EQ(recorder.EventCount(), 3u);
    const auto events = app::ScriptInput::Parse(eng::Json::parse(recorder.Text()), "recording.json");
    ASSERT_EQ(events.size(), 3u);
    const std::pair<int64_t, eng::PointerEvent> expected[] = {{4, first[0]}, {4, first[1]}, {90, later[0]}};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(events[i].byFrame);
        EXPECT_EQ(events[i].frame, expected[i].first);
        EXPECT_EQ(events[i].pointer.kind, expected[i].second.kind);
        EXPECT_EQ(events[i].pointer.position, expected[i].second.position);  // bit for bit
    }
}

// The window's mouse reaches the frame's events, which the recording keeps, in pixels from the
// bottom-left of the drawable.
TEST(WindowInputRecording, MouseEventsOfTheWindowAreRecorded) {
    // The offscreen driver needs no display. The hint is read when the video subsystem starts, so
    // it has to be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 540, 960, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window);
    // SDL copies the event into its queue, so e can be refilled after each push. A result of 0
    // means an event filter dropped it, which fails here as an error does.
    auto push = [&](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // The last two numbers are x and y, counted from the top-left corner of the window.
    e.button = {SDL_MOUSEBUTTONDOWN, 0, id, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 100, 60};
    push(e);
    e.type = SDL_MOUSEMOTION;
    e.motion = {SDL_MOUSEMOTION, 0, id, 0, SDL_BUTTON_LMASK, 120, 80, 20, 20};
    push(e);
    e.type = SDL_MOUSEBUTTONDOWN;  // another button is no finger
    e.button = {SDL_MOUSEBUTTONDOWN, 0, id, 0, SDL_BUTTON_RIGHT, SDL_PRESSED, 1, 0, 5, 5};
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button = {SDL_MOUSEBUTTONUP, 0, id, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 120, 80};
    push(e);

    eng::Input input;
    app::WindowInput windowInput;
    // Pump has to come before BeginFrame, so that the queued mouse events are among those
    // FrameEvents returns for this frame.
    EXPECT_TRUE(windowInput.Pump(input, window));
    input.BeginFrame();
    app::ScriptRecorder recorder;
    recorder.Record(3, input.FrameEvents());
    // Taken down before the remaining checks, so that a failed ASSERT leaves no window or video
    // subsystem to later tests.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    const auto events = app::ScriptInput::Parse(eng::Json::parse(recorder.Text()), "recording.json");
    using Kind = eng::PointerEventKind;
    // The height of 960 turns y around: 960 - 60 = 900 and 960 - 80 = 880. Four events were pushed
    // and three are expected, as the right button is left out.
    const std::pair<Kind, eng::Vec2> expected[] = {{Kind::Down, {100, 900}}, {Kind::Move, {120, 880}}, {Kind::Up, {120, 880}}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].frame, 3);
        EXPECT_EQ(events[i].pointer.kind, expected[i].first) << i;
        EXPECT_EQ(events[i].pointer.position, expected[i].second) << i;
    }
}

}  // namespace session_tools_test
