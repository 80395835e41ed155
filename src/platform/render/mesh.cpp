/*
 * Keeps a record of what drawing must upload: a marked change raises the version and sets either a
 * flag for the whole mesh or a vertex range per attribute, until ClearPending resets both.
 * Normals, bounds and clamped sub-mesh ranges are derived from the arrays on request. Code that
 * writes the public arrays directly has to call a Mark method afterwards, since nothing here
 * detects the edit.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace eng {

ENG_REGISTER(Mesh)

void VertexRange::Add(uint32_t from, uint32_t to) {
    if (to <= from) return;
    // An empty range is replaced, since its default first of 0 would otherwise stretch the result
    // to the start. Later ranges merge into one span: [2, 5) and [10, 12) give [2, 12).
    if (Empty()) {
        first = from;
        end = to;
        return;
    }
    first = std::min(first, from);
    end = std::max(end, to);
}

void Mesh::MarkChanged() {
    ++version_;
    wholePending_ = true;
}

void Mesh::MarkVerticesChanged(VertexAttribute attribute, uint32_t first, uint32_t end) {
    end = std::min(end, static_cast<uint32_t>(vertices.size()));
    if (end <= first) return;
    ++version_;
    if (!wholePending_) pending_[static_cast<int>(attribute)].Add(first, end);
}

void Mesh::ClearPending() {
    wholePending_ = false;
    for (VertexRange& r : pending_) r = {};
}

void SubMesh::Reflect(TypeBuilder<SubMesh>& t) { t.Field("start", &SubMesh::start).Field("count", &SubMesh::count); }

void Mesh::Reflect(TypeBuilder<Mesh>& t) {
    t.Field("vertices", &Mesh::vertices).Field("triangles", &Mesh::triangles).Field("uv", &Mesh::uv)
        .Field("normals", &Mesh::normals).Field("colors", &Mesh::colors).Field("subMeshes", &Mesh::subMeshes);
}

SubMesh Mesh::SubMeshFor(size_t index) const {
    const uint32_t all = static_cast<uint32_t>(triangles.size());
    if (subMeshes.empty()) return {0, all};
    const SubMesh& s = subMeshes[std::min(index, subMeshes.size() - 1)];
    // A range edited past the list's end draws what is there.
    const uint32_t start = std::min(s.start, all);
    // With 36 indices, start 30 and count 12 give {30, 6}; clamping start first keeps the
    // subtraction from wrapping below zero.
    return {start, std::min(s.count, all - start)};
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise from the front in a left-handed frame: (b - a) x (c - a) points out.
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product's length is twice the triangle's area, so larger triangles weigh more
        // in the sum.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices with no usable triangle, or whose normals cancel out, point up instead of
        // dividing by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    MarkChanged();
}

Bounds Mesh::ComputeBounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices[0], vertices[0]};
    for (const Vec3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

}  // namespace eng
