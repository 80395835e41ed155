#pragma once
// A triangle mesh on the CPU: positions, triangles, texture coordinates, normals, colours.
// Drawing uploads it when its version changes, only the changed vertex ranges when that is all
// that changed; colliders copy it when it is assigned.
// Sub-meshes split the triangle list into ranges that a renderer's materials draw one each, so a
// model can wear several materials; without them the whole list is one sub-mesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace eng {

// The per-vertex arrays, as drawing keeps them.
enum class VertexAttribute : uint8_t { Position, Normal, Uv, Color };
inline constexpr int kVertexAttributeCount = 4;

// Vertices [first, end).
struct VertexRange {
    uint32_t first = 0, end = 0;
    bool Empty() const { return end <= first; }
    // Grows to cover [from, to) as well.
    void Add(uint32_t from, uint32_t to);
    bool operator==(const VertexRange&) const = default;
};

struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

// A range of the triangle list: `count` indices from `start` (both multiples of 3).
struct SubMesh {
    ENG_RECORD(SubMesh)
public:
    uint32_t start = 0, count = 0;
    static void Reflect(TypeBuilder<SubMesh>& t);
};

class Mesh : public Asset {
    ENG_TYPE(Mesh, Asset)
public:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> triangles;  // three indices per triangle, clockwise seen from the front
    std::vector<Vec2> uv;             // uv0, one per vertex (or empty)
    std::vector<Vec3> normals;        // one per vertex (or empty)
    std::vector<Color> colors;        // one per vertex (or empty)
    std::vector<SubMesh> subMeshes;   // empty: one sub-mesh of every triangle

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    Bounds ComputeBounds() const;
    size_t TriangleCount() const { return triangles.size() / 3; }
    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    // What material slot `index` draws; slots past the last sub-mesh draw the last one again.
    SubMesh SubMeshFor(size_t index) const;
    // Call after changing the arrays in any way (sizes, triangles): drawing uploads all of it again.
    void MarkChanged();
    // Call after changing only vertices [first, end) of one attribute, with no array resized:
    // drawing sends only those again.
    void MarkVerticesChanged(VertexAttribute attribute, uint32_t first, uint32_t end);
    uint64_t Version() const { return version_; }
    // For the renderer: what changed since it last uploaded.
    bool WholePending() const { return wholePending_; }
    const VertexRange& PendingRange(VertexAttribute attribute) const { return pending_[static_cast<int>(attribute)]; }
    void ClearPending();

    static void Reflect(TypeBuilder<Mesh>& t);

private:
    uint64_t version_ = 1;
    bool wholePending_ = true;
    VertexRange pending_[kVertexAttributeCount];
};

}  // namespace eng
