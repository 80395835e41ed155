// The SDK starter: activation once initialised, and the game's clock under the SDK's overlay.
#include "core/game_manager.h"
#include "core/sdk_init.h"
#include "platform/services/social.h"
#include "support/engine_fixture.h"

class SdkStarter : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::social::Reset();
    }
    void TearDown() override {
        eng::social::Reset();
        eng::Engine::Get().SetTimeScale(1);
        EngineTest::TearDown();
    }
    static void AddStarter() { eng::CurrentScene().CreateObject("SDK")->AddComponent<SDKInit>(); }
};

TEST_F(SdkStarter, ActivatesWhenInitialisedAndAtOnceInLaterScenes) {
    AddStarter();
    EXPECT_EQ(eng::social::ActivationCount(), 0);
    Frames(1);
    EXPECT_EQ(eng::social::ActivationCount(), 1);
    AddStarter();  // a reloaded scene finds the SDK ready
    EXPECT_EQ(eng::social::ActivationCount(), 2);
    Frames(3);
    EXPECT_EQ(eng::social::ActivationCount(), 2);
}

TEST_F(SdkStarter, OverlayStopsTheClockAndItsEndRestoresNormalSpeed) {
    eng::GameObject& game = *eng::CurrentScene().CreateObject("Game");
    game.SetActive(false);
    game.AddComponent<gameManager>()->time = 0.5f;
    game.SetActive(true);
    ASSERT_EQ(eng::Engine::Get().TimeScale(), 0.5f);
    AddStarter();
    eng::social::ScheduleOverlay(0.15, 0.35);
    Frames(2, 0.1f);
    EXPECT_EQ(eng::Engine::Get().TimeScale(), 0.0f);
    Frames(2, 0.1f);
    EXPECT_FALSE(eng::social::OverlayShown());
    EXPECT_EQ(eng::Engine::Get().TimeScale(), 1.0f);  // not the flow controller's 0.5
}

// Every scene has its own starter; after a reload the overlay must pause the game through the new
// one (from day 2 on the clock would otherwise run under the overlay).
TEST_F(SdkStarter, OverlayPausesTheGameAfterSceneReloads) {
    WriteAsset("Scenes/Shop.json", R"({"type": "Scene", "objects": [{"name": "SDK", "components": [{"type": "SDKInit"}]}]})");
    eng::Engine& engine = eng::Engine::Get();
    engine.LoadSceneNow("Shop");
    Frames(2);
    for (int reload = 1; reload <= 2; ++reload) {
        SCOPED_TRACE(reload);
        engine.RequestSceneLoad("Shop");
        Frames(1);  // the reload happens after this frame
        ASSERT_EQ(eng::social::ActivationCount(), 1 + reload);
        eng::social::ScheduleOverlay(0.15, 0.35);
        Frames(2, 0.1f);
        EXPECT_TRUE(eng::social::OverlayShown());
        EXPECT_EQ(engine.TimeScale(), 0.0f);
        Frames(2, 0.1f);
        EXPECT_EQ(engine.TimeScale(), 1.0f);
    }
}
