#pragma once
// A rigid body: dynamic bodies are moved by the world and write their pose back to their transform;
// kinematic ones follow their transform and push dynamic ones. The colliders of the body are those
// on its object and on descendants without a body of their own.
#include "platform/core/object.h"

namespace eng {

enum class ForceMode {
    Force,    // continuous: newtons (or newton metres) over the next step
    Impulse,  // at once: newton seconds
};

class Rigidbody : public Component {
    ENG_TYPE(Rigidbody, Component)
public:
    float mass = 1;
    float drag = 0;            // per second: velocity shrinks by 1 / (1 + drag * dt)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Read and written by the world each step; set them to change the motion.
    Vec3 velocity{0};
    Vec3 angularVelocity{0};  // radians per second, world axes

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    Vec3 pendingForce_{0}, pendingTorque_{0};
    Vec3 pendingImpulse_{0}, pendingAngularImpulse_{0};
};

}  // namespace eng
