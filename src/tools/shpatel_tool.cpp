/*
 * Passes contacts with dirt to the dirt_chunk helpers and then raises OnChunkCollision, from
 * either a solid collision or a trigger touch. Both handlers first ask for the chunk's attached
 * body and stop on null. Leaving is separate: MoveMeOutAndDestroy sets a flag that makes Update
 * drift the tool until the delayed DestroyMe.
 */
#include "tools/shpatel_tool.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tools/dirt_chunk.h"
#include "tools/tool_departure.h"
#include "tools/tool_feedback.h"

void shpatelTool::Reflect(eng::TypeBuilder<shpatelTool>& t) {
    t.Field("pressed", &shpatelTool::pressed)
        .Field("childObj", &shpatelTool::childObj)
        .Field("lm", &shpatelTool::lm)
        .Method("StartPressed", &shpatelTool::StartPressed)
        .Method("EndPressed", &shpatelTool::EndPressed)
        .Method("MoveMeOutAndDestroy", &shpatelTool::MoveMeOutAndDestroy)
        .Method("DestroyMe", &shpatelTool::DestroyMe);
}
ENG_REGISTER(shpatelTool)

void shpatelTool::Start() {
    if (const eng::GameObject* child = childObj.Get()) {
        startPos = child->transform().LocalPosition();
        startRot = child->transform().LocalRotation();
    }
}

void shpatelTool::Update() {
    if (moveOut) tool_departure::Drift(transform());
}

void shpatelTool::MoveMeOutAndDestroy() {
    moveOut = true;
    tool_departure::ScheduleDestroy(*this);
}

void shpatelTool::DestroyMe() { eng::Destroy(&gameObject()); }

void shpatelTool::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject& chunk = *collision.gameObject;
    eng::Log("SHPATEL COLLISION " + chunk.Name());
    eng::Rigidbody* body = dirt_chunk::AttachedBody(chunk);
    if (!body) return;
    dirt_chunk::Loosen(*body);
    // Raised after the loosening, so subscribers meet the chunk already loose.
    OnChunkCollision.Raise(&chunk);
}

void shpatelTool::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& chunk = other.gameObject();
    eng::Rigidbody* body = dirt_chunk::AttachedBody(chunk);
    if (!body) return;
    // Comes after the body check, so touching something other than attached dirt does not vibrate.
    tool_feedback::LightHaptic();
    dirt_chunk::ThrowOff(*body);
    OnChunkCollision.Raise(&chunk);
}
