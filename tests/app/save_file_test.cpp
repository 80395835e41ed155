// The save file under bad data and failing disks, through the real program playing one day:
// nothing is lost, nothing is claimed that did not happen, and a failed save fails the autoplay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"

namespace save_file_test {

using program_test::ProgramTest;
using testing::HasSubstr;
using testing::Not;

int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class SaveFileProgram : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        UseShippedAssets();
    }
    std::optional<std::string> File(const std::string& name) const { return eng::files::ReadAll(DataPath(name)); }
    int PlayOneDay(std::string* output, const std::string& shellPrefix = "") {
        return RunCobbler({"--autoplay", "--days", "1"}, output, shellPrefix);
    }
};

// A member that is not a 32-bit whole number reads as missing; the file is kept as it was.
class SaveMemberOutOfRange : public SaveFileProgram, public testing::WithParamInterface<const char*> {};

TEST_P(SaveMemberOutOfRange, CountsAsMissingAndTheFileIsKeptBeside) {
    const std::string before = std::string(R"({"mainLevel":)") + GetParam() + R"(,"money":50})";
    eng::files::WriteAll(DataPath("myData.json"), before);
    std::string output;
    ASSERT_EQ(PlayOneDay(&output), 0) << output;
    EXPECT_EQ(File("myData.json"), R"({"mainLevel":1,"money":90})");  // day 1 played, its award of 40 added
    EXPECT_EQ(File("myData.json.bad"), before);
    EXPECT_EQ(CountLines(output, "SAVE FILE"), 1) << output;
    EXPECT_THAT(output, HasSubstr("\"mainLevel\"")) << output;
}

INSTANTIATE_TEST_SUITE_P(Values, SaveMemberOutOfRange,
                         testing::Values(R"("3")", "2.5", "null", "[1]", "1e300", "4294967299", "9223372036854775808",
                                         "-2147483649"));

struct DiskCase {
    const char* name;
    const char* before;       // the save at start; null: none
    bool badIsAFolder;        // "myData.json.bad" is a folder already
    bool diskFull;            // every write fails, as on a full disk
    int exitCode;
    const char* after;        // the save at the end; null: none
    const char* logged;       // a line that says what happened
};

const std::string kNestedTooDeep(30000, '[');  // within the size a save may have

class SaveOnABadDisk : public SaveFileProgram, public testing::WithParamInterface<DiskCase> {};

TEST_P(SaveOnABadDisk, LogsWhatFailedAndKeepsTheFile) {
    const DiskCase& c = GetParam();
    if (c.before) eng::files::WriteAll(DataPath("myData.json"), c.before);
    if (c.badIsAFolder) std::filesystem::create_directory(DataPath("myData.json.bad"));
    std::string output;
    // A file size limit of 0 fails every write with EFBIG; the signal it raises is ignored, as the
    // program would see a full disk. Root ignores read-only folders, this it cannot.
    EXPECT_EQ(PlayOneDay(&output, c.diskFull ? "ulimit -f 0; trap '' XFSZ; " : ""), c.exitCode) << output;
    EXPECT_EQ(File("myData.json"), c.after ? std::optional<std::string>(c.after) : std::nullopt);
    EXPECT_THAT(output, HasSubstr(c.logged));
    // Never a claim that the broken save was kept unless it was.
    if (!File("myData.json.bad")) {
        EXPECT_THAT(output, Not(HasSubstr("; kept as"))) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOnABadDisk,
    testing::Values(
        DiskCase{"NotJson", R"({"mainLevel":3,"mon)", false, false, 0, R"({"mainLevel":1,"money":40})",
                 "; kept as"},
        DiskCase{"NestedTooDeep", kNestedTooDeep.c_str(),
                 false, false, 0, R"({"mainLevel":1,"money":40})", "nested more than 256 deep"},
        DiskCase{"NumberPastADouble", R"({"mainLevel":1e999,"money":5})", false, false, 0,
                 R"({"mainLevel":1,"money":40})", "a number is out of range"},
        DiskCase{"NotJsonAndTheSetAsideNameIsAFolder", R"({"mainLevel":3,"mon)", true, false, 1,
                 R"({"mainLevel":3,"mon)", "it cannot be kept as"},
        DiskCase{"FullDiskWithoutASave", nullptr, false, true, 1, nullptr, "File too large; playing on"},
        DiskCase{"FullDiskWithASave", R"({"mainLevel":2,"money":9})", false, true, 1, R"({"mainLevel":2,"money":9})",
                 "SAVE FAILED"},
        DiskCase{"LevelAndMoneyHoldAtTheLimit", R"({"mainLevel":2147483647,"money":2147483640})", false, false, 0,
                 R"({"mainLevel":2147483647,"money":2147483647})", "DAY 2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileProgram, ALinkAtTheOldTemporaryNameIsNeverFollowed) {
    const std::string victim = DataPath("victim.txt");
    eng::files::WriteAll(victim, "precious");
    std::filesystem::create_symlink(victim, DataPath("myData.json.tmp"));
    std::string output;
    ASSERT_EQ(PlayOneDay(&output), 0) << output;
    EXPECT_EQ(File("victim.txt"), "precious");
    EXPECT_EQ(File("myData.json"), R"({"mainLevel":1,"money":40})");
}

TEST_F(SaveFileProgram, AFileNameOutsideTheDataFolderIsRefused) {
    const std::string victim = (root_ / "victim.txt").string();
    eng::files::WriteAll(victim, "precious");
    EditComponent("Scenes/Game.json", "myDataFunc", [](eng::Json& c) {
        c["fileName"] = "../victim.txt";
        c["deleteFileOnStart"] = true;
    });
    std::string output;
    EXPECT_EQ(PlayOneDay(&output), 2) << output;
    EXPECT_THAT(output, HasSubstr("(myDataFunc).fileName: \"../victim.txt\" is not a plain file name"));
    EXPECT_EQ(eng::files::ReadAll(victim), "precious");
}

}  // namespace save_file_test
