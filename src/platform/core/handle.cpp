/*
 * Hands out registry slots and recycles them; unregistering advances the generation, so old
 * handles stop resolving.
 */
#include "platform/core/handle.h"

namespace eng {

uint32_t ObjectRegistry::Register(Object* object) {
    if (!freeList_.empty()) {
        const uint32_t index = freeList_.back();
        freeList_.pop_back();
        // The generation stays as Unregister left it, already different from old handles'.
        slots_[index].object = object;
        return index;
    }
    slots_.push_back({object, 1});
    return static_cast<uint32_t>(slots_.size() - 1);
}

void ObjectRegistry::Unregister(uint32_t index) {
    Slot& s = slots_[index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is the empty handle
    freeList_.push_back(index);
}

}  // namespace eng
