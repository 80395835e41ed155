#pragma once
// Plays whole days as a player would, through the pointer alone: presses Start, plays each step,
// presses Continue, and reports one line per day.
#include <string>

#include "platform/core/engine.h"

namespace app {

class Autoplay final : public eng::InputSource {
public:
    explicit Autoplay(int days) : days_(days) {}

    void Feed(eng::Input& input, int64_t frame, double time) override;
    bool Done() const { return done_; }
    // Every day asked for was won.
    bool Succeeded() const { return done_ && won_ == days_; }

private:
    enum class Phase { WaitForStart, Playing, WaitForContinue, WaitForNextDay };
    void Click(eng::Input& input, const eng::Vec2& pixel);
    bool PressButton(eng::Input& input, const char* name);
    void PlayStep(eng::Input& input);
    void FinishDay(double time);
    void Fail(const std::string& why);

    int days_;
    int won_ = 0;
    bool done_ = false;
    Phase phase_ = Phase::WaitForStart;
    bool releasePending_ = false;
    eng::Vec2 releaseAt_{0};
    int waitFrames_ = 0;
    double dayStart_ = 0;
    std::string customer_, shoe_;
    int steps_ = 0;
    int day_ = 0;  // the day as the start page shows it
    const void* dayScene_ = nullptr;  // the player object of the day being played
};

}  // namespace app
