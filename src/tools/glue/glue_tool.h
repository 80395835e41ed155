#pragma once
// The glue nozzle of the sole-gluing step: while working it looks down each frame and lifts the
// glue layer it meets. The step moves it; it only lifts glue.
#include "platform/core/object.h"
#include "platform/physics/physics.h"

class glueTool : public eng::Component {
    ENG_TYPE(glueTool, eng::Component)
public:
    bool isWorking = false;
    eng::physics::RaycastHit hit;

    void Update() override;
    // One downward look; lifts the glue layer that was hit.
    void SendRaycats();
    void MoveMeOutAndDestroy();
    void DestroyMe();

    static void Reflect(eng::TypeBuilder<glueTool>& t);

private:
    bool moveOut = false;
};
