#pragma once
// The smallest sneaker step: the shoe moves into place and one tap anywhere ends it.
#include "repair/mechanics.h"

class tapSneakerMechanics : public Mechanics {
    ENG_TYPE(tapSneakerMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, work = 1, win = 2 };

private:
    bool pressed = false;  // a press seen while working

public:
    State myState = State::wait;

    void SetValues() override { Mechanics::SetValues(); }
    void StartMechanics() override;
    void StartMoveCamera();
    void Update() override;

    static void Reflect(eng::TypeBuilder<tapSneakerMechanics>& t);

private:
    void SetState(State s) { myState = s; }
    void FinishMechanicFunc() { FinishMechanics(); }
    int64_t acceptFrom_ = 0;  // the pointer counts from the frame after the start
};

ENG_ENUM(tapSneakerMechanics::State, {"wait", 0}, {"work", 1}, {"win", 2})
