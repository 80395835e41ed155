#pragma once
// The old shoe's sole cutting: the step hands the work to the shop's sole-cutting station and
// finishes when the station reports that the sole is done. It moves no shoe and has no tool.
#include "repair/mechanics.h"

class soleManufacture;

class soleCreateMSOMechanics : public Mechanics {
    ENG_TYPE(soleCreateMSOMechanics, Mechanics)
public:
    eng::Handle<soleManufacture> _soleManufacture;  // the location's station, taken on creation

    void Awake() override;
    // A level with this step needs the station: a scene without one is refused when the level loads.
    void SetValues() override;
    void StartMechanics() override;
    void FinishSole();

    static void Reflect(eng::TypeBuilder<soleCreateMSOMechanics>& t);
};
