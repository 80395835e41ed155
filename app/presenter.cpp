#include "presenter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/display.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "timed_files.h"
#include "window_input.h"

namespace app {

namespace {
constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 1920;

// Draws every frame through the engine's drawing phase, into a window or offscreen, and writes
// the screenshots that are due.
class DrawingPresenter : public Presenter {
public:
    // `finishInWindow`: frames may be finished in the window's own buffer, read back (screenshots)
    // only before it is shown.
    DrawingPresenter(std::unique_ptr<eng::Display> display, std::unique_ptr<eng::Renderer> renderer,
                     std::vector<TimedFile> shots, bool finishInWindow)
        : display_(std::move(display)), renderer_(std::move(renderer)), shots_(std::move(shots)),
          finishInWindow_(finishInWindow && !display_->Offscreen()) {
        UpdateScreenSize();
        eng::Engine::Get().AddSystem(eng::FramePhase::Render, renderer_.get());
        lastCounter_ = SDL_GetPerformanceCounter();
    }
    ~DrawingPresenter() override {
        eng::Engine::Get().RemoveSystem(renderer_.get());
        renderer_.reset();  // before its context goes
    }

    bool PollEvents(eng::Input& input) override {
        // SDL turns an interrupt (Ctrl-C, a kill) into a quit request, headless too.
        if (display_->Offscreen()) return !SDL_QuitRequested();
        const bool keepRunning = input_.Pump(input, display_->NativeWindow());
        UpdateScreenSize();
        return keepRunning;
    }

    float FrameTime() override {
        const uint64_t now = SDL_GetPerformanceCounter();
        const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        return static_cast<float>(std::clamp(seconds, 0.0, 0.1));  // a stall must not jump the game
    }

    bool EndFrame(double time) override {
        const bool ok = shots_.WriteDue(time, [&](const std::string& file) { return WriteShot(file); });
        if (!display_->Offscreen()) {
            int w = 0, h = 0;
            display_->DrawableSize(w, h);
            renderer_->PresentTo(w, h);
            display_->Present();
        }
        return ok;
    }

    void KeepPace(double seconds) override {
        if (display_->Offscreen()) return;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point now = Clock::now();
        // Frames that fell behind catch up, so the step count keeps to the clock; a long stall
        // (a window dragged, a debugger) starts the count again instead of racing after it.
        if (paceDue_ == Clock::time_point{} || now - paceDue_ > kMostBehind) paceDue_ = now;
        paceDue_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::this_thread::sleep_until(paceDue_);
    }

    bool ReadFrame(std::vector<eng::Rgba8>& pixels, int& width, int& height) override {
        renderer_->ReadPixels(pixels, width, height);
        return width > 0 && height > 0;
    }

    double DriverSeconds() const override { return renderer_->LastSubmitSeconds(); }

private:
    void UpdateScreenSize() {
        int w = 0, h = 0;
        display_->DrawableSize(w, h);
        if (w > 0 && h > 0) eng::screen::SetSize(w, h);
        if (finishInWindow_) renderer_->FinishFramesInWindow(w, h);
    }
    bool WriteShot(const std::string& file) {
        int w = 0, h = 0;
        renderer_->ReadPixels(pixels_, w, h);
        if (!eng::WriteFramePng(file, pixels_, w, h)) {
            eng::LogError("cannot write the screenshot " + file);
            return false;
        }
        eng::Log("screenshot " + file);
        return true;
    }

    std::unique_ptr<eng::Display> display_;
    std::unique_ptr<eng::Renderer> renderer_;
    TimedFiles shots_;
    std::vector<eng::Rgba8> pixels_;
    bool finishInWindow_ = false;
    WindowInput input_;
    uint64_t lastCounter_ = 0;
    static constexpr std::chrono::milliseconds kMostBehind{500};
    std::chrono::steady_clock::time_point paceDue_{};  // when the frame being run is due to end
};

// Headless without drawing, for --stats: the draw list is built each frame as if it were drawn.
class ListOnlyPresenter : public Presenter {
public:
    ListOnlyPresenter() { eng::Engine::Get().AddSystem(eng::FramePhase::Render, &lists_); }
    ~ListOnlyPresenter() override { eng::Engine::Get().RemoveSystem(&lists_); }

private:
    eng::DrawListSystem lists_;
};

// A window, headless rendering, screenshots or a tour draw frames.
bool Draws(const Options& options) {
    return !options.headless || options.render || !options.screenshots.empty() || !options.tourDir.empty();
}
}  // namespace

std::unique_ptr<eng::DisplayOpening> StartOpeningDisplay(const Options& options) {
    const bool headlessDefaultSize = options.headless && !options.sizeGiven;
    eng::DisplayOptions display;
    display.width = headlessDefaultSize ? kHeadlessWidth : options.width;
    display.height = headlessDefaultSize ? kHeadlessHeight : options.height;
    // The scene loads at this size; a window's own drawable size follows once it is shown.
    eng::screen::SetSize(display.width, display.height);
    if (!Draws(options)) return nullptr;  // no GL at all
    display.offscreen = options.headless;
    display.title = kGameName;
    display.fullscreen = options.fullscreen;
    return std::make_unique<eng::DisplayOpening>(std::move(display));
}

std::unique_ptr<Presenter> CreatePresenter(const Options& options, std::unique_ptr<eng::DisplayOpening> opening,
                                           std::string& error) {
    if (!opening) {
        if (options.stats) return std::make_unique<ListOnlyPresenter>();
        return std::make_unique<Presenter>();
    }
    auto opened = opening->Take(error);
    if (!opened) return nullptr;
    eng::RendererOptions drawing;
    drawing.samples = options.msaa;
    auto renderer = eng::Renderer::Create(drawing, error);
    if (!renderer) return nullptr;
    // A tour reads each frame at the next one's start, after the window has shown it.
    const bool finishInWindow = options.tourDir.empty();
    return std::make_unique<DrawingPresenter>(std::move(opened), std::move(renderer), options.screenshots,
                                              finishInWindow);
}

}  // namespace app
