#include "autoplay.h"

#include <cstdio>

#include "core/character.h"
#include "core/level_manager.h"
#include "core/player_manager.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"
#include "steps/step_player.h"

namespace app {
namespace {
constexpr double kDayTimeLimit = 300;  // seconds of game time before a day counts as lost

// How long a person looks before acting, in seconds of game time.
constexpr double kReadStartPage = 1.0;
constexpr double kLookAtStep = 0.5;
constexpr double kRestAfterGesture = 0.3;
constexpr double kWatchWinPage = 1.2;

const eng::Button* VisibleButton(const char* name) {
    const eng::Button* found = nullptr;
    // Only what a player sees: an active, interactable button.
    eng::CurrentScene().ForEachComponent([&](eng::Component& c) {
        auto* button = dynamic_cast<eng::Button*>(&c);
        if (!found && button && button->gameObject().Name() == name && button->IsActiveAndEnabled() && button->interactable &&
            button->gameObject().GetComponent<eng::RectTransform>())
            found = button;
    });
    return found;
}

}  // namespace

void DayWatch::Begin(const playerManager& day) { day_ = &day; }
bool DayWatch::IsNewDay(const playerManager& current) const { return !(day_ == &current); }

Autoplay::Autoplay(int days, AutoplayWatcher* watcher) : days_(days), watcher_(watcher) {}
Autoplay::~Autoplay() = default;

void Autoplay::Touch(const autoplay::Gesture& gesture, double now) {
    gesture_ = gesture;
    nextEvent_ = 0;
    gestureStart_ = now;
    middleTold_ = false;
    lookStart_ = -1;
}

void Autoplay::FeedFinger(eng::Input& input, double now) {
    if (!gesture_) return;
    const double elapsed = now - gestureStart_;
    const std::vector<autoplay::Gesture::Event>& events = gesture_->events;
    // A gesture that waits for something to be seen lifts early once it is.
    const bool watching = gesture_->liftWhen && nextEvent_ > 0 && nextEvent_ + 1 == events.size();
    const bool liftSeen = watching && gesture_->liftWhen();
    for (; nextEvent_ < events.size() && (events[nextEvent_].at <= elapsed + 1e-9 || liftSeen); ++nextEvent_) {
        // On whole pixels, as a mouse or a touch screen reports them: a gesture that works only
        // between pixels is one no player can make.
        eng::PointerEvent e = events[nextEvent_].pointer;
        e.position = glm::round(e.position);
        input.QueuePointer(e);
        fingerDown_ = e.kind != eng::PointerEventKind::Up;
        fingerAt_ = e.position;
    }
    // The middle of a watching gesture is the sight it waited for, which the last frame shows.
    const bool atMiddle = gesture_->liftWhen ? nextEvent_ >= events.size() : elapsed >= gesture_->Duration() * 0.5;
    if (phase_ == Phase::Playing && stepPosition_ >= 0 && !middleTold_ && atMiddle) {
        middleTold_ = true;
        Tell(AutoplayMoment::Kind::GestureMiddle, stepPosition_ + 1, stepName_);
    }
    if (nextEvent_ >= gesture_->events.size()) {
        gesture_.reset();
        restUntil_ = now + kRestAfterGesture;
    }
}

void Autoplay::LiftFinger(eng::Input& input) {
    if (fingerDown_) input.QueuePointer({eng::PointerEventKind::Up, fingerAt_});
    fingerDown_ = false;
    gesture_.reset();
}

bool Autoplay::Looked(bool settled, double now, double seconds) {
    if (!settled) {
        lookStart_ = -1;
        return false;
    }
    if (lookStart_ < 0) lookStart_ = now;
    return now - lookStart_ >= seconds;
}

bool Autoplay::PressWhenSettled(const char* name, double now, double lookSeconds) {
    const eng::Button* button = VisibleButton(name);
    const std::optional<eng::Vec2> at =
        button ? std::optional(button->gameObject().GetComponent<eng::RectTransform>()->ScreenRect().Center()) : std::nullopt;
    const bool still = at && lastButtonAt_ && glm::distance(*at, *lastButtonAt_) < 0.5f;
    lastButtonAt_ = at;
    if (!Looked(still && cameraStill_, now, lookSeconds)) return false;
    Touch(autoplay::Tap(*at), now);
    lastButtonAt_.reset();
    return true;
}

void Autoplay::Tell(AutoplayMoment::Kind kind, int step, const std::string& stepName) {
    if (watcher_) watcher_->OnMoment({kind, day_, step, stepName});
}

void Autoplay::StartDay(double now) {
    const levelManager& level = *levelManager::Instance;
    const playerManager& player = *playerManager::Instance;
    dayWatch_.Begin(player);
    day_ = eng::SaturatingAdd(player.mainLevel, 1);
    customer_ = level.myCharacter->gameObject().Name();
    shoe_ = level.myRepairObject->gameObject().Name();
    steps_ = level.myRepairObject->SequenceLength();
    stepPosition_ = -1;
    player_.reset();
}

void Autoplay::PlaySteps(eng::Input& input, double now) {
    const RepairObject& shoe = *levelManager::Instance->myRepairObject;
    if (shoe.seqArrNumb != stepPosition_) {
        // The step before has finished (the next one, if any, has just begun).
        LiftFinger(input);
        if (stepPosition_ >= 0) Tell(AutoplayMoment::Kind::StepEnd, stepPosition_ + 1, stepName_);
        stepPosition_ = shoe.seqArrNumb;
        lookStart_ = -1;
        const Mechanics* step = shoe.CurrentStep();
        if (!step) {
            phase_ = Phase::WinPage;
            return;
        }
        stepName_ = step->gameObject().Name();
        player_ = autoplay::CreateStepPlayer(*step);
        if (!player_) return Fail("no autoplay player for the step \"" + stepName_ + "\" (" + step->Type().name + ")");
    }
    if (gesture_ || now < restUntil_) return;
    const Mechanics& step = *shoe.CurrentStep();
    const bool ready = player_->Ready(step);  // asked every frame, so its watches see every frame
    if (!Looked(cameraStill_ && ready, now, kLookAtStep)) return;
    if (std::optional<autoplay::Gesture> next = player_->Next(step)) Touch(*next, now);
}

void Autoplay::FinishDay(double now) {
    ++won_;
    std::printf("DAY %d: customer %s, shoe %s, steps %d, %.2f s, money %d\n", day_, customer_.c_str(), shoe_.c_str(),
                steps_, now - dayStart_, playerManager::Instance->money);
    std::fflush(stdout);
    dayStart_ = now;
    if (won_ >= days_) done_ = true;
}

void Autoplay::Fail(const std::string& why) {
    eng::LogError("autoplay: day " + std::to_string(won_ + 1) + " not won: " + why);
    done_ = true;
}

void Autoplay::Feed(eng::Input& input, int64_t frame, double time) {
    if (done_) return;
    if (dayStart_ < 0) dayStart_ = time;
    FeedFinger(input, time);

    const eng::Camera* camera = eng::Camera::Main();
    cameraStill_ = camera_.Still(camera ? &camera->gameObject() : nullptr);

    if (phase_ != Phase::Payout && time - dayStart_ > kDayTimeLimit)
        return Fail(phase_ == Phase::Playing ? "out of time in the step \"" + stepName_ + "\"" : std::string("out of time"));

    const levelManager* level = levelManager::Instance.Get();
    const playerManager* player = playerManager::Instance.Get();
    if (!level || !player || !level->myRepairObject) return;  // the day's scene is still loading
    switch (phase_) {
        case Phase::StartPage:
            if (gesture_ || !PressWhenSettled("StartButton", time, kReadStartPage)) return;
            StartDay(time);
            Tell(AutoplayMoment::Kind::StartPage);
            phase_ = Phase::Playing;
            return;
        case Phase::Playing:
            if (gesture_ && stepPosition_ < 0) return;  // Start is still being pressed
            return PlaySteps(input, time);
        case Phase::WinPage:
            if (gesture_) return;
            if (PressWhenSettled("ContinueButton", time, kWatchWinPage)) {
                // Told before the press, but the frame drawn last is still the settled page.
                Tell(AutoplayMoment::Kind::WinPage);
                phase_ = Phase::Payout;
            }
            return;
        case Phase::Payout:
            if (!dayWatch_.IsNewDay(*player)) return;  // the payout runs, then the next day loads
            FinishDay(time);
            phase_ = Phase::StartPage;
            return;
    }
}

}  // namespace app
