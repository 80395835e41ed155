#pragma once
// Nails out: the player steers the nail puller over the old heel; touching a nail, it flies onto
// it and grips, and rubbing the screen pulls the nail out. After the last nail the shoe turns to
// its second pose, a bin stands beside it and the old heel is dragged into the bin.
#include <vector>

#include "repair/pattern_step.h"

class hammerOut;
class nail;
class trashTool;

class nailOutMSOMechanics : public PatternStep<nailOutMSOMechanics> {
    ENG_TYPE(nailOutMSOMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, controlHammer = 1, gotoNail = 2, nailOut = 3, heelDrop = 4, win = 5 };

    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};
    bool isLimitingControl = false;
    eng::Vec2 limitBorder{0};
    eng::Handle<eng::GameObject> myOutHammerObject;
    eng::Handle<hammerOut> _hammerOut;
    std::vector<eng::Handle<nail>> allNails;  // the old nails still in the shoe (the shoe names them)
    eng::Handle<eng::GameObject> myHeel;
    State myState = State::wait;
    std::vector<eng::Vec3> controlLimitsPosition;
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    int dropPlaceArrNumb = 0;
    eng::Vec3 objectDropLocalOffsetPosition{0};
    eng::Vec3 objectDropLocalOffsetRotation{0};
    eng::Handle<eng::GameObject> cameraDropMechanicsRef;
    eng::Handle<eng::GameObject> trashObject;
    eng::Handle<trashTool> _trashTool;

    static constexpr step_pattern::Rows kPattern{
        .winDelay = 0.5f,
        .tool = gameplayManager::GameTools::hammerOut,
        .spawnAngles = step_pattern::SpawnAngles::startOffsetRotation,
        .limits = step_pattern::Limits::level,
    };
    static constexpr auto kToolField = &nailOutMSOMechanics::myOutHammerObject;
    static constexpr float kOldNailScaleX = 0.025f, kOldNailScaleY = 0.015f;
    static constexpr float kHeelImpulse = 2;         // throws the heel towards the bin's middle
    static constexpr float kDropShoeSeconds = 0.3f;  // the shoe's turn to the second pose

    void SetValues() override;
    void StartMechanics() override;
    void FinStartMoveCam();
    void SetState(State s);

    void CathInHammerTrigger();
    void ReadyToWork();
    void FinishNail(eng::GameObject* nailObj);
    void MoveToDrop();
    void StartMoveCamDrop();
    void FinStartMoveCamDrop();
    void GetObjectIntTrigger(eng::GameObject* trigObject);
    void WinDel() { SetState(State::win); }
    void FinishOutHeel();
    void FinishMechanicFunc();

    static void Reflect(eng::TypeBuilder<nailOutMSOMechanics>& t);

private:
    static void CheckNails(const nailOutMSOMechanics& step, eng::LoadContext& ctx);
    void EnterControlHammer();
    void EnterHeelDrop();
};

ENG_ENUM(nailOutMSOMechanics::State, {"wait", 0}, {"controlHammer", 1}, {"gotoNail", 2}, {"nailOut", 3},
         {"heelDrop", 4}, {"win", 5})
