#pragma once
// A one-off spray for an animation moment: Burst (an animation event, say the hammer's impact)
// births `count` particles from every emitter under `effectRoot`, which stay switched off
// otherwise.
#include "platform/core/object.h"

class particleBurst : public eng::Component {
    ENG_TYPE(particleBurst, eng::Component)
public:
    eng::Handle<eng::GameObject> effectRoot;
    int count = 10;

    void Burst();

    static void Reflect(eng::TypeBuilder<particleBurst>& t);
};
