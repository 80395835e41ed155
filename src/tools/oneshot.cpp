#include "tools/oneshot.h"

#include "platform/core/engine.h"
#include "platform/render/particle_system.h"

void oneshot::Reflect(eng::TypeBuilder<oneshot>& t) {
    t.Field("particleEmission", &oneshot::particleEmission).Field("deathDelay", &oneshot::deathDelay);
}
ENG_REGISTER(oneshot)

void oneshot::Update() {
    timer += eng::DeltaTime();
    if (timer <= deathDelay) return;
    if (!particleEmission) {
        eng::Destroy(&gameObject());
        return;
    }
    // Repeated every later frame, so an emitter switched on again is stopped again.
    if (auto* particles = gameObject().GetComponent<eng::ParticleSystem>()) particles->emitting = false;
}
