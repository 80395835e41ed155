/*
 * Page components that turn numbers into label text and hand button presses on. Values arrive
 * through SetValues or UpdateProgress and go both to the wired widgets and to members the
 * accessors return, so what a page shows can be read without any widget. The win page also runs a
 * timed routine that moves the award into the balance on screen before the game goes on.
 */
#pragma once
// The start page, the win page with its payout, the lose page and the progress bar.
#include <string>

#include "platform/core/object.h"

namespace eng {
class Text;
class Image;
}

class startPageUI : public eng::Component {
    ENG_TYPE(startPageUI, eng::Component)
public:
    eng::Handle<eng::Text> moneyText;
    eng::Handle<eng::Text> dayText;

    void SetValues(int day, int money);
    void PressStartButton();

    const std::string& MoneyLabel() const { return moneyLabel_; }
    const std::string& DayLabel() const { return dayLabel_; }

    static void Reflect(eng::TypeBuilder<startPageUI>& t);

private:
    std::string moneyLabel_, dayLabel_;
};

class winPageUI : public eng::Component {
    ENG_TYPE(winPageUI, eng::Component)
public:
    eng::Handle<eng::Text> moneyText;
    eng::Handle<eng::Text> awartText;
    eng::Handle<eng::GameObject> particleEffect;
    eng::Handle<eng::Image> radialSR;
    // Start of the payout count; it stays unchanged while the label runs up.
    int mon = 0;
    int aw = 0;
    // Seconds of the payout already elapsed. The routine does not reset it, so a value set
    // beforehand shortens the count.
    float timer = 0;

    void SetValues(int day, int money, int award);
    // Starts the payout; a second press while it runs is ignored, so the level is credited once.
    void PressContinueButton();

    const std::string& MoneyLabel() const { return moneyLabel_; }
    const std::string& AwardLabel() const { return awardLabel_; }
    float RadialAlpha() const { return radialAlpha_; }
    bool PayoutStarted() const { return payoutStarted_; }

    static void Reflect(eng::TypeBuilder<winPageUI>& t);

private:
    eng::Routine ContinueMoneyDelay(float delayTime);
    std::string moneyLabel_, awardLabel_;
    // Opacity of the radial image, from 1 at the start of the payout; kept here so it can be read
    // with no image wired.
    float radialAlpha_ = 1;
    bool payoutStarted_ = false;
};

class loosePageUI : public eng::Component {
    ENG_TYPE(loosePageUI, eng::Component)
public:
    void PressRestartButton() {}
    static void Reflect(eng::TypeBuilder<loosePageUI>& t) { t.Method("PressRestartButton", &loosePageUI::PressRestartButton); }
};

class progressBarUI : public eng::Component {
    ENG_TYPE(progressBarUI, eng::Component)
public:
    eng::Handle<eng::Text> progText;
    eng::Handle<eng::Image> fillImage;

    void UpdateProgress(float prog);
    void ResetValues();

    const std::string& ProgressLabel() const { return progressLabel_; }
    float FillAmount() const { return fill_; }

    static void Reflect(eng::TypeBuilder<progressBarUI>& t);

private:
    std::string progressLabel_ = "0%";
    // The amount last passed to UpdateProgress, unclamped, or 0 after a reset.
    float fill_ = 0;
};
