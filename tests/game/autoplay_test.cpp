// The program plays whole days of the real game content by pointer input alone.
#include <gmock/gmock.h>

#include <cstdio>
#include <sys/wait.h>

#include "core/level_data.h"
#include "platform/core/assets.h"
#include "support/engine_fixture.h"

namespace {

class AutoplayProgram : public testing_support::EngineTest {
protected:
    int Play(int days, std::string& output) {
        const std::string command = std::string(COBBLER_BINARY) + " --headless --autoplay --days " + std::to_string(days) +
                                    " --data-dir " + DataPath("") + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(AutoplayProgram, ThreeDaysCreditEveryAwardAndReportEachDay) {
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);  // the game's own content
    int awards = 0;
    const auto progression = eng::Load<levelProgressionSO>("SO/Levels/Progression");
    ASSERT_TRUE(progression);
    for (int i = 0; i < 3; ++i) awards += progression->allLevels.at(static_cast<size_t>(i))->moneyAward;

    std::string output;
    ASSERT_EQ(Play(3, output), 0) << output;
    EXPECT_EQ(eng::files::ReadAll(DataPath("myData.json")).value_or(""),
              R"({"mainLevel":3,"money":)" + std::to_string(awards) + "}");
    EXPECT_THAT(output, testing::ContainsRegex("DAY 3: customer [A-Za-z]+, shoe [A-Za-z]+, steps [0-9]+, [0-9.]+ s, money " +
                                               std::to_string(awards)));
    const std::string events = eng::files::ReadAll(DataPath("events.jsonl")).value_or("");
    EXPECT_THAT(events, testing::HasSubstr(R"({"event":"level_start","params":{"level":3}})"));
    EXPECT_THAT(events, testing::HasSubstr(R"({"event":"level_finish","params":{"level":3,"money":)"));

    // Coming back the next time starts at day four.
    output.clear();
    ASSERT_EQ(Play(1, output), 0) << output;
    EXPECT_THAT(output, testing::HasSubstr("DAY 4:"));
}

}  // namespace
