/*
 * Registers the body's authored fields, enters it into the physics world while it lives, and
 * gathers forces for the next step.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/world.h"

namespace eng {

ENG_REGISTER(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity);
}

// Calls add up until the world clears the sums after a step; a step with no elapsed time keeps
// them. A force acts in every substep, an impulse once before the first.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    (mode == ForceMode::Impulse ? pendingImpulse_ : pendingForce_) += force;
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    (mode == ForceMode::Impulse ? pendingAngularImpulse_ : pendingTorque_) += torque;
}

void Rigidbody::Awake() { physics::detail::Register(this); }
void Rigidbody::OnDestroy() { physics::detail::Unregister(this); }

}  // namespace eng
