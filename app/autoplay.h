#pragma once
// Plays whole days as a person would, through the pointer alone: waits until each page or step
// has settled in view, looks a moment, then presses Start, plays each step with the step's own
// player (steps/step_player.h), presses Continue, and reports one line per day.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "steps/gestures.h"

class playerManager;
namespace autoplay {
class StepPlayer;
}

namespace app {

// Moments worth a picture, told as they happen: the frame drawn last shows them.
struct AutoplayMoment {
    enum class Kind { StartPage, GestureMiddle, StepEnd, WinPage };
    Kind kind = Kind::StartPage;
    int day = 0;           // as the start page shows it
    int step = 0;          // position in the day's sequence from 1; 0 on the pages
    std::string stepName;  // the step object's name
};

class AutoplayWatcher {
public:
    virtual ~AutoplayWatcher() = default;
    virtual void OnMoment(const AutoplayMoment& moment) = 0;
};

// Whether the scene has moved on to the next day: each reload makes a new player manager. Held
// by handle, so a new manager at the old one's address is still a new day.
class DayWatch {
public:
    void Begin(const playerManager& day);
    bool IsNewDay(const playerManager& current) const;

private:
    eng::Handle<playerManager> day_;
};

class Autoplay final : public eng::InputSource {
public:
    explicit Autoplay(int days, AutoplayWatcher* watcher = nullptr);
    ~Autoplay() override;

    void Feed(eng::Input& input, int64_t frame, double time) override;
    bool Done() const { return done_; }
    // Every day asked for was won.
    bool Succeeded() const { return done_ && won_ == days_; }

private:
    enum class Phase { StartPage, Playing, WinPage, Payout };
    // The finger.
    void Touch(const autoplay::Gesture& gesture, double now);
    void FeedFinger(eng::Input& input, double now);
    void LiftFinger(eng::Input& input);
    // True once `settled` has held for `seconds` in a row: the time a person looks before acting.
    bool Looked(bool settled, double now, double seconds);
    // Presses the named button once it stands still on screen and has been looked at.
    bool PressWhenSettled(const char* button, double now, double lookSeconds);

    void StartDay(double now);
    void PlaySteps(eng::Input& input, double now);
    void FinishDay(double now);
    void Tell(AutoplayMoment::Kind kind, int step = 0, const std::string& stepName = {});
    void Fail(const std::string& why);

    int days_;
    AutoplayWatcher* watcher_;
    int won_ = 0;
    bool done_ = false;
    Phase phase_ = Phase::StartPage;

    std::optional<autoplay::Gesture> gesture_;
    size_t nextEvent_ = 0;
    double gestureStart_ = 0;
    bool middleTold_ = false;
    bool fingerDown_ = false;
    eng::Vec2 fingerAt_{0};
    double restUntil_ = 0;  // a short pause after each gesture

    double lookStart_ = -1;
    std::optional<eng::Vec2> lastButtonAt_;
    autoplay::StillWatch camera_;
    bool cameraStill_ = false;

    std::unique_ptr<autoplay::StepPlayer> player_;
    int stepPosition_ = -1;
    std::string stepName_;

    DayWatch dayWatch_;
    double dayStart_ = -1;  // set at the first look: an engine may have run before the autoplay joined it
    std::string customer_, shoe_;
    int steps_ = 0;
    int day_ = 0;  // the day as the start page shows it
};

}  // namespace app
