#pragma once
// Targets the player drags things into. The trash bin reports every object on layer 30 whose
// trigger contact with it begins, and on request slides out of view with whatever lies in it; the
// drop zone reports objects on layer 31. Neither decides anything: the subscribing step checks
// which object arrived and ignores repeats.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"

namespace eng {
class Rigidbody;
}

// The scene object that entered.
using GetObjectInTrashTrigger = eng::Callbacks<eng::GameObject*>;
using GotInDropTrigger = eng::Callbacks<eng::GameObject*>;

class trashTool : public eng::Component {
    ENG_TYPE(trashTool, eng::Component)
public:
    static constexpr int kTrashLayer = 30;
    static constexpr float kLeavingSpeed = 2;  // units per second along the camera's right axis

    bool moveOut = false;
    GetObjectInTrashTrigger OnTrashObject;
    eng::Handle<eng::Rigidbody> myRigi;  // looked up when the bin starts leaving

    void MoveMeOutAndDestroy();
    void DestroyMe();

    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<trashTool>& t);
};

class dropObject : public eng::Component {
    ENG_TYPE(dropObject, eng::Component)
public:
    static constexpr int kDropLayer = 31;

    GotInDropTrigger OnTriggerGot;

    void OnTriggerEnter(eng::Collider& other) override;
};
