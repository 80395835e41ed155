/*
 * Declares the hub that the level's other components reach through Instance: button presses come
 * in, the start and stop events go out, and SetState takes the result.
 */
#pragma once
// The state of the one level a scene plays: start, win or lose, analytics, credit and reload.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "platform/services/analytics.h"

class myLocation;

class gameManager : public eng::Component {
    ENG_TYPE(gameManager, eng::Component)
public:
    enum class State : int32_t { wait = 0, play = 1, win = 2, loose = 3, pause = 4 };

    float time = 1;
    static inline eng::Handle<gameManager> Instance;
    State myState = State::wait;
    eng::Callbacks<> OnStartPlayGame;
    eng::Callbacks<> OnStopPlayGame;
    eng::Handle<myLocation> _myLocation;
    eng::Handle<eng::GameObject> myCamObj;
    // Scratch list shared by both reports; each fills it, sends it and clears it, so no parameter
    // leaks into the next event.
    eng::analytics::Params eventParameters;

    void Awake() override;

    void SetStartValues();
    void StartPlay();
    void SetState(State s);
    void StopPlay();
    void RestartScene();
    void OnLevelStart();
    void OnLevelFinish(bool win);

    static void Reflect(eng::TypeBuilder<gameManager>& t);
};

// Repeats the enum's names and numbers, so a new state must be added in both places.
ENG_ENUM(gameManager::State, {"wait", 0}, {"play", 1}, {"win", 2}, {"loose", 3}, {"pause", 4})
