/*
 * Starts the built program through the fixture's shell calls and judges it by its exit code, its
 * printed text and the files it leaves behind, which are JSON state dumps and PNG screenshots. A
 * test writes the scene it needs before the run and reads the results only after RunCobbler has
 * returned, when the process has ended. The last test starts no process: it drives ScriptInput and
 * Input directly, one frame at a time.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "program_fixture.h"
#include "script_input.h"

namespace program_run_test {

using Program = program_test::ProgramTest;

TEST_F(Program, DumpsTheSceneTreeAtExit) {
    WriteAsset("Scenes/Game.json", R"({"type": "Scene", "objects": [
        {"name": "Camera", "position": [0, 1, -2], "components": [{"type": "Camera", "fieldOfView": 50}],
         "children": [{"name": "Effect", "active": false, "position": [0, 0, 1]}]}]})");
    const std::string dump = DataPath("out.json");
    // The string form of RunCobbler leaves these arguments to the shell, so the dump path must
    // hold no spaces or quotes. The vector form would quote them.
    ASSERT_EQ(RunCobbler("--frames 120 --dump-state " + dump), 0);
    const auto text = eng::files::ReadAll(dump);
    ASSERT_TRUE(text);
    const auto doc = eng::Json::parse(*text);
    EXPECT_EQ(doc["frame"], 120);
    const auto& camera = doc["objects"][0];
    EXPECT_EQ(camera["name"], "Camera");
    EXPECT_EQ(camera["components"][0]["type"], "Camera");
    EXPECT_EQ(camera["components"][0]["fieldOfView"], 50.0);
    const auto& effect = camera["children"][0];
    EXPECT_EQ(effect["active"], false);
    // In the dump "position" is in world space: the parent's (0, 1, -2) plus the local (0, 0, 1)
    // gives (0, 1, -1). The inactive child is dumped too.
    EXPECT_EQ(effect["position"], eng::Json::parse("[0.0, 1.0, -1.0]"));
    EXPECT_EQ(effect["localPosition"], eng::Json::parse("[0.0, 0.0, 1.0]"));
}

TEST_F(Program, DumpsTheStateAtSecondsOfGameTime) {
    WriteAsset("Scenes/Game.json", R"({"type": "Scene", "objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})");
    // The later time is given first, so the dumps must not depend on the order of the options. 90
    // frames of 0.02 s make 1.8 s, enough to reach both.
    ASSERT_EQ(RunCobbler("--frames 90 --dt 0.02 --dump-state-at 1:" + DataPath("late.json") + " --dump-state-at 0.5:" +
                         DataPath("early.json")),
              0);
    // Frame indices count from 0: frame 24 ends at 25 * 0.02 = 0.5 s and frame 49 at 50 * 0.02 = 1
    // s.
    for (auto [file, frame] : {std::pair{"early.json", 24}, {"late.json", 49}}) {
        const auto text = eng::files::ReadAll(DataPath(file));
        ASSERT_TRUE(text) << file;
        const auto doc = eng::Json::parse(*text);
        EXPECT_EQ(doc["frame"], frame + 1) << file;  // frames completed when the frame reaching T ends
        EXPECT_EQ(doc["objects"][0]["name"], "Camera");
    }
}

TEST_F(Program, BadInputStopsWithExitCodeTwoAndNamesTheFileAndField) {
    WriteAsset("Scenes/Game.json", R"({"type": "Scene", "objects": [{"name": "a", "components": [{"type": "Camera", "fov": 1}]}]})");
    std::string output;
    EXPECT_EQ(RunCobbler("--frames 5", &output), 2);
    EXPECT_NE(output.find("Scenes/Game.json: objects[0].components[0](Camera).fov"), std::string::npos) << output;

    EXPECT_EQ(RunCobbler("--frames 5 --scene Missing", &output), 2);
    EXPECT_NE(output.find("Scenes/Missing.json"), std::string::npos) << output;

    // A valid scene replaces the faulty one, which would itself end the run with code 2 and hide
    // the script and level errors checked below.
    WriteAsset("Scenes/Game.json", R"({"type": "Scene", "objects": []})");
    WriteAsset("script.json", R"([{"frame": 1, "down": true, "x": 1}])");
    EXPECT_EQ(RunCobbler("--frames 5 --script " + AssetPath("script.json"), &output), 2);
    EXPECT_NE(output.find("script.json: [0]: an event needs a number \"y\""), std::string::npos) << output;

    EXPECT_EQ(RunCobbler("--frames 5 --level SO/Levels/Missing", &output), 2);
    EXPECT_NE(output.find("SO/Levels/Missing.json"), std::string::npos) << output;
}

TEST_F(Program, RefusesOptionsOutOfTheirRangeNamingThem) {
    struct Case {
        const char* args;
        const char* named;
    };
    // The empty --tour value needs the string form of RunCobbler, where the shell turns the two
    // quotes into an empty argument.
    for (const Case& c : {Case{"--msaa 3", "--msaa"}, {"--tour out", "--tour"} /* needs --autoplay */,
                          {"--autoplay --tour ''", "--tour"}, {"--dump-state-at 1", "--dump-state-at"},
                          {"--dump-state-at -1:x.json", "--dump-state-at"}}) {
        std::string output;
        EXPECT_NE(RunCobbler(std::string("--frames 1 ") + c.args, &output), 0) << c.args;
        EXPECT_NE(output.find(c.named), std::string::npos) << c.args << "\n" << output;
    }
}

// Under the social SDK's overlay the frame shows its sign-in panel: the game dimmed around a light
// card; once the overlay has gone, the game as it was.
TEST_F(Program, TheSocialOverlayDrawsItsPanelOverTheGame) {
    // A flat clear colour without a gradient lets single pixels stand for the whole background.
    WriteAsset("Scenes/Game.json", R"({"type": "Scene", "objects": [{"name": "Camera", "components": [
        {"type": "Camera", "clearColor": [0.2, 0.6, 0.3, 1], "gradientBackground": false}]},
        {"name": "SDK", "components": [{"type": "SDKInit"}]}]})");
    // The game's clock stops at 1 under the overlay and runs on once it goes at 2 real seconds.
    ASSERT_EQ(RunCobbler("--render --msaa 0 --size 540x960 --frames 160 --sdk-overlay 1:2 --screenshot-at 0.5:" + DataPath("before.png") +
                         " --screenshot-at 1:" + DataPath("under.png") + " --screenshot-at 1.4:" + DataPath("after.png")),
              0);
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
        // Rows count from the top, four bytes to a pixel. Nothing checks the range, so x and y
        // must lie inside the picture.
        const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    };
    // Asks for four channels whatever the PNG holds, to match the stride in At. A file that can't
    // be loaded leaves rgba empty, which the assertion below catches before a pixel is read.
    auto load = [&](const char* name) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(DataPath(name).c_str(), &p.width, &p.height, &channels, 4);
        if (data) p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
        return p;
    };
    const Picture before = load("before.png"), under = load("under.png"), after = load("after.png");
    ASSERT_FALSE(before.rgba.empty() || under.rgba.empty() || after.rgba.empty());
    ASSERT_EQ(before.width, 540);
    const int cx = before.width / 2, cy = before.height / 2, corner = 10;  // half the reference size
    EXPECT_LT(under.At(corner, corner)[1], before.At(corner, corner)[1] * 0.6) << "the game is dimmed";
    for (int channel = 0; channel < 3; ++channel) EXPECT_GT(under.At(cx, cy + 75)[channel], 225) << "a light card";
    // All four bytes must match exactly, so any dimming left behind fails here.
    EXPECT_EQ(std::vector<unsigned char>(after.At(corner, corner), after.At(corner, corner) + 4),
              std::vector<unsigned char>(before.At(corner, corner), before.At(corner, corner) + 4));
    // The title's dark letters lie on the card.
    int dark = 0;
    // Here y counts upwards from the bottom edge: with a height of 960, y from 500 to 569 reads
    // rows 459 down to 390, just above the centre. The card sample above counts from the top and
    // lies below the centre.
    for (int x = cx - 150; x < cx + 150; ++x)
        for (int y = cy + 20; y < cy + 90; ++y) dark += under.At(x, under.height - 1 - y)[0] < 120;
    EXPECT_GT(dark, 150);
}

TEST(ScriptInput, FeedsEventsByFrameAndTimeWithSameFramePressAndRelease) {
    const auto events = app::ScriptInput::Parse(eng::Json::parse(R"([
        {"frame": 2, "down": true, "x": 10, "y": 20},
        {"frame": 2, "up": true, "x": 12, "y": 22},
        {"t": 0.06, "down": true, "x": 100, "y": 200},
        {"t": 0.06, "move": true, "x": 110, "y": 210}
    ])"), "script.json");
    app::ScriptInput script(events);
    eng::Input input;
    struct Expect {
        bool down, held, up;
        float x;
    };
    // Frames 0..4 start at time frame/60; the timed events come with the first frame at or after 0.06 s.
    const Expect expected[] = {{false, false, false, 0}, {false, false, false, 0}, {true, false, true, 12},
                               {false, false, false, 12}, {true, true, false, 110}};
    // Frame 3 starts at 0.05 s, too early for the timed events, and keeps x at 12 from the
    // release. Frame 4 starts at about 0.067 s and gets both, ending at the move's 110.
    for (int frame = 0; frame < 5; ++frame) {
        // Feed comes before BeginFrame so that the events show in this same frame. In frame 2 the
        // press and release both show, yet the pointer does not count as held.
        script.Feed(input, frame, frame / 60.0);
        input.BeginFrame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(input.PointerDown(), expected[frame].down);
        EXPECT_EQ(input.PointerHeld(), expected[frame].held);
        EXPECT_EQ(input.PointerUp(), expected[frame].up);
        EXPECT_FLOAT_EQ(input.PointerPosition().x, expected[frame].x);
    }
    EXPECT_TRUE(script.Finished());
}

}  // namespace program_run_test
