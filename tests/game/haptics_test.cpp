// The repeating pulse: its timing, re-activation and switching off.
#include "core/haptic_manager.h"
#include "platform/services/haptics.h"
#include "support/engine_fixture.h"

// Drives the repeating haptic pulse with hand-sized frames and reads the result back from a
// recording backend. SetUp installs and clears the recorder before the manager exists, then runs
// one frame, so recorded pulses belong to the test alone. Tests note the frame count right after
// activation, and PulseFrames turns recorded frame numbers into counts from that point.
class HapticFacadeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
        haptics_ = eng::CurrentScene().CreateObject("Haptics")->AddComponent<hapticManager>();
        Frames(1, 0);  // first frame switches the plugin on
    }
    // Frames (from 1) after activation in which a light pulse fired.
    std::vector<int64_t> PulseFrames(int64_t activatedAt) const {
        std::vector<int64_t> out;
        for (const auto& p : eng::haptics::Recorded()) out.push_back(p.frame - activatedAt + 1);  // frame numbers start at 0
        return out;
    }
    hapticManager* haptics_ = nullptr;
};

TEST_F(HapticFacadeTest, LightPulseFiresWhenTheTimerPassesThePeriod) {
    haptics_->ActivateLongHaptic(0.3f);
    const int64_t at = eng::Engine::Get().FrameCount();
    // The timer must exceed 0.3, so three frames of 0.1 do not fire and the fourth does. It
    // restarts from zero, giving 8 next; carrying the surplus 0.1 over would give 7.
    Frames(8, 0.1f);
    EXPECT_EQ(PulseFrames(at), (std::vector<int64_t>{4, 8}));
    EXPECT_EQ(eng::haptics::Recorded()[0].kind, eng::haptics::Pulse::Light);
}

TEST_F(HapticFacadeTest, ReactivationKeepsTheElapsedTimeAndSwitchingOffStopsPulses) {
    haptics_->ActivateLongHaptic(1.0f);
    const int64_t at = eng::Engine::Get().FrameCount();
    Frames(3, 0.1f);
    haptics_->ActivateHardLongHaptic(0.35f);  // timer is at 0.3 already
    // The kept 0.3 plus 0.1 passes 0.35 at once; a restarted timer would need four more frames.
    Frames(1, 0.1f);
    ASSERT_EQ(PulseFrames(at), (std::vector<int64_t>{4}));
    EXPECT_EQ(eng::haptics::Recorded()[0].kind, eng::haptics::Pulse::Heavy);

    haptics_->DisactivateLongHaptic();
    Frames(20, 0.1f);
    EXPECT_EQ(eng::haptics::Recorded().size(), 1u);
    EXPECT_FLOAT_EQ(haptics_->Period(), 1000);
    EXPECT_FLOAT_EQ(haptics_->Timer(), 0);
}
