/*
 * Keeps page objects from the scene data next to handles for the components on them, which are
 * filled in at run time. Callers open and close panels through Instance, while the rest of the
 * game listens to the three events and never has to know the buttons.
 */
#pragma once
// The interface: pages and panels switched by code, and the Start, Continue and Restart events.
#include <memory>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "repair/gameplay_manager.h"

// Handles need only these names; the .cpp includes the full headers because it calls into the
// components.
class upPageUI;
class winPageUI;
class startPageUI;
class colorSelectionUI;
class progressBarUI;
class dialogBoxUI;
class tutorUI;

class uiManager : public eng::Component {
    ENG_TYPE(uiManager, eng::Component)
public:
    // Set in Awake, so code that runs earlier cannot reach the manager through it.
    static inline eng::Handle<uiManager> Instance;
    eng::Callbacks<> OnPressStart;
    eng::Callbacks<> OnPressContinue;
    eng::Callbacks<> OnPressRestart;
    eng::Handle<eng::GameObject> upPanelObj;
    // Found by Awake from the object above it; wire the object, not this handle.
    eng::Handle<upPageUI> _upPageUi;
    eng::Handle<eng::GameObject> winPageObj;
    eng::Handle<winPageUI> _winPageUi;
    eng::Handle<eng::GameObject> startPageObj;
    eng::Handle<startPageUI> _startPageUi;
    eng::Handle<eng::GameObject> loosePageObj;
    eng::Handle<eng::GameObject> colorSelectionObj;
    eng::Handle<colorSelectionUI> _colorSelectionUi;
    eng::Handle<eng::GameObject> progressBarObj;
    eng::Handle<progressBarUI> _progressBarUi;
    eng::Handle<eng::GameObject> worldCanvas;
    eng::Handle<eng::GameObject> dialogBoxObject;
    eng::Handle<dialogBoxUI> _dialogBoxUi;
    eng::Handle<eng::GameObject> tutorialsObj;
    eng::Handle<tutorUI> _tutorUi;

    void Awake() override;

    void SetStartValues();
    void PressStartButton();
    void PressContinueButton();
    void PressRestartButton();
    void ActivateWinPage();
    void ActivateLoosePage() {}
    void GenerateCircleEffect(const eng::Vec3& pos);
    void ActivateColorSelection(const std::vector<eng::Color>& colors);
    void FinishColorSelection(eng::Color selCol);
    void ActivateProgressBar();
    // prog is passed on as it is, without clamping.
    void UpdateProgressBar(float prog);
    void DisactivateProgressBar();
    void ActivateDialogBox(gameplayManager::ROType shoeType);
    void DisactivateDialogBox();

    static void Reflect(eng::TypeBuilder<uiManager>& t);

private:
    // Loaded once in Awake and held, so effects spawn without another load.
    std::shared_ptr<eng::Prefab> circleEffectPfb;
};
