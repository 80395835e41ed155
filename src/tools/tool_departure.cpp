/*
 * Shared steps of a tool's exit, a per-frame drift and a delayed end. Begin only sets the flag and
 * the timer; the tool itself must call Drift from its Update while the flag is set.
 */
#include "tools/tool_departure.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace tool_departure {

eng::Vec3 CameraRight() {
    const gameManager* game = gameManager::Instance.Get();
    const eng::GameObject* camera = game ? game->myCamObj.Get() : nullptr;
    if (!camera)
        if (const eng::Camera* main = eng::Camera::Main()) camera = &main->gameObject();
    return camera ? camera->transform().Right() : eng::kRight;
}

// The call goes by name, so the tool must register DestroyMe in its Reflect.
void ScheduleDestroy(eng::Component& tool) { tool.Invoke("DestroyMe", kDestroyDelay); }

void Begin(eng::Component& tool, bool& moveOut) {
    moveOut = true;
    ScheduleDestroy(tool);
}

void Drift(eng::Transform& tool) { tool.Translate(CameraRight() * eng::DeltaTime()); }

void DestroyToolObject(eng::Component& tool) { eng::Destroy(&tool.gameObject()); }

}  // namespace tool_departure
