#pragma once
// SDL events into the engine's input: the left mouse button and the first touch finger drive the
// pointer (pixels from the bottom-left corner), arrows and WASD the axes.
#include "platform/core/input.h"

namespace app {

class WindowInput {
public:
    // Drains the window's events. False when the player closed the window or pressed Escape.
    bool Pump(eng::Input& input, void* sdlWindow);

private:
    long long finger_ = -1;  // the touch that drives the pointer, -1 when none
};

}  // namespace app
