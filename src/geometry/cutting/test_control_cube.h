#pragma once
// The cutting bench's keyboard mover: the arrow keys (or WASD) slide the cube along its own up and
// right axes. `sandBalls` flips the horizontal reading; the carving of a height-map region that
// goes with it has no region to carve here and is left out.
#include "platform/core/object.h"

class testControlCube : public eng::Component {
    ENG_TYPE(testControlCube, eng::Component)
public:
    bool sandBalls = false;
    float radius = 1;
    float hor = 0;
    float ver = 0;

    void Update() override;
    static void Reflect(eng::TypeBuilder<testControlCube>& t);
};
