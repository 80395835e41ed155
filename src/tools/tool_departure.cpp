#include "tools/tool_departure.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace tool_departure {

void Begin(eng::Component& tool, bool& moveOut) {
    moveOut = true;
    tool.Invoke(kDestroyMethod, kDestroyDelay);
}

void Drift(eng::Transform& tool) {
    const eng::GameObject* camera = nullptr;
    if (const gameManager* game = gameManager::Instance.Get()) camera = game->myCamObj.Get();
    if (!camera)
        if (const eng::Camera* main = eng::Camera::Main()) camera = &main->gameObject();
    if (!camera) return;
    tool.Translate(camera->transform().Right() * eng::DeltaTime());
}

void DestroyToolObject(eng::Component& tool) { eng::Destroy(&tool.gameObject()); }

}  // namespace tool_departure
