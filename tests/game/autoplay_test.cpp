// The program plays whole days of the real game content by pointer input alone, and every step
// alone through its level.
#include <gmock/gmock.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <regex>
#include <sys/wait.h>

#include "autoplay.h"
#include "core/level_data.h"
#include "core/player_manager.h"
#include "platform/core/assets.h"
#include "platform/services/analytics.h"
#include "support/engine_fixture.h"

namespace autoplay_test {

class AutoplayProgram : public testing_support::EngineTest {
protected:
    int Play(const std::string& args, std::string& output) {
        const std::string command = std::string(COBBLER_BINARY) + " --headless --autoplay --data-dir " + DataPath("") + " " +
                                    args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Every authored day in order, then one past the end: each day is won with its own customer, shoe
// and steps, the save counts up every award, and each day reports its start and its finish.
TEST_F(AutoplayProgram, TheWholeProgressionIsWonDayByDayAndThenGoesOnWithRandomDays) {
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);  // the game's own content
    const auto progression = eng::Load<levelProgressionSO>("SO/Levels/Progression");
    ASSERT_TRUE(progression);
    const int days = static_cast<int>(progression->allLevels.size());

    std::string output;
    ASSERT_EQ(Play("--days " + std::to_string(days), output), 0) << output;
    int money = 0;
    std::string expectedEvents;
    for (int i = 0; i < days; ++i) {
        const levelSO& level = *progression->allLevels[static_cast<size_t>(i)];
        const int day = i + 1;
        const size_t steps = level.sneakerMechanicsSequence.size() + level.MSOMechanicsSequence.size();
        expectedEvents += R"({"event":"level_start","params":{"level":)" + std::to_string(day) + "}}\n";
        expectedEvents += R"({"event":"level_finish","params":{"level":)" + std::to_string(day) +
                          R"(,"money":)" + std::to_string(money) + R"(,"win":true}})" + "\n";
        money += level.moneyAward;
        const char* customer = level.characterType == gameplayManager::CharacterType::female ? "CharacterWoman" : "CharacterMan";
        EXPECT_THAT(output, testing::HasSubstr("DAY " + std::to_string(day) + ": customer " + customer + ", shoe " +
                                               level.shoePrefab->Root()->Name() + ", steps " + std::to_string(steps) + ", "))
            << level.ResourcePath();
        EXPECT_THAT(output, testing::ContainsRegex("DAY " + std::to_string(day) + ": [^\n]*, money " + std::to_string(money) + "\n"))
            << level.ResourcePath();
    }
    EXPECT_EQ(eng::files::ReadAll(DataPath("myData.json")).value_or(""),
              R"({"mainLevel":)" + std::to_string(days) + R"(,"money":)" + std::to_string(money) + "}");
    EXPECT_EQ(eng::files::ReadAll(DataPath("events.jsonl")).value_or(""), expectedEvents);
    // As a person plays: start page, each step's approach, the flight back and the payout take
    // seconds, not a frame each.
    EXPECT_THAT(output, testing::ContainsRegex("DAY 1: [^\n]*, ([5-9]|[1-5][0-9])\\.[0-9]+ s,"));

    // Coming back the next time, past the last authored day: one of the authored days again.
    output.clear();
    ASSERT_EQ(Play("--days 1", output), 0) << output;
    std::vector<std::string> awards;
    for (const auto& level : progression->allLevels) awards.push_back(std::to_string(money + level->moneyAward));
    std::smatch credited;
    ASSERT_TRUE(std::regex_search(output, credited, std::regex("DAY " + std::to_string(days + 1) + ": [^\n]*, money ([0-9]+)\n")))
        << output;
    EXPECT_THAT(awards, testing::Contains(credited[1].str()));
    EXPECT_EQ(eng::files::ReadAll(DataPath("myData.json")).value_or(""),
              R"({"mainLevel":)" + std::to_string(days + 1) + R"(,"money":)" + credited[1].str() + "}");
}

// The old shoe's nine steps in one day, each on what the steps before it left.
TEST_F(AutoplayProgram, TheOldShoesFullRepairIsWonInOneDay) {
    std::string output;
    ASSERT_EQ(Play("--days 1 --level SO/Levels/OldShoeFullRepair", output), 0) << output;
    EXPECT_THAT(output, testing::ContainsRegex("DAY 1: customer CharacterMan, shoe OldShoe, steps 9, "));
}

// Every level of a single step (SO/Levels/Steps) is won by the autoplay, whatever the save says.
class StepLevel : public AutoplayProgram, public testing::WithParamInterface<std::string> {};

std::vector<std::string> StepLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(COBBLER_SOURCE_ASSETS) + "/Resources/SO/Levels/Steps"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(StepLevel, IsWonByTheAutoplay) {
    eng::files::WriteAll(DataPath("myData.json"), R"({"mainLevel":4,"money":0})");
    std::string output;
    ASSERT_EQ(Play("--days 2 --level SO/Levels/Steps/" + GetParam(), output), 0) << output;
    EXPECT_THAT(output, testing::ContainsRegex("DAY 5: [^\n]*, steps 1, "));
    EXPECT_THAT(output, testing::ContainsRegex("DAY 6: [^\n]*, steps 1, "));  // the next day plays it again
}

INSTANTIATE_TEST_SUITE_P(Steps, StepLevel, testing::ValuesIn(StepLevels()),
                         [](const auto& info) { return info.param; });

TEST_F(AutoplayProgram, AStepWithoutAPlayerIsReportedAtOnceByName) {
    std::filesystem::copy(COBBLER_SOURCE_ASSETS, AssetPath(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    WriteAsset("Resources/Prefab/Steps/Sneaker/SoleDirtCleaningPfb.json", R"({"type": "Prefab", "root": {
        "name": "Idle", "components": [{"type": "nailsOutSneakersMechanics"}]}})");
    std::string output;
    // Ten seconds of game time, far below the day's limit: the report comes at once.
    EXPECT_EQ(Play("--frames 600 --assets " + AssetPath("") + " --level SO/Levels/Steps/SneakerSoleDirtCleaning", output), 1);
    EXPECT_THAT(output, testing::HasSubstr("no autoplay player for the step \"Idle\" (nailsOutSneakersMechanics)"));
}

TEST_F(AutoplayProgram, TourPicturesEveryPageAndStepAndMakesAContactSheet) {
    const std::string folder = DataPath("tour");
    std::string output;
    ASSERT_EQ(Play("--days 1 --msaa 0 --level SO/Levels/Steps/SneakerTap --tour " + folder, output), 0) << output;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) written.push_back(entry.path().filename().string());
    EXPECT_THAT(written, testing::UnorderedElementsAre("day01_start.png", "day01_step01_Tap0_middle.png",
                                                       "day01_step01_Tap0_end.png", "day01_win.png", "contact_sheet.png"));
    const auto pixels = [&](const std::string& name, int& w, int& h) {
        int channels = 0;
        unsigned char* data = stbi_load((folder + "/" + name).c_str(), &w, &h, &channels, 4);
        std::vector<unsigned char> out(data, data + (data ? w * h * 4 : 0));
        stbi_image_free(data);
        return out;
    };
    int w = 0, h = 0;
    const auto start = pixels("day01_start.png", w, h);
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    EXPECT_NE(start, pixels("day01_step01_Tap0_middle.png", w, h));  // the camera has come to the shoe
    pixels("contact_sheet.png", w, h);
    EXPECT_GT(w, 4 * 1080 / 6);  // the day's four pictures side by side
    EXPECT_LT(h, 1920 / 2);
}

// Joining an engine that has run for longer than a day's limit: the first day is timed from the
// autoplay's first look, not from the engine's start.
TEST_F(AutoplayProgram, AnAutoplayJoiningARunningEngineTimesItsFirstDayFromItsStart) {
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    eng::analytics::SetOutputFile(DataPath("events.jsonl"));
    Frames(1, 301);
    app::Autoplay autoplay(1);
    eng::Engine::Get().AddInputSource(&autoplay);
    eng::Engine::Get().LoadSceneNow("Game");
    for (int frame = 0; frame < 60 * 120 && !autoplay.Done(); ++frame) Frames(1);
    eng::Engine::Get().RemoveInputSource(&autoplay);
    eng::analytics::SetOutputFile("");
    EXPECT_TRUE(autoplay.Succeeded());
}

// The next day's scene may put its player manager where the last one was.
TEST(DayWatch, ANewManagerAtTheOldOnesAddressIsANewDay) {
    alignas(playerManager) unsigned char storage[sizeof(playerManager)];
    auto* yesterday = new (storage) playerManager;
    app::DayWatch watch;
    watch.Begin(*yesterday);
    EXPECT_FALSE(watch.IsNewDay(*yesterday));
    yesterday->~playerManager();
    auto* today = new (storage) playerManager;
    EXPECT_TRUE(watch.IsNewDay(*today));
    today->~playerManager();
}

}  // namespace autoplay_test
