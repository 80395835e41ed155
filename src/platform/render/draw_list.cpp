/*
 * Flattens the scene into one frame's DrawList. Step hands the current scene and main camera to
 * Build, which clears the list, adds the overlay, records the camera's view, visits the components
 * once and then sorts. Meshes become items with a model matrix and an index range, while
 * particles, sprites and lines are written as triangles into the shared dynamicVertices, their
 * items holding a range of it. Items point at meshes, materials and textures without owning them,
 * so these must outlive the list's use.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace eng {

void DrawList::Clear() {
    // The view keeps its old values, so read it only when hasCamera is true.
    hasCamera = false;
    opaque.clear();
    transparent.clear();
    dynamicVertices.clear();
    overlay.Clear();
}

namespace {

// Six planes facing inward, taken from a view-projection matrix: a point is inside a plane when
// dot(xyz, point) + w is not negative. They are not normalised, which is fine while only the sign
// is tested, but the values are not distances in metres.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm indexes matrices as [column][row], so each row has to be gathered across the
        // columns.
        const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // Clip space keeps -w <= x <= w. The left side, x + w >= 0, becomes row3 + row0 and the
        // right side row3 - row0; y and z follow alike. The near plane relies on clip depth
        // starting at -w, as Camera::ProjectionMatrix sets it.
        planes[0] = row3 + row0;
        planes[1] = row3 - row0;
        planes[2] = row3 + row1;
        planes[3] = row3 - row1;
        planes[4] = row3 + row2;
        planes[5] = row3 - row2;
    }
    // The world box of `local` under `model` against every plane (its farthest corner inside).
    bool Sees(const Bounds& local, const Mat4& model) const {
        const Vec3 center = Vec3(model * Vec4(local.Center(), 1));
        const Vec3 half = local.Size() * 0.5f;
        const glm::mat3 basis(model);
        // Absolute values give the world-aligned box around the turned one. A cube with half size
        // 1 turned 45 degrees about y gets extent (1.414, 1, 1.414).
        const Vec3 extent = glm::abs(basis[0]) * half.x + glm::abs(basis[1]) * half.y + glm::abs(basis[2]) * half.z;
        for (const Vec4& p : planes) {
            const float distance = glm::dot(Vec3(p), center) + p.w;
            const float reach = glm::dot(glm::abs(Vec3(p)), extent);
            // Culls only when the whole box is behind one plane. A box outside near a frustum
            // corner may pass, which costs a draw but loses nothing visible.
            if (distance + reach < 0) return false;
        }
        return true;
    }
};

struct Billboard {
    Vec3 right, up;  // unit axes of the camera
};

// Appends six vertices, as two triangles sharing the diagonal from a to c. The half axes carry the
// size, and uv (0, 0) falls at the corner opposite to both.
void AddQuad(std::vector<DrawVertex>& out, const Vec3& center, const Vec3& halfRight, const Vec3& halfUp,
             const Color& color) {
    const Vec3 a = center - halfRight - halfUp, b = center + halfRight - halfUp;
    const Vec3 c = center + halfRight + halfUp, d = center - halfRight + halfUp;
    out.push_back({a, {0, 0}, color});
    out.push_back({b, {1, 0}, color});
    out.push_back({c, {1, 1}, color});
    out.push_back({a, {0, 0}, color});
    out.push_back({c, {1, 1}, color});
    out.push_back({d, {0, 1}, color});
}

// A ribbon through the points, turned towards the camera.
void AddLine(std::vector<DrawVertex>& out, const std::vector<Vec3>& points, float width, const Color& color,
             const Vec3& eye) {
    auto sideAt = [&](size_t i) {
        // Spans from the previous to the next point, clamped at the ends, so two segments meeting
        // at a point get the same side and join without a gap.
        const Vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        Vec3 side = glm::cross(along, eye - points[i]);
        const float len = glm::length(side);
        // Scales the side to half the width: width 0.2 and length 4 give a factor of 0.025 and a
        // side of 0.1. Where the line runs straight at the eye, or its points coincide, the ribbon
        // pinches to nothing instead of dividing by zero.
        return len > 1e-9f ? side * (0.5f * width / len) : Vec3(0);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 s0 = sideAt(i), s1 = sideAt(i + 1);
        const Vec3 a = points[i] - s0, b = points[i] + s0, c = points[i + 1] + s1, d = points[i + 1] - s1;
        // v advances by point index, not by length: five points give 0, 0.25, 0.5, 0.75 and 1
        // however they are spaced.
        const float v0 = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        const float v1 = static_cast<float>(i + 1) / static_cast<float>(points.size() - 1);
        out.push_back({a, {0, v0}, color});
        out.push_back({b, {1, v0}, color});
        out.push_back({c, {1, v1}, color});
        out.push_back({a, {0, v0}, color});
        out.push_back({c, {1, v1}, color});
        out.push_back({d, {0, v1}, color});
    }
}

}  // namespace

// Recomputes a mesh's bounds only when its slot holds another generation or its version has
// changed, so an edit that leaves Version() alone keeps the old box and may be culled wrongly.
const Bounds& DrawListBuilder::BoundsOf(const Mesh& mesh) {
    CachedBounds& c = bounds_[mesh.HandleSlot()];
    if (c.generation != mesh.HandleGeneration() || c.version != mesh.Version()) {
        c.generation = mesh.HandleGeneration();
        c.version = mesh.Version();
        c.bounds = mesh.ComputeBounds();
    }
    return c.bounds;
}

// Opaque: grouped by shader and material for fewer state changes, front to back within them so
// that hidden pixels fail the depth test before they are shaded (software GL and phones gain most).
// Small keys are sorted, not the items, and the shader names are compared once per item.
void DrawListBuilder::SortOpaque(std::vector<DrawItem>& items) {
    keys_.clear();
    shaders_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& shader = items[i].material->shader;
        // Numbers shaders in order of first appearance. The list holds pointers to names inside
        // the materials, so its entries are meant for this call only.
        auto found = std::find_if(shaders_.begin(), shaders_.end(), [&](const std::string* s) { return *s == shader; });
        if (found == shaders_.end()) found = shaders_.insert(shaders_.end(), &shader);
        keys_.push_back({static_cast<uint32_t>(found - shaders_.begin()), items[i].material, items[i].depth,
                         static_cast<uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end(), [](const OpaqueKey& a, const OpaqueKey& b) {
        if (a.shader != b.shader) return a.shader < b.shader;
        // Materials compare by address, which groups equal ones but gives no meaningful order
        // between groups.
        if (a.material != b.material) return a.material < b.material;
        if (a.depth != b.depth) return a.depth < b.depth;
        // std::sort is not stable, so the index settles ties and keeps equal items in scene order.
        return a.index < b.index;
    });
    sorted_.clear();
    for (const OpaqueKey& k : keys_) sorted_.push_back(items[k.index]);
    // The swap leaves the old storage in sorted_, ready for reuse by the next call.
    items.swap(sorted_);
}

void DrawListBuilder::Build(const Scene& scene, const Camera* camera, DrawList& out) {
    out.Clear();
    // Comes before the camera test, so the overlay is built even for a scene without a camera.
    BuildOverlay(out.overlay);
    if (!camera) return;
    out.hasCamera = true;
    FrameView& view = out.view;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.cameraPosition = camera->transform().Position();
    view.clearColor = camera->clearColor;
    view.gradient = camera->gradientBackground;
    view.backgroundBottom = camera->backgroundBottom;
    view.backgroundTop = camera->backgroundTop;

    const Frustum frustum(view.viewProjection);
    const Vec3 eye = view.cameraPosition;
    const Quat camRotation = camera->transform().Rotation();
    const Vec3 camForward = ForwardOf(camRotation);
    const Billboard board{RightOf(camRotation), UpOf(camRotation)};
    // Depth is measured along the camera's forward axis, not as distance from the eye.
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - eye, camForward); };
    // Wraps the vertices appended since `first` in one transparent item, so `first` must be read
    // before appending. With first 12 and two quads added, the size is 24 and the count 12.
    // Nothing appended means no item.
    auto addDynamic = [&](const Texture* texture, bool softDot, uint32_t first, const Vec3& center) {
        const uint32_t count = static_cast<uint32_t>(out.dynamicVertices.size()) - first;
        if (count == 0) return;
        DrawItem item;
        item.texture = texture;
        item.softDot = softDot;
        item.first = first;
        item.count = count;
        item.depth = depthOf(center);
        out.transparent.push_back(item);
    };

    scene.ForEachComponent([&](Component& c) {
        if (!c.IsActiveAndEnabled()) return;
        const TypeInfo& type = c.Type();
        if (type.IsA(MeshRenderer::StaticType())) {
            const auto& renderer = static_cast<const MeshRenderer&>(c);
            const MeshFilter* filter = c.gameObject().GetComponent<MeshFilter>();
            const Mesh* mesh = filter ? filter->DrawnMesh() : nullptr;
            if (!mesh || mesh->triangles.empty()) return;
            const Mat4& model = c.transform().LocalToWorld();
            const Bounds& bounds = BoundsOf(*mesh);
            if (!frustum.Sees(bounds, model)) return;
            const float depth = depthOf(Vec3(model * Vec4(bounds.Center(), 1)));
            // An odd number of negative scales, such as (-1, 1, 1), gives a negative determinant
            // and reverses the triangles' winding, so the item carries that along.
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
            for (size_t i = 0; i < renderer.MaterialCount(); ++i) {
                const Material* material = renderer.DrawnMaterial(i);
                if (!material) continue;
                DrawItem item;
                item.mesh = mesh;
                item.material = material;
                item.model = model;
                item.mirrored = mirrored;
                item.depth = depth;
                // Material i draws submesh i. All items of one renderer share the depth of the
                // mesh's centre.
                const SubMesh range = mesh->SubMeshFor(i);
                if (range.count == 0) continue;
                item.first = range.start;
                item.count = range.count;
                (material->IsTransparent() ? out.transparent : out.opaque).push_back(item);
            }
        } else if (type.IsA(ParticleSystem::StaticType())) {
            const auto& system = static_cast<const ParticleSystem&>(c);
            // Also keeps the average below from dividing by zero.
            if (system.Particles().empty()) return;
            const uint32_t first = static_cast<uint32_t>(out.dynamicVertices.size());
            Vec3 sum(0);
            for (const Particle& p : system.Particles()) {
                const float half = system.SizeAt(p) * 0.5f;
                AddQuad(out.dynamicVertices, p.position, board.right * half, board.up * half, system.ColorAt(p));
                sum += p.position;
            }
            // The whole system is one item sorted by its mean position; its particles keep their
            // stored order. Without a texture, softDot is set.
            addDynamic(system.texture.get(), !system.texture, first,
                       sum / static_cast<float>(system.Particles().size()));
        } else if (type.IsA(SpriteRenderer::StaticType())) {
            const auto& sprite = static_cast<const SpriteRenderer&>(c);
            const Transform& t = c.transform();
            const Vec3 scale = t.LossyScale();
            // A sprite of size (2, 1) under scale (3, 1, 1) gets half sizes (3, 0.5); the z scale
            // has no effect.
            const Vec2 half = sprite.size * Vec2(scale.x, scale.y) * 0.5f;
            const Vec3 right = sprite.faceCamera ? board.right : t.Right();
            const Vec3 up = sprite.faceCamera ? board.up : t.Up();
            const uint32_t first = static_cast<uint32_t>(out.dynamicVertices.size());
            AddQuad(out.dynamicVertices, t.Position(), right * half.x, up * half.y, sprite.color);
            addDynamic(sprite.texture.get(), false, first, t.Position());
        } else if (type.IsA(LineRenderer::StaticType())) {
            const auto& line = static_cast<const LineRenderer&>(c);
            // AddLine divides by the point count less one, so it needs at least two points.
            if (line.points.size() < 2) return;
            const uint32_t first = static_cast<uint32_t>(out.dynamicVertices.size());
            if (line.worldSpace) {
                AddLine(out.dynamicVertices, line.points, line.width, line.color, eye);
            } else {
                std::vector<Vec3> world;
                world.reserve(line.points.size());
                // Points go to world space first because the ribbon is turned towards the eye
                // there; the width is therefore not scaled by the transform.
                for (const Vec3& p : line.points) world.push_back(c.transform().TransformPoint(p));
                AddLine(out.dynamicVertices, world, line.width, line.color, eye);
            }
            addDynamic(nullptr, false, first, line.worldSpace ? line.points.front() : c.transform().Position());
        }
    });

    SortOpaque(out.opaque);
    // Farthest first, so nearer surfaces blend over those behind. The stable sort keeps items of
    // equal depth in the order visited, which avoids flicker between frames.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void DrawListSystem::Step(float) { builder_.Build(CurrentScene(), Camera::Main(), list_); }
}  // namespace eng
