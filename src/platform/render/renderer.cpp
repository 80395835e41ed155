#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/cpu_clock.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/program_cache.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh_upload.h"
#include "platform/render/overlay.h"
#include "platform/render/texture_upload.h"

namespace eng {

using namespace gl;

namespace {

// A linked program and the locations of the uniforms we set.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint At(const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) it = locations.emplace(name, GetUniformLocation(id, name)).first;
        return it->second;
    }
    void Set(const char* name, const Mat4& m) { UniformMatrix4fv(At(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const glm::mat3& m) { UniformMatrix3fv(At(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const Vec3& v) { Uniform3fv(At(name), 1, &v.x); }
    void Set(const char* name, const Color& c) { Uniform4fv(At(name), 1, &c.r); }
    void Set(const char* name, float f) { Uniform1f(At(name), f); }
    void Set(const char* name, int i) { Uniform1i(At(name), i); }
};

struct GpuMesh {
    uint32_t generation = 0;
    UploadedMesh uploaded;
    GLuint vao = 0, indexBuffer = 0;
    // A buffer per attribute, each bound at offset 0: a changed range is one piece of one buffer,
    // and every mesh binds alike, so the driver makes one vertex program variant for all of them
    // (offsets that depend on a mesh's size made one for each).
    GLuint vertexBuffers[kVertexAttributeCount] = {};
    GLsizei indexCount = 0;
};

struct GpuTexture {
    uint32_t generation = 0;
    GLuint id = 0;
    UploadedTexture uploaded;
    MipChain mips;
};

// Sends `rect` of a level whose rows are `rowLength` pixels long.
void SendRect(int level, int rowLength, const PixelRect& rect, const Rgba8* pixels) {
    PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    PixelStorei(GL_UNPACK_SKIP_PIXELS, rect.x);
    PixelStorei(GL_UNPACK_SKIP_ROWS, rect.y);
    TexSubImage2D(GL_TEXTURE_2D, level, rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

enum TextureUnit { kMainUnit = 0, kMaskUnit = 1, kMaskedUnit = 2 };

}  // namespace

// The material shaders a material may name; each is compiled when a draw first needs it, so a
// frame that shows three of them pays for three (compiling is much of a software driver's start).
constexpr const char* kMeshShaders[] = {"lit", "unlit", "transparent", "mask", "maskColor", "maskShine", "curl", "glossy"};

struct Renderer::Impl {
    RendererOptions options;
    gl::ProgramCache programCache;
    std::map<std::string, Program> meshPrograms;              // compiled so far, by their code
    std::unordered_map<std::string, Program*> shaderPrograms;  // a material's shader name to what draws it
    Program sprite, background, edgeSmoothing;
    bool backgroundTried = false;  // compiled when a camera first asks for its gradient
    bool edgeSmoothingTried = false;
    GLuint emptyVao = 0, dynamicVao = 0, dynamicBuffer = 0;
    size_t dynamicCapacity = 0;
    std::unordered_map<uint32_t, GpuMesh> meshes;        // by mesh slot
    std::unordered_map<uint32_t, GpuTexture> textures;  // by texture slot
    // Stand-ins for a material's missing textures: 2 x 2 with a mipmap like the textures they stand
    // beside, so that the driver's shader variants (keyed on how each texture samples) are shared.
    Texture white{2, 2, Color(1, 1, 1, 1)}, black{2, 2, Color(0, 0, 0, 1)};
    // The frame: what is shown and read back, the scene and then the overlay over it.
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    // With edge smoothing the scene is drawn into a texture of its own (with the frame's depth) and
    // smoothed into the frame, where the overlay then goes, so that text and icons keep their own
    // edges. The frame is then the window's own buffer when the window has its size (nothing to
    // copy when it is shown); frameFbo, colour only, is made only for other sizes and headless.
    GLuint sceneFbo = 0, sceneColor = 0;
    int windowWidth = 0, windowHeight = 0;  // 0: no window to finish frames in
    bool finishedInWindow = false;          // the last frame is in the window's back buffer
    // A single-sample copy of the frame, made only to read it back (screenshots) or to show it at
    // another size: a window of the frame's size gets the frame resolved straight into it.
    GLuint resolveFbo = 0, resolveColor = 0;
    int resolveWidth = 0, resolveHeight = 0;
    enum class DirectPresent { Untried, Works, Fails } directPresent = DirectPresent::Untried;
    DrawListBuilder builder;
    DrawList list;
    std::vector<DrawVertex> overlayVertices;
    std::vector<PixelRect> changedLevels;
    std::vector<float> meshUploadScratch;
    int64_t frames = 0;
    double submitSeconds = 0;
    // The last frame's end. A frame goes on being drawn after Submit returns; without waiting for
    // it, a frame that nobody reads back or shows would let the next ones pile up in the driver
    // (memory without bound, headless). So at most one frame is in flight while the next is built.
    GLsync frameDone = nullptr;
    void WaitForLastFrame() {
        if (!frameDone) return;
        ClientWaitSync(frameDone, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
        DeleteSync(frameDone);
        frameDone = nullptr;
    }

    ~Impl();
    bool CompilePrograms(std::string& error);
    bool CompileMeshProgram(const std::string& name, std::string& error);
    Program& ProgramFor(const std::string& shader);
    bool LinkOnce(Program& program, bool& tried, gl::ShaderCode (*code)(), const char* what);  // true: linked now
    Program& Background();
    bool SmoothsEdges() const { return options.samples == 0 && options.smoothEdges; }
    Program& EdgeSmoothing();
    void SmoothSceneInto(GLuint target);
    void EnsureTarget(int width, int height);
    void EnsureSceneTarget(int width, int height);
    GLuint SmoothedFrameTarget();
    GLuint ResolvedFrame();
    GLuint TextureId(const Texture* texture, const Texture& fallback);
    const GpuMesh& MeshBuffers(const Mesh& mesh);
    void UploadDynamic(const std::vector<DrawVertex>& scene, const std::vector<DrawVertex>& overlayPart);
    void DrawMesh(const DrawItem& item, const FrameView& view, Program*& current);
    void DrawDynamic(const DrawItem& item, uint32_t offset);
    void Sweep();
};

bool Renderer::Impl::CompileMeshProgram(const std::string& name, std::string& error) {
    const gl::ShaderCode code = gl::MeshShader(name);
    std::string key = code.vertex + '\0' + code.fragment;
    if (auto it = meshPrograms.find(key); it != meshPrograms.end()) {
        shaderPrograms[name] = &it->second;
        return true;
    }
    Program p;
    p.id = programCache.Link(code, error);
    if (!p.id) {
        error = "shader " + name + ": " + error;
        return false;
    }
    UseProgram(p.id);
    p.Set("uMainTex", static_cast<int>(kMainUnit));
    p.Set("uMaskTex", static_cast<int>(kMaskUnit));
    p.Set("uMaskedTex", static_cast<int>(kMaskedUnit));
    shaderPrograms[name] = &(meshPrograms[std::move(key)] = std::move(p));
    return true;
}

// What every frame needs, compiled at once so that a broken driver shows at start: "lit", which
// also stands in for any other shader, and the sprite program, which draws the overlay.
bool Renderer::Impl::CompilePrograms(std::string& error) {
    if (!CompileMeshProgram("lit", error)) return false;
    sprite.id = programCache.Link(gl::SpriteShader(), error);
    if (!sprite.id) {
        error = "sprite shader: " + error;
        return false;
    }
    UseProgram(sprite.id);
    sprite.Set("uMainTex", static_cast<int>(kMainUnit));
    return true;
}

Program& Renderer::Impl::ProgramFor(const std::string& shader) {
    if (auto it = shaderPrograms.find(shader); it != shaderPrograms.end()) return *it->second;
    Program& lit = *shaderPrograms.at("lit");
    shaderPrograms[shader] = &lit;  // unknown names, and one that fails, draw as lit
    const bool known = std::any_of(std::begin(kMeshShaders), std::end(kMeshShaders), [&](const char* n) { return shader == n; });
    std::string error;
    if (known && !CompileMeshProgram(shader, error)) LogError(error + "; drawn as lit");
    return *shaderPrograms[shader];
}

// Links a program the first time a frame asks for it; a failure is logged once and leaves id 0.
bool Renderer::Impl::LinkOnce(Program& program, bool& tried, gl::ShaderCode (*code)(), const char* what) {
    if (tried) return false;
    tried = true;
    std::string error;
    program.id = programCache.Link(code(), error);
    if (!program.id) LogError(std::string(what) + " shader: " + error);
    return program.id != 0;
}

Program& Renderer::Impl::Background() {
    LinkOnce(background, backgroundTried, &gl::BackgroundShader, "background");
    return background;
}

Program& Renderer::Impl::EdgeSmoothing() {
    if (LinkOnce(edgeSmoothing, edgeSmoothingTried, &gl::EdgeSmoothingShader, "edge smoothing")) {
        UseProgram(edgeSmoothing.id);
        edgeSmoothing.Set("uFrame", static_cast<int>(kMainUnit));
    }
    return edgeSmoothing;
}

// One triangle over the frame reads the drawn scene; a driver that cannot build the pass gets the
// scene copied as it is.
void Renderer::Impl::SmoothSceneInto(GLuint target) {
    Program& pass = EdgeSmoothing();
    if (!pass.id) {
        BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        BlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    BindFramebuffer(GL_FRAMEBUFFER, target);
    Disable(GL_DEPTH_TEST);
    Disable(GL_CULL_FACE);
    Disable(GL_BLEND);
    UseProgram(pass.id);
    Uniform2f(pass.At("uTexel"), 1.0f / static_cast<float>(frameWidth), 1.0f / static_cast<float>(frameHeight));
    ActiveTexture(GL_TEXTURE0 + kMainUnit);
    BindTexture(GL_TEXTURE_2D, sceneColor);
    BindVertexArray(emptyVao);
    DrawArrays(GL_TRIANGLES, 0, 3);
}

Renderer::Impl::~Impl() {
    if (frameDone) DeleteSync(frameDone);
    for (auto& [slot, m] : meshes) {
        DeleteVertexArrays(1, &m.vao);
        DeleteBuffers(kVertexAttributeCount, m.vertexBuffers);
        DeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [slot, t] : textures) DeleteTextures(1, &t.id);
    for (auto& [name, p] : meshPrograms) DeleteProgram(p.id);
    DeleteProgram(sprite.id);
    DeleteProgram(background.id);
    DeleteProgram(edgeSmoothing.id);
    DeleteVertexArrays(1, &emptyVao);
    DeleteVertexArrays(1, &dynamicVao);
    DeleteBuffers(1, &dynamicBuffer);
    DeleteFramebuffers(1, &frameFbo);
    DeleteFramebuffers(1, &resolveFbo);
    DeleteRenderbuffers(1, &frameColor);
    DeleteRenderbuffers(1, &frameDepth);
    DeleteRenderbuffers(1, &resolveColor);
    DeleteFramebuffers(1, &sceneFbo);
    DeleteTextures(1, &sceneColor);
}

void Renderer::Impl::EnsureTarget(int width, int height) {
    if (width == frameWidth && height == frameHeight && (frameFbo || sceneFbo)) return;
    frameWidth = width;
    frameHeight = height;
    if (SmoothsEdges()) {
        EnsureSceneTarget(width, height);
        // Made again at the new size when a frame first needs it.
        DeleteFramebuffers(1, &frameFbo);
        DeleteRenderbuffers(1, &frameColor);
        frameFbo = frameColor = 0;
        return;
    }
    if (!frameFbo) {
        GenFramebuffers(1, &frameFbo);
        GenRenderbuffers(1, &frameColor);
        GenRenderbuffers(1, &frameDepth);
    }
    BindRenderbuffer(GL_RENDERBUFFER, frameColor);
    RenderbufferStorageMultisample(GL_RENDERBUFFER, options.samples, GL_RGBA8, width, height);
    // 24 bits of depth: layers laid on a surface (glue on a sole) merge into it with 16.
    BindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    RenderbufferStorageMultisample(GL_RENDERBUFFER, options.samples, GL_DEPTH_COMPONENT24, width, height);
    BindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) LogError("the frame target is incomplete");
}

void Renderer::Impl::EnsureSceneTarget(int width, int height) {
    if (!sceneFbo) {
        GenFramebuffers(1, &sceneFbo);
        GenTextures(1, &sceneColor);
        GenRenderbuffers(1, &frameDepth);
    }
    BindTexture(GL_TEXTURE_2D, sceneColor);
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    BindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, width, height);
    BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) LogError("the scene target is incomplete");
}

// The smoothed frame's own target, colour only, at the frame's size.
GLuint Renderer::Impl::SmoothedFrameTarget() {
    if (frameFbo) return frameFbo;
    GenFramebuffers(1, &frameFbo);
    GenRenderbuffers(1, &frameColor);
    BindRenderbuffer(GL_RENDERBUFFER, frameColor);
    RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, frameWidth, frameHeight);
    BindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) LogError("the frame target is incomplete");
    return frameFbo;
}

GLuint Renderer::Impl::ResolvedFrame() {
    if (SmoothsEdges()) return finishedInWindow ? 0 : SmoothedFrameTarget();
    if (options.samples == 0) return frameFbo;  // one sample a pixel: readable as it is
    if (!resolveFbo) {
        GenFramebuffers(1, &resolveFbo);
        GenRenderbuffers(1, &resolveColor);
    }
    if (resolveWidth != frameWidth || resolveHeight != frameHeight) {
        resolveWidth = frameWidth;
        resolveHeight = frameHeight;
        BindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, frameWidth, frameHeight);
        BindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    }
    BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    BlitFramebuffer(0, 0, frameWidth, frameHeight, 0, 0, frameWidth, frameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    return resolveFbo;
}

GLuint Renderer::Impl::TextureId(const Texture* texture, const Texture& fallback) {
    const Texture& t = texture ? *texture : fallback;
    GpuTexture& gpu = textures[t.HandleSlot()];
    if (gpu.generation != t.HandleGeneration()) {
        if (gpu.id) DeleteTextures(1, &gpu.id);
        gpu = {};
        gpu.generation = t.HandleGeneration();
    }
    const TextureUpload plan = PlanTextureUpload(t, gpu.uploaded);
    if (!gpu.id) GenTextures(1, &gpu.id);
    BindTexture(GL_TEXTURE_2D, gpu.id);
    if (plan.kind == TextureUpload::Kind::None) {
        gpu.uploaded.version = t.Version();
        return gpu.id;
    }
    const bool mips = t.mipmaps && !t.filterPoint;
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (plan.kind == TextureUpload::Kind::Full) {
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Pixels8().data());
        if (mips) {
            gpu.mips.Rebuild(t);
            for (size_t i = 0; i < gpu.mips.Levels().size(); ++i) {
                const MipChain::Level& level = gpu.mips.Levels()[i];
                TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                           GL_UNSIGNED_BYTE, level.pixels.data());
            }
        }
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? static_cast<GLint>(gpu.mips.Levels().size()) : 0);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filterPoint ? GL_NEAREST : GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      t.filterPoint ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    } else {
        for (const PixelRect& region : plan.regions) {
            SendRect(0, t.Width(), region, t.Pixels8().data());
            if (!mips || gpu.mips.Levels().empty()) continue;
            gpu.mips.Update(t, region, changedLevels);
            for (size_t i = 0; i < changedLevels.size(); ++i) {
                const MipChain::Level& level = gpu.mips.Levels()[i];
                SendRect(static_cast<int>(i + 1), level.width, changedLevels[i], level.pixels.data());
            }
        }
    }
    gpu.uploaded = {true, t.Width(), t.Height(), t.Version()};
    // The pending region is the renderer's bookkeeping: sent now, so nothing is pending.
    const_cast<Texture&>(t).ClearPendingRegion();
    return gpu.id;
}

const GpuMesh& Renderer::Impl::MeshBuffers(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.HandleSlot()];
    if (gpu.generation != mesh.HandleGeneration()) {
        gpu.generation = mesh.HandleGeneration();
        gpu.uploaded = {};
    }
    const MeshUpload plan = PlanMeshUpload(mesh, gpu.uploaded);
    if (plan.kind == MeshUpload::Kind::None) return gpu;
    if (!gpu.vao) {
        GenVertexArrays(1, &gpu.vao);
        GenBuffers(kVertexAttributeCount, gpu.vertexBuffers);
        GenBuffers(1, &gpu.indexBuffer);
    }
    const size_t n = mesh.vertices.size();
    BindVertexArray(gpu.vao);
    std::vector<float>& data = meshUploadScratch;
    for (int a = 0; a < kVertexAttributeCount; ++a) {
        const auto attribute = static_cast<VertexAttribute>(a);
        const bool whole = plan.kind == MeshUpload::Kind::Full;
        const VertexRange range = whole ? VertexRange{0, static_cast<uint32_t>(n)} : plan.ranges[a];
        if (range.Empty() && !whole) continue;
        data.clear();
        PackAttribute(mesh, attribute, range, data);
        BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffers[a]);
        if (whole) {
            BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
            EnableVertexAttribArray(static_cast<GLuint>(a));
            VertexAttribPointer(static_cast<GLuint>(a), AttributeWidth(attribute), GL_FLOAT, GL_FALSE, 0, nullptr);
        } else {
            BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(size_t(AttributeWidth(attribute)) * range.first * sizeof(float)),
                          static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
        }
    }
    if (plan.kind == MeshUpload::Kind::Full) {
        std::vector<uint32_t> indices;
        indices.reserve(mesh.triangles.size());
        for (uint32_t index : mesh.triangles) indices.push_back(index < n ? index : 0);
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(indices.size());
    }
    gpu.uploaded = {true, n, mesh.triangles.size(), mesh.Version()};
    // The pending ranges are the renderer's bookkeeping: sent now, so nothing is pending.
    const_cast<Mesh&>(mesh).ClearPending();
    return gpu;
}

void Renderer::Impl::UploadDynamic(const std::vector<DrawVertex>& scene, const std::vector<DrawVertex>& overlayPart) {
    if (!dynamicVao) {
        GenVertexArrays(1, &dynamicVao);
        GenBuffers(1, &dynamicBuffer);
        BindVertexArray(dynamicVao);
        BindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
        const GLsizei stride = sizeof(DrawVertex);
        EnableVertexAttribArray(0);
        VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
        EnableVertexAttribArray(1);
        VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
        EnableVertexAttribArray(2);
        VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    }
    BindBuffer(GL_ARRAY_BUFFER, dynamicBuffer);
    const size_t total = scene.size() + overlayPart.size();
    if (total > dynamicCapacity) {
        dynamicCapacity = std::max<size_t>(total, dynamicCapacity * 2);
        BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicCapacity * sizeof(DrawVertex)), nullptr, GL_STREAM_DRAW);
    }
    if (!scene.empty())
        BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(scene.size() * sizeof(DrawVertex)), scene.data());
    if (!overlayPart.empty())
        BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(scene.size() * sizeof(DrawVertex)),
                      static_cast<GLsizeiptr>(overlayPart.size() * sizeof(DrawVertex)), overlayPart.data());
}

void Renderer::Impl::DrawMesh(const DrawItem& item, const FrameView& view, Program*& current) {
    const Material& m = *item.material;
    Program& program = ProgramFor(m.shader);
    if (current != &program) {
        current = &program;
        UseProgram(program.id);
        const LightRig& rig = DefaultLightRig();
        program.Set("uViewProjection", view.viewProjection);
        program.Set("uCameraPosition", view.cameraPosition);
        program.Set("uKeyDirection", rig.keyDirection);
        program.Set("uKeyColor", rig.keyColor * rig.keyIntensity);
        program.Set("uFillDirection", rig.fillDirection);
        program.Set("uFillColor", rig.fillColor);
        program.Set("uAmbientSky", rig.ambientSky);
        program.Set("uAmbientGround", rig.ambientGround);
        program.Set("uRimColor", rig.rimColor);
        program.Set("uRimPower", rig.rimPower);
    }
    program.Set("uModel", item.model);
    program.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(item.model))));
    program.Set("uColor", m.GetColor("_Color"));
    program.Set("uColorB", m.GetColor("_ColorB"));
    program.Set("uPointY", m.GetFloat("_PointY"));
    program.Set("uCurlRadius", m.GetFloat("_CurlRadius", 0.03f));
    program.Set("uGlossiness", m.GetFloat("_Glossiness", 0.6f));
    program.Set("uShine", m.GetFloat("_Shine", 1.0f));
    program.Set("uUnlit", gl::MeshShaderIsUnlit(m.shader) ? 1 : 0);
    ActiveTexture(GL_TEXTURE0 + kMaskUnit);
    BindTexture(GL_TEXTURE_2D, TextureId(m.GetTexture(Material::kMaskTexture).get(), black));
    ActiveTexture(GL_TEXTURE0 + kMaskedUnit);
    BindTexture(GL_TEXTURE_2D, TextureId(m.GetTexture("_MaskedTex").get(), white));
    ActiveTexture(GL_TEXTURE0 + kMainUnit);
    BindTexture(GL_TEXTURE_2D, TextureId(m.GetTexture("_MainTex").get(), white));
    // A curling strip shows its back.
    if (m.shader == "curl") Disable(GL_CULL_FACE);
    else Enable(GL_CULL_FACE);
    // Our triangles are clockwise seen from the front; a mirrored model shows them the other way.
    FrontFace(item.mirrored ? GL_CCW : GL_CW);
    const GpuMesh& gpu = MeshBuffers(*item.mesh);
    BindVertexArray(gpu.vao);
    // The item's sub-mesh, within what was uploaded.
    const GLsizei first = std::min(static_cast<GLsizei>(item.first), gpu.indexCount);
    const GLsizei count = std::min(static_cast<GLsizei>(item.count), gpu.indexCount - first);
    DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

void Renderer::Impl::DrawDynamic(const DrawItem& item, uint32_t offset) {
    Disable(GL_CULL_FACE);
    sprite.Set("uMode", item.softDot ? 2 : 0);
    ActiveTexture(GL_TEXTURE0 + kMainUnit);
    BindTexture(GL_TEXTURE_2D, TextureId(item.texture, white));
    BindVertexArray(dynamicVao);
    DrawArrays(GL_TRIANGLES, static_cast<GLint>(offset + item.first), static_cast<GLsizei>(item.count));
}

void Renderer::Impl::Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (ObjectRegistry::Resolve(it->first, it->second.generation)) {
            ++it;
            continue;
        }
        DeleteVertexArrays(1, &it->second.vao);
        DeleteBuffers(kVertexAttributeCount, it->second.vertexBuffers);
        DeleteBuffers(1, &it->second.indexBuffer);
        it = meshes.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (ObjectRegistry::Resolve(it->first, it->second.generation)) {
            ++it;
            continue;
        }
        DeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (!impl->CompilePrograms(error)) return nullptr;
    GenVertexArrays(1, &impl->emptyVao);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::BuildList(DrawList& list) { impl_->builder.Build(CurrentScene(), Camera::Main(), list); }

void Renderer::Step(float) {
    BuildList(impl_->list);
    const double submitStart = ThreadCpuSeconds();
    Submit(impl_->list);
    if (++impl_->frames % 120 == 0) impl_->Sweep();
    impl_->submitSeconds = ThreadCpuSeconds() - submitStart;
}

double Renderer::LastSubmitSeconds() const { return impl_->submitSeconds; }

void Renderer::PrepareTexture(const Texture& texture) { impl_->TextureId(&texture, impl_->white); }
void Renderer::Finish() { gl::Finish(); }

void Renderer::OnSceneUnload() { impl_->list.Clear(); }

void Renderer::Submit(const DrawList& list) {
    Impl& r = *impl_;
    r.WaitForLastFrame();
    const int width = screen::Width(), height = screen::Height();
    r.EnsureTarget(width, height);
    BindFramebuffer(GL_FRAMEBUFFER, r.SmoothsEdges() ? r.sceneFbo : r.frameFbo);
    Viewport(0, 0, width, height);
    const FrameView& view = list.view;
    const Color clear = list.hasCamera ? view.clearColor : Color(0.96f, 0.91f, 0.82f, 1);
    ClearColor(clear.r, clear.g, clear.b, 1);
    DepthMask(GL_TRUE);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FrontFace(GL_CW);  // our triangles are clockwise seen from the front
    CullFace(GL_BACK);
    Disable(GL_BLEND);

    // The overlay goes into the same buffer after the scene's blended geometry.
    r.overlayVertices.clear();
    for (const OverlayBatch& batch : list.overlay.Batches())
        for (const OverlayVertex& v : batch.vertices) r.overlayVertices.push_back({Vec3(v.position, 0), v.uv, v.color});
    r.UploadDynamic(list.dynamicVertices, r.overlayVertices);

    Program* current = nullptr;
    Enable(GL_DEPTH_TEST);
    DepthFunc(GL_LEQUAL);
    for (const DrawItem& item : list.opaque) r.DrawMesh(item, view, current);

    // The gradient lies on the far plane, drawn after the opaque meshes: only the samples they
    // left uncovered are shaded, where drawing it first would shade the whole screen.
    if (list.hasCamera && view.gradient && r.Background().id) {
        DepthMask(GL_FALSE);
        Disable(GL_CULL_FACE);
        UseProgram(r.background.id);
        current = &r.background;
        r.background.Set("uBottom", view.backgroundBottom);
        r.background.Set("uTop", view.backgroundTop);
        BindVertexArray(r.emptyVao);
        DrawArrays(GL_TRIANGLES, 0, 3);
    }

    Enable(GL_BLEND);
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DepthMask(GL_FALSE);
    for (const DrawItem& item : list.transparent) {
        if (item.mesh) {
            r.DrawMesh(item, view, current);
            continue;
        }
        if (current != &r.sprite) {
            current = &r.sprite;
            UseProgram(r.sprite.id);
            r.sprite.Set("uViewProjection", view.viewProjection);
        }
        r.DrawDynamic(item, 0);
    }

    if (r.SmoothsEdges()) {
        r.finishedInWindow = width == r.windowWidth && height == r.windowHeight;
        r.SmoothSceneInto(r.finishedInWindow ? 0 : r.SmoothedFrameTarget());
        Enable(GL_BLEND);
    }

    // The overlay: pixels from the bottom-left corner, over everything, whichever way its
    // triangles wind (meshes leave face culling on).
    Disable(GL_DEPTH_TEST);
    Disable(GL_CULL_FACE);
    UseProgram(r.sprite.id);
    r.sprite.Set("uViewProjection", glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    uint32_t first = static_cast<uint32_t>(list.dynamicVertices.size());
    for (const OverlayBatch& batch : list.overlay.Batches()) {
        r.sprite.Set("uMode", batch.alphaOnlyTexture ? 1 : 0);
        ActiveTexture(GL_TEXTURE0 + kMainUnit);
        BindTexture(GL_TEXTURE_2D, r.TextureId(batch.texture, r.white));
        BindVertexArray(r.dynamicVao);
        DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(batch.vertices.size()));
        first += static_cast<uint32_t>(batch.vertices.size());
    }
    DepthMask(GL_TRUE);
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    r.frameDone = FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Renderer::ReadPixels(std::vector<Rgba8>& pixels, int& width, int& height) {
    Impl& r = *impl_;
    width = r.frameWidth;
    height = r.frameHeight;
    pixels.resize(static_cast<size_t>(width) * height);
    if (pixels.empty()) return;
    BindFramebuffer(GL_READ_FRAMEBUFFER, r.ResolvedFrame());
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void Renderer::FinishFramesInWindow(int width, int height) {
    impl_->windowWidth = width;
    impl_->windowHeight = height;
}

void Renderer::PresentTo(int width, int height) {
    Impl& r = *impl_;
    // Already in the window; a window resized since gets the next frame at its new size.
    if (r.finishedInWindow) return;
    using Direct = Impl::DirectPresent;
    if (width == r.frameWidth && height == r.frameHeight && r.directPresent != Direct::Fails) {
        // One blit resolves the samples into the window. A driver whose window buffer differs in
        // format from the frame refuses it (asked once), and then the frame goes through the copy.
        const bool trying = r.directPresent == Direct::Untried;
        if (trying) ClearErrors();
        BindFramebuffer(GL_READ_FRAMEBUFFER, r.frameFbo);
        BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (trying) r.directPresent = GetError() == GL_NO_ERROR ? Direct::Works : Direct::Fails;
        if (r.directPresent == Direct::Works) return;
    }
    const GLuint resolved = r.ResolvedFrame();
    BindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    BlitFramebuffer(0, 0, r.frameWidth, r.frameHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
