#pragma once
// The glue applicator of the sole-drop step: the step drags it over the new sole; while working
// it sprays and lifts the step's glue layer, passes the layer's completion on as OnBlotsFinish,
// and at the end slides away and removes itself.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

class glueMesh;
class Mechanics;

class glueTool2 : public eng::Component {
    ENG_TYPE(glueTool2, eng::Component)
public:
    eng::Handle<eng::GameObject> myParticle;
    bool isWorking = false;
    eng::Handle<glueMesh> _glueMesh;
    eng::Callbacks<> OnBlotsFinish;
    eng::physics::RaycastHit hit;
    bool moveOut = false;
    eng::Handle<Mechanics> _soleDropMsoMechanics;

    // Binds the applicator to its step and its glue layer, whose win fraction becomes `winProg`.
    void SetValues(Mechanics* sdmm, float winProg, glueMesh* layer);
    void ActivateWork();
    void DisactivateWork();
    // One downward look; lifts `_glueMesh` whichever glue layer the ray met.
    void SendRaycats();
    // The glue layer's completion, passed on once.
    void FinishGlue();
    void MoveMeOutAndDestroy();
    void DestroyMe();

    void Awake() override;
    void Update() override;
    static void Reflect(eng::TypeBuilder<glueTool2>& t);

private:
    void SetSpray(bool on) const;
};
