/*
 * Empties the SDL event queue into pointer events, then sets the movement axes from the keys held
 * at that moment. Mouse and touch positions are both converted to drawable pixels counted from the
 * bottom. The finger that owns the pointer is remembered between calls, since a touch usually
 * spans many frames.
 */
#include "window_input.h"

#include <SDL2/SDL.h>

namespace app {

namespace {
// Window points (y down) to drawable pixels from the bottom-left.
eng::Vec2 ToPixels(SDL_Window* window, float x, float y) {
    // The starting values and the max below keep the division valid when a size comes back as 0.
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // On a dense display a 540 x 960 window may have 1080 x 1920 pixels: the scale is 2, and point
    // (100, 200) becomes (200, 1520).
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, w));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, h));
    return {x * sx, (static_cast<float>(h) - y) * sy};
}

// SDL gives touches as fractions of the window, so only the drawable size matters: (0.5, 0.25) on
// 1080 x 1920 becomes (540, 1440).
eng::Vec2 FingerToPixels(SDL_Window* window, float nx, float ny) {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
}
}  // namespace

bool WindowInput::Pump(eng::Input& input, void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    using Kind = eng::PointerEventKind;
    SDL_Event e;
    // A flag rather than an early return, so the queue is still drained and the axes still set on
    // the last call.
    bool keepRunning = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) keepRunning = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthetic mouse events; the finger events handle them.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                input.QueuePointer({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                                    ToPixels(window, static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Moves are queued whether or not the button is held.
                input.QueuePointer(
                    {Kind::Move, ToPixels(window, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
                // Further fingers are ignored while one drives the pointer.
                if (finger_ != -1) break;
                finger_ = static_cast<long long>(e.tfinger.fingerId);
                input.QueuePointer({Kind::Down, FingerToPixels(window, e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERMOTION:
                if (static_cast<long long>(e.tfinger.fingerId) == finger_)
                    input.QueuePointer({Kind::Move, FingerToPixels(window, e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERUP:
                if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
                // A finger already resting on the screen does not take over; the next one to touch
                // down does.
                finger_ = -1;
                input.QueuePointer({Kind::Up, FingerToPixels(window, e.tfinger.x, e.tfinger.y)});
                break;
            default: break;
        }
    }
    // Read after the loop, because polling is what brings this array up to date. SDL owns it, so
    // it is not freed.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b] ? 1.0f : 0.0f; };
    // Opposite keys cancel to 0, and two keys for the same direction still give 1.
    input.SetAxis("Horizontal", held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A));
    input.SetAxis("Vertical", held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
    return keepRunning;
}

}  // namespace app
