#pragma once
// The lathe's carriage: it comes in to the heel while the finger is held, follows the heel's
// surface inward as it turns it thinner, and goes back to rest on release. Its state machine
// drives the shrinking, the shavings and the long vibration.
#include "platform/core/object.h"

class heelManufacture;

class heelParentM : public eng::Component {
    ENG_TYPE(heelParentM, eng::Component)
public:
    enum class State : int32_t { wait = 0, onStart = 1, moveTo = 2, turning = 3, moveOut = 4 };

    float turningSpeed = 0.3f;  // heel size units per second
    eng::Handle<heelManufacture> _heelManufacture;
    // x offset of the carriage from the working position at heel size 0 and 1.
    float minXOffset = 0, maxXOffset = 0;
    float myWidthCoef = 1;
    float targetCoef = 0.3f;
    eng::Vec3 starPos{0};
    eng::Vec3 workPos{0};
    State myState = State::wait;
    bool tunEffecting = false;

    void Start() override;
    void Update() override;

    void SetValues(const eng::Vec3& starts, const eng::Vec3& work);
    void SetState(State s);
    void FinishMT();
    void ActivateParticle();
    void DisactivateParticle();

    // Where the carriage stands against a heel of size `widthCoef`.
    eng::Vec3 WorkingPoint(float widthCoef) const;

    static void Reflect(eng::TypeBuilder<heelParentM>& t);

private:
    void SetEmission(bool on) const;
};

ENG_ENUM(heelParentM::State, {"wait", 0}, {"onStart", 1}, {"moveTo", 2}, {"turning", 3}, {"moveOut", 4})
