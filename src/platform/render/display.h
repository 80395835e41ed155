#pragma once
// A window with an OpenGL 3.3 core context, or the same without a screen through SDL's offscreen
// video driver (EGL on Mesa's software renderer). Only the program and benchmarks open one.
#include <memory>
#include <string>

namespace eng {

struct DisplayOptions {
    int width = 540, height = 960;
    bool offscreen = false;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Cobbler";
};

class Display {
public:
    // Null with `error` set when SDL, the window, the context or a GL entry point is missing.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void DrawableSize(int& width, int& height) const;  // pixels
    void WindowSize(int& width, int& height) const;    // window points (mouse coordinates)
    void Present();
    bool Offscreen() const { return offscreen_; }
    // The SDL window, for the program's event handling.
    void* NativeWindow() const { return window_; }

private:
    friend class DisplayOpening;  // opens on its own thread, hands the context over
    Display() = default;
    // The context current on the calling thread, or on none.
    bool MakeCurrent(std::string& error);
    void ReleaseCurrent();
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    int offscreenWidth_ = 0, offscreenHeight_ = 0;
};

// A display opened on a thread of its own while the caller goes on, loading content: a window's
// opening is mostly the driver's start, which needs nothing of the caller's. Only SDL and the
// driver run on that thread; the display is handed over with its context current on the thread
// that takes it.
class DisplayOpening {
public:
    explicit DisplayOpening(DisplayOptions options);
    ~DisplayOpening();  // waits for the opening; a display never taken is closed
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
    // Waits for the opening: the display, or null with `error` set as by Display::Open.
    std::unique_ptr<Display> Take(std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
