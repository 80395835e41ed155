#pragma once
// The CPU half of drawing: what the scene asks to be drawn this frame, culled against the camera,
// sorted (opaque by shader and material, front to back within them; blended back to front), with
// the billboards, sprites and lines turned into vertices. The GPU half only walks this list; it
// needs no context to build.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/overlay.h"

namespace eng {

class Camera;
class Material;
class Scene;
class Texture;

struct DrawVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct DrawItem {
    const Mesh* mesh = nullptr;          // null: dynamic vertices [first, first + count)
    const Material* material = nullptr;  // null for dynamic geometry (the sprite shader)
    const Texture* texture = nullptr;    // dynamic geometry's picture; null: plain
    bool softDot = false;                // dynamic: a round particle instead of a picture
    Mat4 model{1};
    // The model matrix mirrors (negative determinant): its triangles wind the other way on screen.
    bool mirrored = false;
    uint32_t first = 0, count = 0;       // mesh: the sub-mesh's index range; dynamic: vertices
    float depth = 0;  // along the camera's forward, for sorting
};

struct FrameView {
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 cameraPosition{0};
    Color clearColor{0.96f, 0.91f, 0.82f, 1};
    bool gradient = false;
    Color backgroundBottom, backgroundTop;
};

struct DrawList {
    bool hasCamera = false;
    FrameView view;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // back to front
    std::vector<DrawVertex> dynamicVertices;
    OverlayList overlay;  // the interface, drawn over everything
    void Clear();
};

class DrawListBuilder {
public:
    // Everything active in `scene` that `camera` sees, and the overlay. Without a camera the list
    // holds only the overlay.
    void Build(const Scene& scene, const Camera* camera, DrawList& out);

private:
    struct OpaqueKey {
        uint32_t shader;  // index into shaders_
        const Material* material;
        float depth;
        uint32_t index;  // into the unsorted list
    };
    void SortOpaque(std::vector<DrawItem>& items);
    std::vector<OpaqueKey> keys_;
    std::vector<const std::string*> shaders_;  // the shader names met this build
    std::vector<DrawItem> sorted_;
    struct CachedBounds {
        uint32_t generation = 0;
        uint64_t version = 0;
        Bounds bounds;
    };
    const Bounds& BoundsOf(const Mesh& mesh);
    std::unordered_map<uint32_t, CachedBounds> bounds_;  // by mesh slot
};

// The CPU half of drawing on its own: builds the frame's list at the drawing phase and draws
// nothing, so a run without a GL context does the same frame work as one that draws.
class DrawListSystem final : public FrameSystem {
public:
    void Step(float deltaTime) override;
    void OnSceneUnload() override { list_.Clear(); }
    const DrawList& List() const { return list_; }

private:
    DrawListBuilder builder_;
    DrawList list_;
};

}  // namespace eng
