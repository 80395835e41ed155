/*
 * Finds which shoe template a load error should name, and throws that error.
 */
#include "steps/shoe_content.h"

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/reflect.h"

namespace shoe_content {

std::string ShoeTemplatePath() {
    const levelManager* levels = levelManager::Instance.Get();
    const levelSO* level = levels ? levels->curentLevel.get() : nullptr;
    // Without a manager, a level or a prefab a fixed phrase stands in, so the error can still be
    // built.
    return level && level->shoePrefab ? level->shoePrefab->ResourcePath() : std::string("the shoe's template");
}

void Fail(const std::string& shoeTemplate, const char* field, const std::string& message) {
    throw eng::LoadError(shoeTemplate, field, message);
}

}  // namespace shoe_content
