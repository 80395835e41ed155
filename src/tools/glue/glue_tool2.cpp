/*
 * Lifts one bound glue layer while the tool works, and reports that layer's completion to the
 * step. SetValues has to bind a layer before any lifting can happen. After that the work switch
 * drives the spray and the per-frame look together, and completion comes back from the layer
 * through FinishGlue.
 */
#include "tools/glue/glue_tool2.h"

#include "geometry/glue_mesh.h"
#include "platform/render/particle_system.h"
#include "repair/mechanics.h"
#include "tools/glue/glue_ray.h"
#include "tools/tool_departure.h"

void glueTool2::Reflect(eng::TypeBuilder<glueTool2>& t) {
    t.Field("myParticle", &glueTool2::myParticle)
        .Field("isWorking", &glueTool2::isWorking)
        .Field("_glueMesh", &glueTool2::_glueMesh)
        .Field("moveOut", &glueTool2::moveOut)
        .Field("_soleDropMsoMechanics", &glueTool2::_soleDropMsoMechanics)
        .Method("ActivateWork", &glueTool2::ActivateWork)
        .Method("DisactivateWork", &glueTool2::DisactivateWork)
        .Method("SendRaycats", &glueTool2::SendRaycats)
        .Method("FinishGlue", &glueTool2::FinishGlue)
        .Method("MoveMeOutAndDestroy", &glueTool2::MoveMeOutAndDestroy)
        .Method("DestroyMe", &glueTool2::DestroyMe);
}
ENG_REGISTER(glueTool2)

// The spray runs exactly while the applicator works, from the start.
void glueTool2::Awake() { SetSpray(isWorking); }

void glueTool2::SetValues(Mechanics* sdmm, float winProg, glueMesh* layer) {
    // Bound again: the old subscription goes first, so one completion is passed on once.
    if (glueMesh* old = _glueMesh.Get()) old->OnGlueMeshFinish.Unsubscribe(this, &glueTool2::FinishGlue);
    _soleDropMsoMechanics = sdmm;
    _glueMesh = layer;
    // A null layer leaves the applicator unbound: looks lift nothing and no completion arrives.
    if (!layer) return;
    layer->winCoef = winProg;
    layer->OnGlueMeshFinish.Subscribe(this, &glueTool2::FinishGlue);
}

void glueTool2::ActivateWork() {
    isWorking = true;
    SetSpray(true);
}

void glueTool2::DisactivateWork() {
    isWorking = false;
    SetSpray(false);
}

void glueTool2::SetSpray(bool on) const {
    // A missing spray object or particle system is skipped, so the applicator also works without a
    // spray.
    if (const eng::GameObject* spray = myParticle.Get())
        if (eng::ParticleSystem* particles = spray->GetComponent<eng::ParticleSystem>()) particles->emitting = on;
}

void glueTool2::Update() {
    if (moveOut) tool_departure::Drift(transform());
    if (isWorking) SendRaycats();
}

void glueTool2::SendRaycats() {
    // The returned layer is only tested for null; what goes on to the bound layer is the hit
    // point.
    if (!LookDownForGlue(transform(), hit)) return;
    if (glueMesh* layer = _glueMesh.Get()) layer->MoveTrisDist(hit.point);
}

void glueTool2::FinishGlue() {
    // Unsubscribed before the raise: a repeated completion is not passed on, and a listener that
    // calls SetValues during the raise keeps its new subscription.
    if (glueMesh* layer = _glueMesh.Get()) layer->OnGlueMeshFinish.Unsubscribe(this, &glueTool2::FinishGlue);
    OnBlotsFinish.Raise();
}

void glueTool2::MoveMeOutAndDestroy() {
    moveOut = true;
    // Goes through DisactivateWork because clearing isWorking alone would leave the spray running.
    DisactivateWork();
    tool_departure::Begin(*this, moveOut);
}

void glueTool2::DestroyMe() { tool_departure::DestroyToolObject(*this); }
