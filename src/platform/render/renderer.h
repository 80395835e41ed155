#pragma once
// Draws the scene each frame at the drawing phase: the background, opaque meshes, blended things
// back to front, then the screen overlay. Needs a current OpenGL 3.3 context (a Display); the
// headless game without drawing never makes one.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace eng {

struct DrawList;

struct RendererOptions {
    int samples = 0;  // multisampling of the frame
    // Without multisampling, a pass over the drawn scene smooths its edges before the overlay goes
    // on: a quarter of a 4-sample frame's memory, which a software driver spends in full.
    bool smoothEdges = true;
};

class Renderer : public FrameSystem {
public:
    // Compiles (or loads the kept binaries of) what every frame needs, "lit" and the sprite program;
    // other shaders compile at their first draw. Null with `error` set when that fails.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
    ~Renderer() override;

    // Draws the current scene into the frame at the screen size.
    void Step(float deltaTime) override;
    void OnSceneUnload() override;

    // The last frame's pixels, rows from the bottom.
    void ReadPixels(std::vector<Rgba8>& pixels, int& width, int& height);
    // Copies the last frame to the window's framebuffer of the given size.
    void PresentTo(int width, int height);
    // The window's framebuffer size: a smoothed frame of that size is finished straight in the
    // window's back buffer, so that showing it copies nothing (ReadPixels then reads it there until
    // the buffers swap). 0 x 0: frames stay in the renderer's own target.
    void FinishFramesInWindow(int width, int height);

    // Sends a texture's applied changes now (drawing does this when it first needs the texture).
    void PrepareTexture(const Texture& texture);
    // Blocks until the GPU has done everything asked of it so far.
    void Finish();

    // Parts of Step, for benchmarks: building the list (CPU only) and submitting it.
    void BuildList(DrawList& list);
    void Submit(const DrawList& list);
    // Processor seconds the last Step spent submitting to GL on this thread: the driver's share
    // of the frame.
    double LastSubmitSeconds() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
