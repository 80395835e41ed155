/*
 * Tests analytics, haptics and social through the traces they leave: formatted lines, a file on
 * disk, recorded pulses, captured log lines and callbacks. A test makes a call, runs engine frames
 * where time matters, then reads the trace back. The services, the log switches and the engine are
 * shared by the tests in a process, so the haptics and social fixtures put them into a known state
 * first and afterwards undo what a test body may have changed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/social.h"

namespace services_test {

using eng::analytics::Params;

TEST(Analytics, LineKeepsOrderAndTypes) {
    struct Case {
        const char* name;
        Params params;
        const char* line;
    };
    const Case cases[] = {
        {"level_start", {{"level", 1}}, R"({"event":"level_start","params":{"level":1}})"},
        // Order as added, not sorted; integers stay integers and booleans booleans.
        {"level_finish", {{"level", 12}, {"money", 340}, {"win", false}},
         R"({"event":"level_finish","params":{"level":12,"money":340,"win":false}})"},
        {"z", {{"b", true}, {"a", 0.5}}, R"({"event":"z","params":{"b":true,"a":0.5}})"},
        {"quote", {{"who", std::string("a \"b\"")}}, R"({"event":"quote","params":{"who":"a \"b\""}})"},
        {"empty", {}, R"({"event":"empty","params":{}})"},
    };
    // The whole line is compared as text, so a different order of parameters, an added space or 1
    // written as 1.0 fails the case.
    for (const Case& c : cases) EXPECT_EQ(eng::analytics::FormatEvent(c.name, c.params), c.line) << c.name;
}

TEST(Analytics, EventsReachTheFileAtFlushAndAppend) {
    // The process id keeps test processes that run side by side from writing to one file.
    const std::string file = testing::TempDir() + "analytics_events_" + std::to_string(::getpid()) + ".jsonl";
    // Flushes append, so a file left by an earlier run would put its lines before the expected
    // ones.
    eng::files::Delete(file);
    eng::analytics::SetOutputFile(file);

    eng::analytics::ReportEvent("level_start", {{"level", 1}});
    EXPECT_FALSE(eng::files::Exists(file)) << "buffered until the flush";
    eng::analytics::Flush();
    eng::analytics::ReportEvent("level_finish", {{"level", 1}, {"money", 0}, {"win", true}});
    eng::analytics::Flush();
    eng::analytics::Flush();  // nothing new: nothing written

    EXPECT_EQ(eng::files::ReadAll(file).value_or(""),
              "{\"event\":\"level_start\",\"params\":{\"level\":1}}\n"
              "{\"event\":\"level_finish\",\"params\":{\"level\":1,\"money\":0,\"win\":true}}\n");
    eng::files::Delete(file);
}

class HapticsTest : public testing::Test {
protected:
    void SetUp() override {
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::SetEnabled(true);
        eng::haptics::ClearRecorded();
    }
    void TearDown() override {
        eng::haptics::SetBackend(eng::haptics::Backend::Log);
        eng::haptics::ClearRecorded();
        // Some tests switch log capture and quiet on in their bodies; undoing it here also covers
        // a test that an ASSERT ended early.
        eng::SetLogCapture(false);
        eng::SetLogQuiet(false);
        eng::Engine::Get().Shutdown();
    }
};

TEST_F(HapticsTest, RecorderKeepsKindAndFrame) {
    using eng::haptics::Pulse;
    eng::haptics::Play(Pulse::Light);
    eng::Engine::Get().RunFrame(1.0f / 60);
    eng::Engine::Get().RunFrame(1.0f / 60);
    eng::haptics::Play(Pulse::Failure);

    const auto& pulses = eng::haptics::Recorded();
    ASSERT_EQ(pulses.size(), 2u);
    // The frame count need not start at 0 for this test, so the check is on the difference: with
    // two frames run between the pulses, their numbers are 2 apart.
    const int64_t start = pulses[0].frame;
    EXPECT_EQ(pulses[0].kind, Pulse::Light);
    EXPECT_EQ(pulses[1].kind, Pulse::Failure);
    EXPECT_EQ(pulses[1].frame, start + 2);
}

TEST_F(HapticsTest, SwitchOffAndBackendOffGiveNothing) {
    eng::haptics::SetEnabled(false);
    eng::haptics::Play(eng::haptics::Pulse::Heavy);
    EXPECT_TRUE(eng::haptics::Recorded().empty());

    // Switched on again, so that the silence below can only come from the "off" backend.
    eng::haptics::SetEnabled(true);
    eng::SetLogQuiet(true);
    eng::SetLogCapture(true);
    eng::ClearCapturedLog();
    ASSERT_TRUE(eng::haptics::SetBackendByName("off"));
    eng::haptics::Play(eng::haptics::Pulse::Heavy);
    EXPECT_TRUE(eng::CapturedLog().empty());
}

TEST_F(HapticsTest, BackendsByName) {
    eng::SetLogQuiet(true);
    eng::SetLogCapture(true);
    eng::ClearCapturedLog();
    ASSERT_TRUE(eng::haptics::SetBackendByName("log"));
    eng::haptics::Play(eng::haptics::Pulse::Success);
    ASSERT_EQ(eng::CapturedLog().size(), 1u);
    EXPECT_NE(eng::CapturedLog()[0].find("success"), std::string::npos);

    // An unknown name is refused and leaves the backend chosen before, here Log, in place.
    EXPECT_FALSE(eng::haptics::SetBackendByName("loud"));
    EXPECT_EQ(eng::haptics::CurrentBackend(), eng::haptics::Backend::Log);
}

class SocialTest : public testing::Test {
protected:
    void SetUp() override {
        eng::social::Reset();
        eng::SetLogQuiet(true);
    }
    void TearDown() override {
        eng::social::Reset();
        // The overlay test's callback sets the time scale to 0; if that test stopped halfway,
        // later ones would run on a stopped clock without this.
        eng::Engine::Get().SetTimeScale(1);
        eng::Engine::Get().Shutdown();
        eng::SetLogQuiet(false);
    }
    static void Frame(float dt = 0.1f) { eng::Engine::Get().RunFrame(dt); }
};

TEST_F(SocialTest, InitialisationFinishesOnTheNextFrame) {
    int finished = 0;
    eng::social::Initialize([&] {
        ++finished;
        EXPECT_TRUE(eng::social::IsInitialized()) << "already initialised inside the callback";
    }, nullptr);
    EXPECT_FALSE(eng::social::IsInitialized());
    Frame();
    EXPECT_TRUE(eng::social::IsInitialized());
    Frame();
    EXPECT_EQ(finished, 1);
}

TEST_F(SocialTest, OverlayPausesAndReleasesTheGame) {
    // The game's own reaction: stop the clock while covered, normal speed when shown again.
    std::vector<bool> calls;
    eng::social::Initialize(nullptr, [&](bool gameShown) {
        calls.push_back(gameShown);
        eng::Engine::Get().SetTimeScale(gameShown ? 1.0f : 0.0f);
    });
    // Both numbers are times from now, not a start and a length: with 0.1 s frames, 0.25 is passed
    // at the third frame and 0.55 at the sixth, at 0.6. A length of 0.55 would last until 0.8 and
    // fail the checks below.
    eng::social::ScheduleOverlay(0.25, 0.55);
    Frame();  // 0.1
    Frame();  // 0.2
    EXPECT_TRUE(calls.empty());
    Frame();  // 0.3: covered
    EXPECT_TRUE(eng::social::OverlayShown());
    for (int i = 0; i < 3; ++i) Frame();  // the overlay's clock runs on while the game's stops
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(eng::social::OverlayShown());
    EXPECT_EQ(eng::Engine::Get().TimeScale(), 1.0f);
}

}  // namespace services_test
