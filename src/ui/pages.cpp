/*
 * Fills the labels of the pages and runs the win payout. The start button goes straight to the
 * interface manager, while the win button first starts a two-second routine that shows the
 * customer happy, counts the award into the balance and sets the win state, and only then passes
 * the press on. SetValues must come before that press, since the routine counts from the numbers
 * it stored.
 */
#include "ui/pages.h"

#include "core/character.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "platform/motion/tween.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "repair/repair_object.h"
#include "ui/ui_manager.h"

namespace {
// The labels keep their text even where no widget is wired (tests, bare scenes).
void Show(const eng::Handle<eng::Text>& label, std::string& kept, std::string text) {
    // The widget gets a copy first, because the next line moves the string away.
    if (eng::Text* t = label.Get()) t->text = text;
    kept = std::move(text);
}
}  // namespace

void startPageUI::Reflect(eng::TypeBuilder<startPageUI>& t) {
    t.Field("moneyText", &startPageUI::moneyText).Field("dayText", &startPageUI::dayText).Method("PressStartButton", &startPageUI::PressStartButton);
}
ENG_REGISTER(startPageUI)

void startPageUI::SetValues(int day, int money) {
    Show(moneyText, moneyLabel_, std::to_string(money));
    // Days count from 0, so day 0 reads "DAY 1"; the wider type keeps the addition from
    // overflowing at the largest int.
    Show(dayText, dayLabel_, "DAY " + std::to_string(static_cast<int64_t>(day) + 1));
}

void startPageUI::PressStartButton() { uiManager::Instance->PressStartButton(); }

void winPageUI::Reflect(eng::TypeBuilder<winPageUI>& t) {
    t.Field("moneyText", &winPageUI::moneyText)
        .Field("awartText", &winPageUI::awartText)
        .Field("particleEffect", &winPageUI::particleEffect)
        .Field("radialSR", &winPageUI::radialSR)
        .Field("mon", &winPageUI::mon)
        .Field("aw", &winPageUI::aw)
        .Field("timer", &winPageUI::timer)
        .Method("PressContinueButton", &winPageUI::PressContinueButton);
}
ENG_REGISTER(winPageUI)

void winPageUI::SetValues(int day, int money, int award) {
    Show(moneyText, moneyLabel_, std::to_string(money));
    Show(awartText, awardLabel_, std::to_string(award));
    // The balance before the award and the award itself, kept as the fixed ends of the count.
    mon = money;
    aw = award;
}

void winPageUI::PressContinueButton() {
    if (payoutStarted_) return;
    // Nothing in this class clears the flag, so one page object pays out once.
    payoutStarted_ = true;
    StartRoutine(ContinueMoneyDelay(2));
}

eng::Routine winPageUI::ContinueMoneyDelay(float delayTime) {
    eng::SetActiveIfSet(particleEffect, true);
    // The level, its character and its repair object are used without a check and must exist when
    // the payout starts.
    const levelManager& level = *levelManager::Instance;
    level.myCharacter->BecameHappy();
    level.myRepairObject->ActivateBox();
    // The move takes half of the payout, so the repair object arrives while the numbers are still
    // running.
    if (eng::GameObject* place = level.myCharacter->finShoePlace.Get())
        eng::tween::Move(level.myRepairObject->gameObject(), place->transform().Position(), delayTime * 0.5f);

    while (timer < delayTime) {
        // Time is added before the labels are written, so the last pass reaches t = 1 and shows
        // the full sum and an award of 0.
        timer += eng::DeltaTime();
        const float t = eng::Clamp01(timer / delayTime);
        // With a balance of 100 and an award of 50, halfway through the labels read 125 and 25.
        // The saturating sum holds a huge balance at the limit instead of wrapping.
        Show(moneyText, moneyLabel_, std::to_string(eng::SaturatingAdd(mon, eng::RoundToInt(t * static_cast<float>(aw)))));
        Show(awartText, awardLabel_, std::to_string(eng::RoundToInt((1 - t) * static_cast<float>(aw))));
        // Fades over the first half only: with a 2 second payout, alpha is 0.5 after half a
        // second.
        radialAlpha_ = eng::Lerp(1.0f, 0.0f, timer / (delayTime * 0.5f));
        if (eng::Image* radial = radialSR.Get()) radial->color = eng::Color(1, 1, 1, radialAlpha_);
        co_await eng::WaitFrame();
    }
    gameManager::Instance->SetState(gameManager::State::win);
    uiManager::Instance->PressContinueButton();
}

void progressBarUI::Reflect(eng::TypeBuilder<progressBarUI>& t) {
    t.Field("progText", &progressBarUI::progText).Field("fillImage", &progressBarUI::fillImage).Method("ResetValues", &progressBarUI::ResetValues);
}
ENG_REGISTER(progressBarUI)

void progressBarUI::UpdateProgress(float prog) {
    // The clamp applies to the label alone: 1.2 reads "100%", while the fill keeps the value as
    // passed.
    Show(progText, progressLabel_, std::to_string(eng::RoundToInt(100 * eng::Clamp01(prog))) + "%");
    fill_ = prog;
    if (eng::Image* fill = fillImage.Get()) fill->fillAmount = prog;
}

void progressBarUI::ResetValues() {
    Show(progText, progressLabel_, "0%");
    fill_ = 0;
    if (eng::Image* fill = fillImage.Get()) fill->fillAmount = 0;
}

ENG_REGISTER(loosePageUI)
