// A level may list a step twice: each sole step plays its second run from scratch, as the
// autoplay plays the game.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "support/engine_fixture.h"

namespace oldshoe_sole_twice_test {

// The parameter is the step's name as the level's sequence spells it, and also the suffix of the
// test's name.
class SoleStepTwice : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(SoleStepTwice, PlaysItsSecondRunFromScratch) {
    // The shipped assets are copied to the test's own folder so that the extra level can be added
    // beside them.
    std::filesystem::copy(COBBLER_SOURCE_ASSETS, AssetPath(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    WriteAsset("Resources/SO/Levels/Twice.json", std::string(R"({"type": "levelSO", "moneyAward": 10,
        "objectType": "maleShoesOld", "characterType": "male", "shoePrefab": "Prefab/Shoes/OldShoePfb",
        "MSOMechanicsSequence": [")") + GetParam() + R"(", ")" + GetParam() + R"("]})");
    const std::string command = std::string(COBBLER_BINARY) + " --headless --autoplay --days 1 --assets " + AssetPath("") +
                                " --level SO/Levels/Twice --data-dir " + DataPath("") + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Taken after the output has been read to its end. This is a wait status, not an exit code, so
    // a run killed by a signal fails the WIFEXITED check.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // The comma after the 2 keeps a count such as 20 from matching, and the class without newlines
    // holds the match to the day's own line.
    EXPECT_THAT(output, testing::ContainsRegex("DAY 1: [^\n]*, steps 2, ")) << output;
}

INSTANTIATE_TEST_SUITE_P(Steps, SoleStepTwice, testing::Values("soleOut", "soleGlue", "soleDrop"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace oldshoe_sole_twice_test
