#include "tools/tool_departure.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"

namespace tool_departure {

eng::Vec3 CameraRight() {
    const gameManager* game = gameManager::Instance.Get();
    const eng::GameObject* camera = game ? game->myCamObj.Get() : nullptr;
    return camera ? camera->transform().Right() : eng::kRight;
}

void ScheduleDestroy(eng::Component& tool) { tool.Invoke("DestroyMe", kDestroyDelay); }

void Drift(eng::Transform& tool) { tool.Translate(CameraRight() * eng::DeltaTime()); }

}  // namespace tool_departure
