#pragma once
// The heel lathe's input: a press brings the carriage in, the release takes it back.
#include "platform/core/object.h"

class heelManufacture;

class heelManufactureinput : public eng::Component {
    ENG_TYPE(heelManufactureinput, eng::Component)
public:
    eng::Handle<heelManufacture> _heelManufacture;
    bool pressed = false;

    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<heelManufactureinput>& t);
};
