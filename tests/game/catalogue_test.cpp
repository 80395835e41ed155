// The tool factory and the icon lookup: last record wins, fallbacks with their warnings.
#include "platform/render/texture.h"
#include "repair/gameplay_manager.h"
#include "support/engine_fixture.h"

using GM = gameplayManager;

class CatalogueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        catalogue_ = eng::CurrentScene().CreateObject("Catalogue")->AddComponent<GM>();
    }
    // Each call makes a separate texture, so comparing pointers tells which record was chosen.
    static GM::Picture Picture() { return std::make_shared<eng::Texture>(1, 1); }
    static int WarningsWith(const std::string& text) {
        // Counts entries that equal the whole text, so a longer message that merely contains it is
        // not counted.
        return static_cast<int>(std::count(eng::CapturedLog().begin(), eng::CapturedLog().end(), "warning: " + text));
    }
    GM* catalogue_ = nullptr;
};

TEST_F(CatalogueTest, StepIconsTakeTheLastMatchAndFallBackToTheFirstRecord) {
    const GM::Picture first = Picture(), cleanOld = Picture(), cleanNew = Picture();
    // clean is listed twice to show that the later record wins; soleDirtCleaning stands first to
    // serve as the fallback.
    catalogue_->SneakersShoeIcon = {{GM::SneakersMechanics::soleDirtCleaning, first},
                                    {GM::SneakersMechanics::clean, cleanOld},
                                    {GM::SneakersMechanics::clean, cleanNew}};
    EXPECT_EQ(catalogue_->GenerateMechanicsIconSprite(GM::SneakersMechanics::clean), cleanNew);
    EXPECT_EQ(WarningsWith("No Such Icon"), 0);
    // sideSoleClean has no record, so the first record's picture comes back along with one
    // warning.
    EXPECT_EQ(catalogue_->GenerateMechanicsIconSprite(GM::SneakersMechanics::sideSoleClean), first);
    EXPECT_EQ(WarningsWith("No Such Icon"), 1);

    catalogue_->MaleShoeOldIcon = {{GM::MaleShoeOld::nailsOut, first}};
    EXPECT_EQ(catalogue_->GenerateMechanicsIconSprite(GM::MaleShoeOld::heelTurning), first);
    // The log is not cleared between the checks, so the count runs on from 1 to 2.
    EXPECT_EQ(WarningsWith("No Such Icon"), 2);

    // No shoe icons were set, so there is no first record to fall back on: the result is null,
    // with a different warning.
    EXPECT_EQ(catalogue_->GenerateShoeIconSprite(GM::ROType::femaleShoes), nullptr);
    EXPECT_EQ(WarningsWith("No Icon"), 1);
}

TEST_F(CatalogueTest, AToolIsClonedAtTheGivenPoseWithNoParent) {
    // Both templates have a pose of their own, so the checks below show that the given pose
    // replaces it: adding them would put x at 6, not 1.
    WriteAsset("Resources/Tools/A.json", R"({"type": "Prefab", "root": {"name": "SpongeA", "position": [5, 5, 5], "euler": [0, 45, 0]}})");
    WriteAsset("Resources/Tools/B.json", R"({"type": "Prefab", "root": {"name": "SpongeB", "position": [5, 5, 5]}})");
    catalogue_->gameToolsPrefabs = {{GM::GameTools::foamTool, eng::LoadPrefab("Tools/A")},
                                    {GM::GameTools::foamTool, eng::LoadPrefab("Tools/B")}};

    eng::GameObject* tool = catalogue_->GenerateToolObject(GM::GameTools::foamTool, {1, 2, 3}, {10, 20, 30});
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Name(), "SpongeB");
    EXPECT_EQ(tool->transform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(tool->transform().Position(), eng::Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(tool->transform().EulerAngles(), eng::Vec3(10, 20, 30)), 0, 1e-3f);

    // Unlike the step icons, a tool without a record does not fall back to the first one.
    EXPECT_EQ(catalogue_->GenerateToolObject(GM::GameTools::hammerIn, {}, {}), nullptr);
    EXPECT_EQ(WarningsWith("No Tools"), 1);
}

// A step's index holds only within its own shoe's enum: soleDirtCleaning is slot 0 for sneakers
// but slot 9 for the old shoe.
TEST(StepIndex, StepValuesAddressTheirSlot) {
    EXPECT_EQ(MechanicsIndex(GM::SneakersMechanics::soleDirtCleaning), 0);
    EXPECT_EQ(MechanicsIndex(GM::MaleShoeOld::nailsOut), 0);
    EXPECT_EQ(MechanicsIndex(GM::MaleShoeOld::soleDirtCleaning), 9);
}
