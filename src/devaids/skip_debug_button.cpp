#include "devaids/skip_debug_button.h"

#include "core/level_manager.h"
#include "devaids/developer_mode.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"

ENG_REGISTER(skipDebugButton)

void skipDebugButton::Awake() {
    if (!devaids::Enabled()) gameObject().SetActive(false);
}

void skipDebugButton::PressSkipMechanicsButton() {
    RepairObject* shoe = levelManager::Instance ? levelManager::Instance->myRepairObject.Get() : nullptr;
    // Old shoes only; with a sneaker or after the last step there is nothing to finish.
    if (!dynamic_cast<maleShoeOldRO*>(shoe)) return;
    if (Mechanics* step = shoe->CurrentStep()) step->FinishMechanics();
}
