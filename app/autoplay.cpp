#include "autoplay.h"

#include <cstdio>

#include "core/character.h"
#include "core/level_manager.h"
#include "core/player_manager.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"
#include "steps/sneaker/tap/tap_sneaker_mechanics.h"
#include "platform/ui/widgets.h"

namespace app {
namespace {
constexpr double kDayTimeLimit = 300;  // seconds of game time before a day counts as lost

eng::Vec2 ScreenCenter() { return {eng::screen::Width() * 0.5f, eng::screen::Height() * 0.5f}; }
}  // namespace

void Autoplay::Click(eng::Input& input, const eng::Vec2& pixel) {
    input.QueuePointer({eng::PointerEventKind::Down, pixel});
    releasePending_ = true;  // released on the next frame, as a finger would
    releaseAt_ = pixel;
}

bool Autoplay::PressButton(eng::Input& input, const char* name) {
    bool pressed = false;
    // Only what a player sees: an active, interactable button, pressed at the middle of its rectangle.
    eng::CurrentScene().ForEachComponent([&](eng::Component& c) {
        auto* button = dynamic_cast<eng::Button*>(&c);
        if (pressed || !button || button->gameObject().Name() != name || !button->IsActiveAndEnabled() ||
            !button->interactable)
            return;
        const auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
        if (!rect) return;
        Click(input, rect->ScreenRect().Center());
        pressed = true;
    });
    return pressed;
}

void Autoplay::PlayStep(eng::Input& input) {
    const RepairObject* shoe = levelManager::Instance->myRepairObject.Get();
    Mechanics* step = shoe ? shoe->CurrentStep() : nullptr;
    if (!step) return;
    // Each step has its own way of being played; the tap step wants one tap anywhere.
    if (auto* tap = dynamic_cast<tapSneakerMechanics*>(step); tap && tap->myState == tapSneakerMechanics::State::work) {
        Click(input, ScreenCenter());
        waitFrames_ = 20;  // let the shoe settle a moment, as a player would look first
    }
}

void Autoplay::FinishDay(double time) {
    ++won_;
    std::printf("DAY %d: customer %s, shoe %s, steps %d, %.2f s, money %d\n", day_, customer_.c_str(), shoe_.c_str(),
                steps_, time - dayStart_, playerManager::Instance->money);
    std::fflush(stdout);
    if (won_ >= days_) done_ = true;
}

void Autoplay::Fail(const std::string& why) {
    eng::LogError("autoplay: day " + std::to_string(won_ + 1) + " not won: " + why);
    done_ = true;
}

void Autoplay::Feed(eng::Input& input, int64_t frame, double time) {
    if (done_) return;
    if (releasePending_) {
        input.QueuePointer({eng::PointerEventKind::Up, releaseAt_});
        releasePending_ = false;
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (phase_ != Phase::WaitForNextDay && time - dayStart_ > kDayTimeLimit) return Fail("out of time");

    levelManager* level = levelManager::Instance.Get();
    playerManager* player = playerManager::Instance.Get();
    if (!level || !player) return;
    switch (phase_) {
        case Phase::WaitForNextDay:
            if (player == dayScene_ || !level->myRepairObject) return;  // the next day has read the save
            FinishDay(time);
            phase_ = Phase::WaitForStart;
            dayStart_ = time;
            return;
        case Phase::WaitForStart:
            if (!level->myRepairObject || !PressButton(input, "StartButton")) return;
            dayScene_ = player;
            day_ = eng::SaturatingAdd(player->mainLevel, 1);
            customer_ = level->myCharacter->gameObject().Name();
            shoe_ = level->myRepairObject->gameObject().Name();
            steps_ = level->myRepairObject->SequenceLength();
            phase_ = Phase::Playing;
            return;
        case Phase::Playing:
            if (level->myRepairObject->CurrentStep()) return PlayStep(input);
            phase_ = Phase::WaitForContinue;
            waitFrames_ = 30;  // the shoe flies back first
            return;
        case Phase::WaitForContinue:
            if (PressButton(input, "ContinueButton")) phase_ = Phase::WaitForNextDay;
            return;
    }
}

}  // namespace app
