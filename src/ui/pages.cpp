#include "ui/pages.h"

#include "core/character.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "platform/motion/tween.h"
#include "repair/repair_object.h"
#include "ui/ui_manager.h"

void startPageUI::Reflect(eng::TypeBuilder<startPageUI>& t) { t.Method("PressStartButton", &startPageUI::PressStartButton); }
ENG_REGISTER(startPageUI)

void startPageUI::SetValues(int day, int money) {
    moneyLabel_ = std::to_string(money);
    dayLabel_ = "DAY " + std::to_string(day + 1);
}

void startPageUI::PressStartButton() { uiManager::Instance->PressStartButton(); }

void winPageUI::Reflect(eng::TypeBuilder<winPageUI>& t) {
    t.Field("particleEffect", &winPageUI::particleEffect)
        .Field("mon", &winPageUI::mon)
        .Field("aw", &winPageUI::aw)
        .Field("timer", &winPageUI::timer)
        .Method("PressContinueButton", &winPageUI::PressContinueButton);
}
ENG_REGISTER(winPageUI)

void winPageUI::SetValues(int day, int money, int award) {
    moneyLabel_ = std::to_string(money);
    awardLabel_ = std::to_string(award);
    mon = money;
    aw = award;
}

void winPageUI::PressContinueButton() {
    if (payoutStarted_) return;
    payoutStarted_ = true;
    StartRoutine(ContinueMoneyDelay(2));
}

eng::Routine winPageUI::ContinueMoneyDelay(float delayTime) {
    if (eng::GameObject* effect = particleEffect.Get()) effect->SetActive(true);
    const levelManager& level = *levelManager::Instance;
    level.myCharacter->BecameHappy();
    level.myRepairObject->ActivateBox();
    if (eng::GameObject* place = level.myCharacter->finShoePlace.Get())
        eng::tween::Move(level.myRepairObject->gameObject(), place->transform().Position(), delayTime * 0.5f);

    while (timer < delayTime) {
        timer += eng::DeltaTime();
        const float t = eng::Clamp01(timer / delayTime);
        moneyLabel_ = std::to_string(eng::RoundToInt(static_cast<float>(mon) + t * static_cast<float>(aw)));
        awardLabel_ = std::to_string(eng::RoundToInt((1 - t) * static_cast<float>(aw)));
        radialAlpha_ = eng::Lerp(1.0f, 0.0f, timer / (delayTime * 0.5f));
        co_await eng::WaitFrame();
    }
    gameManager::Instance->SetState(gameManager::State::win);
    uiManager::Instance->PressContinueButton();
}

void progressBarUI::Reflect(eng::TypeBuilder<progressBarUI>& t) { t.Method("ResetValues", &progressBarUI::ResetValues); }
ENG_REGISTER(progressBarUI)

void progressBarUI::UpdateProgress(float prog) {
    progressLabel_ = std::to_string(eng::RoundToInt(100 * eng::Clamp01(prog))) + "%";
    fill_ = prog;
}

void progressBarUI::ResetValues() {
    progressLabel_ = "0%";
    fill_ = 0;
}

ENG_REGISTER(loosePageUI)
