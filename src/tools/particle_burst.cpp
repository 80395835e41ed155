/*
 * Turns one call by registered name into an immediate emission, looking up the emitters under the
 * root each time; an unset root makes the call do nothing.
 */
#include "tools/particle_burst.h"

#include "platform/render/particle_system.h"

void particleBurst::Reflect(eng::TypeBuilder<particleBurst>& t) {
    t.Field("effectRoot", &particleBurst::effectRoot).Field("count", &particleBurst::count).Method("Burst", &particleBurst::Burst);
}
ENG_REGISTER(particleBurst)

void particleBurst::Burst() {
    const eng::GameObject* root = effectRoot.Get();
    if (!root) return;
    for (eng::ParticleSystem* emitter : root->GetComponentsInChildren<eng::ParticleSystem>()) emitter->Emit(count);
}
