#include "tools/dirt_chunk.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "tools/oneshot.h"
#include "tools/particle_burst.h"

namespace dirt_chunk {

namespace {

void SetMotion(eng::Rigidbody& chunk, float mass, float drag, float angularDrag, bool gravity) {
    chunk.mass = mass;
    chunk.drag = drag;
    chunk.angularDrag = angularDrag;
    chunk.useGravity = gravity;
}

// A puff of dry mud where the chunk broke off, so a scrape reads at a glance.
void Puff(const eng::Rigidbody& chunk) {
    if (particleBurst* dust = chunk.gameObject().GetComponent<particleBurst>()) dust->Burst();
}

}  // namespace

eng::Rigidbody* AttachedBody(const eng::GameObject& object) {
    if (object.Layer() != kLayer) return nullptr;
    eng::Rigidbody* body = object.GetComponent<eng::Rigidbody>();
    return body && !body->useGravity ? body : nullptr;
}

void Pin(eng::Rigidbody& chunk) { SetMotion(chunk, 1000, 1000, 1000, false); }

void Loosen(eng::Rigidbody& chunk) {
    SetMotion(chunk, 0.1f, 0.1f, 0.1f, true);
    Puff(chunk);
}

void ThrowOff(eng::Rigidbody& chunk) {
    SetMotion(chunk, 1, 3, 3, true);
    chunk.isKinematic = false;
    // Each of a, b, c is -1 or 0; one chunk in eight gets no spin at all.
    eng::Random& random = eng::Rng();
    const int a = random.Range(-1, 1);
    const int b = random.Range(-1, 1);
    const int c = random.Range(-1, 1);
    chunk.AddTorque(eng::Vec3(static_cast<float>(a), static_cast<float>(b), 30.0f * static_cast<float>(c)));
    chunk.gameObject().AddComponent<oneshot>()->deathDelay = 1;
    Puff(chunk);
}

}  // namespace dirt_chunk
