// The save file: created from the default, read leniently, written whole, a bad one set aside.
#include "game_fixture.h"

using game_test::GameTest;

// One row gives the file before the shop loads, the values the game must start with and the exact
// text left on disk. The text is compared character for character, so an unchanged row also shows
// that a start neither adds missing members nor drops extra ones.
struct SaveCase {
    const char* name;
    const char* fileBefore;  // null: no file
    bool deleteOnStart;
    int level, money;
    const char* fileAfter;
};

class SaveFileTest : public GameTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFileTest, StartReadsTheSave) {
    const SaveCase& c = GetParam();
    if (c.fileBefore) WriteSave(c.fileBefore);
    // The lambda is called on the spot, because the scene has to be written before LoadShop.
    WriteAsset("Scenes/Shop.json", [&] {
        std::string scene = game_test::kShopScene;
        // The 21 characters replaced are the whole searched text with its comma. If the shop scene
        // no longer held that exact text, find would return npos and replace would throw.
        if (c.deleteOnStart) scene.replace(scene.find("\"type\": \"myDataFunc\","), 21, "\"type\": \"myDataFunc\", \"deleteFileOnStart\": true,");
        return scene;
    }());
    LoadShop();
    EXPECT_EQ(playerManager::Instance->mainLevel, c.level);
    EXPECT_EQ(playerManager::Instance->money, c.money);
    EXPECT_EQ(Save(), c.fileAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileTest,
    testing::Values(SaveCase{"Missing", nullptr, false, 0, 100, R"({"mainLevel":0,"money":100})"},
                    SaveCase{"MemberMissing", R"({"money":5})", false, 0, 5, R"({"money":5})"},
                    SaveCase{"ExtraMembers", R"({"extra":[1],"mainLevel":2,"money":9})", false, 2, 9,
                             R"({"extra":[1],"mainLevel":2,"money":9})"},
                    SaveCase{"DeletedOnStart", R"({"mainLevel":4,"money":9})", true, 0, 100,
                             R"({"mainLevel":0,"money":100})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, ASaveThatIsNotJsonIsKeptAsideAndTheGameStartsAfresh) {
    WriteSave(R"({"mainLevel":3,"mon)");
    LoadShop();
    EXPECT_EQ(playerManager::Instance->mainLevel, 0);
    EXPECT_EQ(playerManager::Instance->money, 100);
    // The broken text must survive unaltered; value_or turns a missing copy into an empty string,
    // which fails the comparison.
    EXPECT_EQ(eng::files::ReadAll(DataPath("myData.json.bad")).value_or(""), R"({"mainLevel":3,"mon)");
    EXPECT_EQ(Save(), R"({"mainLevel":0,"money":100})");
    // Counting the lines that name the kept copy shows that it is reported once, not repeated by
    // later frames.
    EXPECT_EQ(std::count_if(eng::CapturedLog().begin(), eng::CapturedLog().end(),
                            [](const std::string& l) { return l.find("myData.json.bad") != std::string::npos; }),
              1);
}

TEST_F(GameTest, WrittenValuesReadBackAndNothingIsWrittenBeforeTheFirstFrame) {
    eng::Engine::Get().LoadSceneNow("Shop");
    myDataFunc::Instance->filePath = DataPath("myData.json");
    myDataFunc::Instance->WriteToJsonWithValues(7, 7);  // before the first frame: nothing to write into
    EXPECT_FALSE(eng::files::Exists(DataPath("myData.json")));
    Frames(1);
    myDataFunc::Instance->WriteToJsonWithValues(3, 450);
    EXPECT_EQ(Save(), R"({"mainLevel":3,"money":450})");
    myDataFunc::Instance->ReadFromJson();
    EXPECT_EQ(myDataFunc::Instance->readMyData.mainLevel, 3);
    EXPECT_EQ(myDataFunc::Instance->readMyData.money, 450);
}
