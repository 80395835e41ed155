#pragma once
// The hammer of the nails-in step. While the finger is down and the hammer is over a nail that
// still needs strikes, its animator plays the hammering loop; the loop's strike event on the
// animated child (hammerInAnim.HitTime) drives the nail under the hammer one step.
#include "platform/core/object.h"

namespace eng {
class Animator;
}
class nail;

class hammerIn : public eng::Component {
    ENG_TYPE(hammerIn, eng::Component)
public:
    enum class State : int32_t { wait = 0, moving = 1, fin = 2 };

    eng::Handle<eng::Animator> myAnim;  // "animInt": 1 hammering loop, 0 rest
    float workSpeed = 1;                // the animator's playback speed while steering
    eng::Handle<eng::GameObject> meshObj;
    bool spiking = false;
    State myState = State::wait;
    // Kept alongside the puller's; the hammer does not use them.
    eng::Handle<eng::GameObject> myNailObject;
    float workingProgression = 0;
    eng::Vec3 startWorkerEuler{0}, endWorkerEuler{0};
    eng::Vec3 startWorkPos{0}, endWorkPos{0};
    bool moveOut = false;
    bool pressed = false;
    eng::Handle<nail> myNail;  // the nail under the hammer, if any

    void SetState(State s);
    void StartPressed() { pressed = true; }
    void EndPressed();
    void MoveMeOutAndDestroy();
    void DestroyMe();

    void Update() override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<hammerIn>& t);

private:
    void SetHammering(bool on);
};

// On the hammer's animated child: the hammering clip calls HitTime at each strike.
class hammerInAnim : public eng::Component {
    ENG_TYPE(hammerInAnim, eng::Component)
public:
    void HitTime();
    static void Reflect(eng::TypeBuilder<hammerInAnim>& t);
};

ENG_ENUM(hammerIn::State, {"wait", 0}, {"moving", 1}, {"fin", 2})
