/*
 * Turns each working frame into one downward look that lifts whichever glue layer it meets at the
 * hit point, until the departure ends the work and Update drifts the tool away.
 */
#include "tools/glue/glue_tool.h"

#include "geometry/glue_mesh.h"
#include "tools/glue/glue_ray.h"
#include "tools/tool_departure.h"

void glueTool::Reflect(eng::TypeBuilder<glueTool>& t) {
    t.Field("isWorking", &glueTool::isWorking)
        .Method("SendRaycats", &glueTool::SendRaycats)
        .Method("MoveMeOutAndDestroy", &glueTool::MoveMeOutAndDestroy)
        .Method("DestroyMe", &glueTool::DestroyMe);
}
ENG_REGISTER(glueTool)

void glueTool::Update() {
    if (moveOut) tool_departure::Drift(transform());
    if (isWorking) SendRaycats();
}

void glueTool::SendRaycats() {
    if (glueMesh* layer = LookDownForGlue(transform(), hit)) layer->MoveTrisDist(hit.point);
}

void glueTool::MoveMeOutAndDestroy() {
    // Cleared first, so the departing nozzle lifts no more glue on its way out.
    isWorking = false;
    tool_departure::Begin(*this, moveOut);
}

void glueTool::DestroyMe() { tool_departure::DestroyToolObject(*this); }
