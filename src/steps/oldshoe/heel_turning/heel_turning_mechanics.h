#pragma once
// The old shoe's heel-turning step: it hands the work to the heel lathe in the shop and ends when
// the lathe reports the heel turned.
#include "repair/mechanics.h"

class heelManufacture;

class heelTurningMSOMechanics : public Mechanics {
    ENG_TYPE(heelTurningMSOMechanics, Mechanics)
public:
    eng::Handle<heelManufacture> _heelManufacture;

    void Awake() override;
    void SetValues() override;
    void StartMechanics() override;
    void FinishSole();

    static void Reflect(eng::TypeBuilder<heelTurningMSOMechanics>& t);
};
