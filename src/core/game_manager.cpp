/*
 * Runs a level from the Start press to the scene reload. SetStartValues hooks the UI buttons,
 * StartPlay raises the start event and reports the level, and SetState handles the outcome: it
 * reports, stops play, and on a win credits the player and saves. RestartScene then reloads the
 * active scene, which begins the cycle again.
 */
#include "core/game_manager.h"

#include "core/haptic_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "core/player_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "ui/ui_manager.h"

void gameManager::Reflect(eng::TypeBuilder<gameManager>& t) {
    t.Field("time", &gameManager::time)
        .Field("myState", &gameManager::myState)
        .Field("_myLocation", &gameManager::_myLocation)
        .Field("myCamObj", &gameManager::myCamObj)
        .Method("SetStartValues", &gameManager::SetStartValues)
        .Method("StartPlay", &gameManager::StartPlay)
        .Method("RestartScene", &gameManager::RestartScene);
}
ENG_REGISTER(gameManager)

void gameManager::Awake() {
    Instance = this;
    // Applied once here; nothing below passes a later change of the field to the engine.
    eng::Engine::Get().SetTimeScale(time);
}

// Dereferences uiManager::Instance without a test, so the UI must have set it before this is
// called.
void gameManager::SetStartValues() {
    uiManager& ui = *uiManager::Instance;
    ui.OnPressStart.Subscribe(this, &gameManager::StartPlay);
    ui.OnPressContinue.Subscribe(this, &gameManager::RestartScene);
    ui.OnPressRestart.Subscribe(this, &gameManager::RestartScene);
}

void gameManager::StartPlay() {
    eng::Log("GAMEMANAGER Start Play");
    // The customer settles and the first step begins before the state changes.
    OnStartPlayGame.Raise();
    myState = State::play;
    OnLevelStart();
}

// Win and loose carry the whole end of the level with them; the other states are merely stored.
void gameManager::SetState(State s) {
    myState = s;
    if (s == State::win) {
        eng::Log("GAMEMANAGER Win");
        // Reported before the credit below, so the event carries the level just played and the
        // money held before the award.
        OnLevelFinish(true);
        hapticManager::Instance->FailHaptic();
        StopPlay();
        playerManager& player = *playerManager::Instance;
        player.IncreaseMainLevel();
        player.IncreaseMoney(levelManager::Instance->curentLevel->moneyAward);
        // Saved last, so that the new level index and the award are stored together.
        player.SaveValues();
    } else if (s == State::loose) {
        OnLevelFinish(false);
        hapticManager::Instance->FailHaptic();
        StopPlay();
        uiManager::Instance->ActivateLoosePage();
    }
}

// Only the Start button is unhooked here. Continue and Restart stay hooked until RestartScene,
// because they are the ways out of a finished level.
void gameManager::StopPlay() {
    OnStopPlayGame.Raise();
    if (uiManager* ui = uiManager::Instance.Get()) ui->OnPressStart.Unsubscribe(this, &gameManager::StartPlay);
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->DisactivateLongHaptic();
}

void gameManager::RestartScene() {
    if (uiManager* ui = uiManager::Instance.Get()) {
        ui->OnPressContinue.Unsubscribe(this, &gameManager::RestartScene);
        ui->OnPressRestart.Unsubscribe(this, &gameManager::RestartScene);
    }
    eng::Engine& engine = eng::Engine::Get();
    engine.RequestSceneLoad(engine.ActiveSceneName());
}

void gameManager::OnLevelStart() {
    // The index counts from zero and the report from one: index 4 is sent as level 5. The
    // saturating add keeps the largest int from overflowing.
    eventParameters.emplace_back("level", eng::SaturatingAdd(playerManager::Instance->mainLevel, 1));
    eng::analytics::ReportEvent("level_start", eventParameters);
    eng::analytics::Flush();
    eventParameters.clear();
}

void gameManager::OnLevelFinish(bool win) {
    const playerManager& player = *playerManager::Instance;
    eventParameters.emplace_back("level", eng::SaturatingAdd(player.mainLevel, 1));
    eventParameters.emplace_back("money", player.money);
    eventParameters.emplace_back("win", win);
    eng::analytics::ReportEvent("level_finish", eventParameters);
    eng::analytics::Flush();
    eventParameters.clear();
}
