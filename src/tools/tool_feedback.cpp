/*
 * Forwards feedback requests to the haptic and interface managers, looking the manager up on each
 * call, so callers need not hold a pointer to it.
 */
#include "tools/tool_feedback.h"

#include "core/haptic_manager.h"
#include "ui/ui_manager.h"

namespace tool_feedback {

void LightHaptic() {
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->LightHaptic();
}

void MediumHaptic() {
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->MediumHaptic();
}

void CircleEffect(const eng::Vec3& position) {
    if (uiManager* ui = uiManager::Instance.Get()) ui->GenerateCircleEffect(position);
}

}  // namespace tool_feedback
