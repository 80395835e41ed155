#pragma once
// A lifetime: after `deathDelay` seconds the object goes away, or, with `particleEmission`, only
// its particle emitter stops (the particles already out finish on their own).
#include "platform/core/object.h"

class oneshot : public eng::Component {
    ENG_TYPE(oneshot, eng::Component)
public:
    bool particleEmission = false;
    float deathDelay = 1;

    void Update() override;
    static void Reflect(eng::TypeBuilder<oneshot>& t);

private:
    float timer = 0;
};
