#pragma once
// Sole gluing: while a finger is down anywhere, the glue nozzle runs along its path over the
// shoe's bottom, lifting the glue layer under it, with the camera riding along. The step ends at
// the path's end, however much glue has come up; the nozzle then leaves.
#include "platform/core/object.h"
#include "repair/pattern_step.h"

namespace eng {
class Path;
}
class glueMesh;
class glueTool;
class maleShoeOldRO;

class glueMSOMechanics : public PatternStep<glueMSOMechanics> {
    ENG_TYPE(glueMSOMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, work = 1, pause = 2, win = 3 };

    float moveSpeed = 0.06f;
    eng::Handle<maleShoeOldRO> myRO;  // the step's parent when left empty
    eng::Handle<eng::Path> myGluePath;
    eng::Handle<eng::GameObject> glueInstrumentobj;
    eng::Handle<glueTool> _glueTool;
    eng::Handle<eng::GameObject> myGlueObj;
    eng::Handle<glueMesh> _glueMesh;
    State myState = State::wait;
    bool working = false;
    float distance = 0;

    static constexpr step_pattern::Rows kPattern{};
    static constexpr State kFirstWorkingState = State::work;

    void Awake() override;
    void SetValues() override;
    void StartMechanics() override;
    void SetState(State s);
    void StartMoveGlue();
    void StopMoveGlue();
    void FinishMechanicFunc();
    void Update() override;

    static void Reflect(eng::TypeBuilder<glueMSOMechanics>& t);

private:
    void SetNozzleWorking(bool on);
    void SendNozzleAway();
};

ENG_ENUM(glueMSOMechanics::State, {"wait", 0}, {"work", 1}, {"pause", 2}, {"win", 3})
