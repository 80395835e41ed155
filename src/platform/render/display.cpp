/*
 * Opens an SDL window with its OpenGL context, on the calling thread or on a helper thread, and
 * closes both again. DisplayOpening runs Display::Open on the helper, which lets go of the context
 * before it ends; Take joins that thread and makes the context current on its own caller. A
 * Display owns its window, its context and one start of SDL video.
 */
#include "platform/render/display.h"

#include <SDL2/SDL.h>

#include "platform/render/gl/gl_api.h"

namespace eng {

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string& error) {
    // The driver is chosen when video starts, so the offscreen choice must come first.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts these starts, so each success needs one matching quit, made by the destructor
    // once window_ is set.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into a target of its own and only copies the finished frame here.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!options.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::unique_ptr<Display> display(new Display());
    display->offscreen_ = options.offscreen;
    display->offscreenWidth_ = options.width;
    display->offscreenHeight_ = options.height;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // window_ is still null here, so the destructor will not quit video and this path must.
        // Later failures simply return and let the destructor undo everything.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    display->window_ = window;
    display->context_ = SDL_GL_CreateContext(window);
    if (!display->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just set, so it cannot move
    // above that call.
    if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const char* missing = nullptr;
    if (!gl::Load(&SDL_GL_GetProcAddress, &missing)) {
        error = std::string("OpenGL entry point missing: ") + missing;
        return nullptr;
    }
    return display;
}

Display::~Display() {
    // The context goes before its window, and video stops last because both depend on it.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::DrawableSize(int& width, int& height) const {
    if (offscreen_) {
        // Offscreen the requested size is the drawable size, so SDL is not asked.
        width = offscreenWidth_;
        height = offscreenHeight_;
        return;
    }
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

void Display::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &width, &height);
}

bool Display::MakeCurrent(std::string& error) {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0) return true;
    error = std::string("cannot use the OpenGL context: ") + SDL_GetError();
    return false;
}

void Display::ReleaseCurrent() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr); }

struct DisplayOpening::Impl {
    DisplayOptions options;
    std::unique_ptr<Display> display;
    std::string error;
    SDL_Thread* opener = nullptr;  // an SDL thread, so that SDL frees what it keeps per thread
    void Wait() {
        // Joining also makes the thread's writes to display and error visible here. Until then the
        // caller must not touch either. Clearing opener turns a second Wait into a no-op, as SDL
        // frees the thread when it is joined.
        if (opener) SDL_WaitThread(opener, nullptr);
        opener = nullptr;
    }
};

DisplayOpening::DisplayOpening(DisplayOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    const auto open = [](void* data) {
        Impl& impl = *static_cast<Impl*>(data);
        impl.display = Display::Open(impl.options, impl.error);
        // A context can be current on one thread at a time, so it is released here before Take
        // claims it elsewhere. The fallback without a thread follows the same path.
        if (impl.display) impl.display->ReleaseCurrent();
        return 0;
    };
    impl_->opener = SDL_CreateThread(open, "display", impl_.get());
    if (!impl_->opener) open(impl_.get());  // no thread to be had: open it here
}

DisplayOpening::~DisplayOpening() { impl_->Wait(); }

std::unique_ptr<Display> DisplayOpening::Take(std::string& error) {
    impl_->Wait();
    // Moving the display out leaves null behind, so a second Take finds no display and an empty
    // error, which selects the "taken already" text.
    std::unique_ptr<Display> display = std::move(impl_->display);
    if (!display) {
        error = impl_->error.empty() ? "the display was taken already" : impl_->error;
        return nullptr;
    }
    // On failure the local pointer closes the display on return; it cannot be taken again.
    if (!display->MakeCurrent(error)) return nullptr;
    return display;
}

void Display::Present() {
    if (!offscreen_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace eng
