#pragma once
// What shows the frames: a window, an offscreen target for headless screenshots, or nothing.
#include <memory>
#include <string>

#include "options.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace eng {
class DisplayOpening;
}

namespace app {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Before each frame: window events into the input. False when the player closed the window.
    virtual bool PollEvents(eng::Input& input) { return true; }
    // Real time of the last frame (windowed); the headless runner uses its fixed time step.
    virtual float FrameTime() { return 1.0f / 60.0f; }
    // After each frame (the engine has drawn it): show it, take screenshots that are due.
    virtual bool EndFrame(double time) { return true; }
    // A window playing at a fixed time step waits out the rest of each step, so the game keeps to
    // the clock on a display that does not hold the swap to its refresh.
    virtual void KeepPace(double seconds) {}
    // The frame drawn last, rows from the bottom; false when nothing is drawn.
    virtual bool ReadFrame(std::vector<eng::Rgba8>& pixels, int& width, int& height) { return false; }
    // Seconds of the last frame that went to the GL driver rather than the game's own work.
    virtual double DriverSeconds() const { return 0; }
};

// A presenter is made in two steps, so that the scene loads while the window opens. The first
// sets the screen size the options ask for and starts opening the window (or headless target)
// with its context, on a thread of the display's own; null when the options draw nothing.
std::unique_ptr<eng::DisplayOpening> StartOpeningDisplay(const Options& options);
// The second, with the scene loaded: a window, or headless drawing with --render, or nothing
// (which still builds the draw list for --stats). Null with `error` set on failure.
std::unique_ptr<Presenter> CreatePresenter(const Options& options, std::unique_ptr<eng::DisplayOpening> opening,
                                           std::string& error);

}  // namespace app
