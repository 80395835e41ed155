#pragma once
// A nail, old or new. Its contact collider is a child object on layer 20; the tools find the nail
// on that collider's parent. A new nail under the hammer records its pose when caught and moves
// towards its hole's pose with each strike; the last strike hides it and reports it home.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"

namespace eng {
class Collider;
class MeshRenderer;
}  // namespace eng

class nail;

// The nail that is home.
using FinishSpikingNail = eng::Callbacks<nail*>;

class nail : public eng::Component {
    ENG_TYPE(nail, eng::Component)
public:
    static constexpr int kContactLayer = 20;

    eng::Handle<eng::MeshRenderer> myRender;  // the visible part; its object carries the nail's mesh collider
    int spikeTimes = 0;                       // strikes still needed
    eng::Handle<eng::GameObject> myPlace;     // the hole; its world pose is the driven pose
    bool isCatched = false;
    eng::Vec3 startPos{0}, startEuler{0};
    eng::Vec3 endPos{0}, endEuler{0};
    int startSpikeTimes = 0;
    FinishSpikingNail OnFinishSpike;

    void CatchInTrigger();
    void GetHammerHit();
    void ExitCathTrigger() { isCatched = false; }
    void MoveMeOutAndDestroy();
    void DestroyMe();

    // The object behind a contact with a nail: the parent of a layer-20 collider; null otherwise.
    static eng::GameObject* ObjectBehind(const eng::Collider& contact);
    // Its nail component, if it has one.
    static nail* Behind(const eng::Collider& contact);

    static void Reflect(eng::TypeBuilder<nail>& t);
};
