/*
 * Filters trigger contacts by layer and hands the matching object to subscribers, for the bin and
 * for the drop zone. The bin can also leave: MoveMeOutAndDestroy finds its rigidbody, and Update
 * then drives that body until the delayed DestroyMe.
 */
#include "tools/trash_tool.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tools/tool_departure.h"

namespace {

// Raises `list` with the other collider's object when that object is on `layer`.
void ReportEntry(const eng::Callbacks<eng::GameObject*>& list, eng::Collider& other, int layer) {
    eng::GameObject& entered = other.gameObject();
    if (entered.Layer() == layer) list.Raise(&entered);
}

}  // namespace

void trashTool::Reflect(eng::TypeBuilder<trashTool>& t) {
    t.Field("moveOut", &trashTool::moveOut)
        .Field("myRigi", &trashTool::myRigi)
        .Method("MoveMeOutAndDestroy", &trashTool::MoveMeOutAndDestroy)
        .Method("DestroyMe", &trashTool::DestroyMe);
}
ENG_REGISTER(trashTool)

void trashTool::OnTriggerEnter(eng::Collider& other) { ReportEntry(OnTrashObject, other, kTrashLayer); }

void trashTool::MoveMeOutAndDestroy() {
    moveOut = true;
    tool_departure::ScheduleDestroy(*this);
    myRigi = gameObject().GetComponent<eng::Rigidbody>();
    // The body stops being kinematic because Update moves the bin through the body's velocity, not
    // through its transform.
    if (eng::Rigidbody* body = myRigi.Get()) body->isKinematic = false;
}

void trashTool::DestroyMe() { eng::Destroy(&gameObject()); }

void trashTool::Update() {
    if (!moveOut) return;
    // The whole vector is replaced each frame, so speed added by gravity or contacts does not
    // build up.
    if (eng::Rigidbody* body = myRigi.Get()) body->velocity = tool_departure::CameraRight() * kLeavingSpeed;
}

ENG_REGISTER(dropObject)

void dropObject::OnTriggerEnter(eng::Collider& other) { ReportEntry(OnTriggerGot, other, kDropLayer); }
