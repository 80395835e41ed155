/*
 * Switches pages on and off and hands them their values. Awake publishes the instance and looks up
 * the component on each wired page object, so the objects must be set before it runs; later calls
 * use those stored handles. A button press gives a haptic pulse and raises an event, which leaves
 * the meaning of start, continue and restart to the subscribers.
 */
#include "ui/ui_manager.h"

#include "core/haptic_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/player_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "ui/color_selection_ui.h"
#include "ui/pages.h"
#include "ui/tutor_ui.h"
#include "ui/up_page_ui.h"

// The component handles are left out on purpose of wiring: Awake derives them from the objects
// listed here.
void uiManager::Reflect(eng::TypeBuilder<uiManager>& t) {
    t.Field("upPanelObj", &uiManager::upPanelObj)
        .Field("winPageObj", &uiManager::winPageObj)
        .Field("startPageObj", &uiManager::startPageObj)
        .Field("loosePageObj", &uiManager::loosePageObj)
        .Field("colorSelectionObj", &uiManager::colorSelectionObj)
        .Field("progressBarObj", &uiManager::progressBarObj)
        .Field("worldCanvas", &uiManager::worldCanvas)
        .Field("dialogBoxObject", &uiManager::dialogBoxObject)
        .Field("tutorialsObj", &uiManager::tutorialsObj)
        .Method("SetStartValues", &uiManager::SetStartValues)
        .Method("PressStartButton", &uiManager::PressStartButton)
        .Method("PressContinueButton", &uiManager::PressContinueButton)
        .Method("PressRestartButton", &uiManager::PressRestartButton)
        .Method("ActivateWinPage", &uiManager::ActivateWinPage)
        .Method("ActivateProgressBar", &uiManager::ActivateProgressBar)
        .Method("DisactivateProgressBar", &uiManager::DisactivateProgressBar)
        .Method("DisactivateDialogBox", &uiManager::DisactivateDialogBox);
}
ENG_REGISTER(uiManager)

namespace {
template <class T>
eng::Handle<T> ComponentOf(const eng::Handle<eng::GameObject>& object) {
    // An unset object gives an empty handle instead of a null dereference.
    eng::GameObject* o = object.Get();
    return o ? o->GetComponent<T>() : nullptr;
}
void LightHaptic() {
    if (hapticManager* h = hapticManager::Instance.Get()) h->LightHaptic();
}
}  // namespace

void uiManager::Awake() {
    // From here on other code can reach the manager; a second one waking later would take its
    // place.
    Instance = this;
    circleEffectPfb = eng::LoadPrefab("Prefab/FX/CircleParticlePfb");
    _colorSelectionUi = ComponentOf<colorSelectionUI>(colorSelectionObj);
    _progressBarUi = ComponentOf<progressBarUI>(progressBarObj);
    _winPageUi = ComponentOf<winPageUI>(winPageObj);
    _upPageUi = ComponentOf<upPageUI>(upPanelObj);
    _startPageUi = ComponentOf<startPageUI>(startPageObj);
    _dialogBoxUi = ComponentOf<dialogBoxUI>(dialogBoxObject);
    _tutorUi = ComponentOf<tutorUI>(tutorialsObj);
}

void uiManager::SetStartValues() {
    eng::SetActiveIfSet(startPageObj, true);
    // playerManager::Instance is dereferenced directly, so it must be set before this call.
    const playerManager& player = *playerManager::Instance;
    if (_startPageUi) _startPageUi->SetValues(player.mainLevel, player.money);
}

// The start page and the dialog are hidden and the icon bar shown before the event goes out, so
// subscribers find the play layout in place and can open panels of their own.
void uiManager::PressStartButton() {
    LightHaptic();
    eng::SetActiveIfSet(startPageObj, false);
    DisactivateDialogBox();
    if (_upPageUi) _upPageUi->ActivateIcons();
    OnPressStart.Raise();
}

// Switches no page itself; what follows is up to the subscribers of OnPressContinue.
void uiManager::PressContinueButton() {
    LightHaptic();
    OnPressContinue.Raise();
}

void uiManager::PressRestartButton() {
    LightHaptic();
    OnPressRestart.Raise();
}

void uiManager::ActivateWinPage() {
    playerManager& player = *playerManager::Instance;
    // Saved before the page is shown, so saving does not wait for Continue. The player manager
    // must exist, and so must the current level when the page has its component.
    player.SaveValues();
    eng::SetActiveIfSet(winPageObj, true);
    if (_winPageUi) _winPageUi->SetValues(player.mainLevel, player.money, levelManager::Instance->curentLevel->moneyAward);
}

void uiManager::GenerateCircleEffect(const eng::Vec3& pos) {
    if (!circleEffectPfb || !circleEffectPfb->Root()) return;
    // No handle to the new effect is kept, so this class does not remove it.
    eng::Instantiate(*circleEffectPfb->Root())->transform().SetPosition(pos);
}

void uiManager::ActivateColorSelection(const std::vector<eng::Color>& colors) {
    eng::SetActiveIfSet(colorSelectionObj, true);
    _colorSelectionUi->SetValues(colors);
    // Once per panel, however often it opens.
    _colorSelectionUi->OnFinishSelectColor.Unsubscribe(this, &uiManager::FinishColorSelection);
    // Without the removal just before, reopening the panel could leave two subscriptions and run
    // the handler twice for one choice.
    _colorSelectionUi->OnFinishSelectColor.Subscribe(this, &uiManager::FinishColorSelection);
}

// The colour itself is ignored here; the choice only closes the panel.
void uiManager::FinishColorSelection(eng::Color) { eng::SetActiveIfSet(colorSelectionObj, false); }

void uiManager::ActivateProgressBar() {
    eng::SetActiveIfSet(progressBarObj, true);
    if (_progressBarUi) _progressBarUi->ResetValues();
}

void uiManager::UpdateProgressBar(float prog) {
    if (_progressBarUi) _progressBarUi->UpdateProgress(prog);
}

// Resets on closing as well as on opening, so the bar does not rely on the two calls being paired.
void uiManager::DisactivateProgressBar() {
    eng::SetActiveIfSet(progressBarObj, false);
    if (_progressBarUi) _progressBarUi->ResetValues();
}

void uiManager::ActivateDialogBox(gameplayManager::ROType shoeType) {
    eng::SetActiveIfSet(dialogBoxObject, true);
    if (_dialogBoxUi) _dialogBoxUi->GenerateShoeIcon(shoeType);
}

void uiManager::DisactivateDialogBox() { eng::SetActiveIfSet(dialogBoxObject, false); }
