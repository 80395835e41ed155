#pragma once
// Sole gluing's finger: a press anywhere starts the nozzle, the release stops it. Where the
// finger is does not matter.
#include "platform/core/object.h"
#include "steps/oldshoe/sole_glue/sole_glue_mechanics.h"

class glueMSOInput : public eng::Component {
    ENG_TYPE(glueMSOInput, eng::Component)
public:
    eng::Handle<glueMSOMechanics> _glueMsoMechanics;
    bool pressed = false;

    void Update() override;
    static void Reflect(eng::TypeBuilder<glueMSOInput>& t);
};
