#pragma once
// The nail puller of the nails-out step. While it is moving, the first old nail it touches makes
// it fly onto that nail; there it grips, and each frame of finger movement (reported by the step)
// pulls the nail a little further, from the pose at the start of the work to that pose plus the
// editor offsets. When the pull passes 1 the nail is out: the puller reports it, shows the circle
// effect where the nail was and sends the nail away.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"

namespace eng {
class Animator;
}

using HammerCatchOldNailInTrigger = eng::Callbacks<>;
using HammerReadyToWorkOldNail = eng::Callbacks<>;
// The nail's scene object.
using HammerFinishOldNail = eng::Callbacks<eng::GameObject*>;

class hammerOut : public eng::Component {
    ENG_TYPE(hammerOut, eng::Component)
public:
    enum class State : int32_t { wait = 0, moving = 1, gotoNail = 2, working = 3, fin = 4 };

    eng::Vec3 endPositionOffset{0};  // world offset of the puller from the start of the work to the nail out
    eng::Vec3 endEulerOffset{0};     // Euler offset in degrees over the same work
    float flyTime = 0.3f;            // seconds of the flight onto a touched nail
    float workSpeed = 1;             // progress per second of finger movement; 1 = nail out
    eng::Handle<eng::GameObject> meshObj;
    eng::Handle<eng::Animator> pliersAnim;  // "animInt": 0 open, 1 gripping
    HammerCatchOldNailInTrigger OnHammerTriggerCatch;
    HammerFinishOldNail OnHammerFinish;
    HammerReadyToWorkOldNail OnHammerReady;
    State myState = State::wait;
    eng::Handle<eng::GameObject> myNailObject;
    float workingProgression = 0;
    eng::Vec3 startWorkerEuler{0}, endWorkerEuler{0};
    eng::Vec3 startWorkPos{0}, endWorkPos{0};
    bool moveOut = false;
    eng::Vec3 nailStartPos{0};

    void SetState(State s);
    void IncreaseNailWorkProgression();
    void FinishFlyToPlace();
    void MoveMeOutAndDestroy();
    void DestroyMe();

    void Update() override;
    void OnTriggerStay(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<hammerOut>& t);

private:
    void SetGrip(int animInt);
};

ENG_ENUM(hammerOut::State, {"wait", 0}, {"moving", 1}, {"gotoNail", 2}, {"working", 3}, {"fin", 4})
