#pragma once
// Nails in: the new heel glides in beside the shoe and the player drags it onto its place, where
// it settles. The shoe then turns to its hammering pose, a new nail stands at every hole, and the
// hammer drives each home (two strikes) while the finger holds it over the nail.
#include <memory>
#include <vector>

#include "repair/pattern_step.h"

class hammerIn;
class nail;
class trashTool;
namespace eng {
class Prefab;
}

class nailInMSOMechanics : public PatternStep<nailInMSOMechanics> {
    ENG_TYPE(nailInMSOMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, control = 1, heelDrop = 2, spike = 3, fin = 4 };

    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};
    bool isLimitingControl = false;
    eng::Vec2 limitBorder{0};
    eng::Handle<eng::GameObject> myInHammerObject;
    eng::Handle<hammerIn> _hammerIn;
    eng::Handle<eng::GameObject> myHeel;
    std::vector<eng::Handle<eng::GameObject>> nailHoles;  // up axis into the heel

private:
    std::vector<bool> nailHolesBusy;

public:
    std::vector<eng::Handle<nail>> allReadyNails;
    State myState = State::wait;

private:
    std::shared_ptr<eng::Prefab> nailPrefab;

public:
    std::vector<eng::Vec3> controlLimitsPosition;
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    int dropPlaceArrNumb = 0;
    eng::Vec3 objectDropLocalOffsetPosition{0};
    eng::Vec3 objectDropLocalOffsetRotation{0};
    eng::Handle<eng::GameObject> cameraDropMechanicsRef;
    eng::Vec3 heelStartDropOffset{0};
    eng::Handle<eng::GameObject> heelPlaceObj;

private:
    eng::Handle<trashTool> _trashTool;

public:
    bool blockDrop = false;

    static constexpr step_pattern::Rows kPattern{
        .tool = gameplayManager::GameTools::hammerIn,
        .spawnAngles = step_pattern::SpawnAngles::startOffsetRotation,
        .reuseEuler = {180, 0, -25},
        .limits = step_pattern::Limits::level,
    };
    static constexpr auto kToolField = &nailInMSOMechanics::myInHammerObject;
    static constexpr const char* kNailTemplate = "Prefab/Tools/NAiLPfb";
    static constexpr int kNewNailStrikes = 2;
    static constexpr float kNewNailStandOut = 0.03f;  // a new nail starts this far out of its hole
    static constexpr float kHeelDropSeconds = 0.2f;   // the shoe's move to the drop pose

    void SetValues() override;
    void Start() override;
    void StartMechanics() override;
    void StartMoveCamera();
    void FinStartMoveCam();
    void SetState(State s);

    void GetObjOnTrashTrigger(eng::GameObject* trashObj);
    void MoveHeelToHisPlace();
    void FinMoveHeel() { MoveToControl(); }
    void MoveToControl();
    void StartCamControl();
    void GenerateNails();
    void FinCamControl();
    void FinishSpikingNail(nail* myNail);
    void FinishMechanicFunc();

    // Whether the hole at `index` has its nail driven.
    bool HoleBusy(size_t index) const { return index < nailHolesBusy.size() && nailHolesBusy[index]; }

    static void Reflect(eng::TypeBuilder<nailInMSOMechanics>& t);

private:
    static void CheckHeelPlace(const nailInMSOMechanics& step, eng::LoadContext& ctx);
    void EnterControl();
    void EnterFin();
    // The hole this nail belongs to and that is still free; nothing when there is none.
    std::optional<size_t> FreeHoleOf(const nail& driven) const;
};

ENG_ENUM(nailInMSOMechanics::State, {"wait", 0}, {"control", 1}, {"heelDrop", 2}, {"spike", 3}, {"fin", 4})
