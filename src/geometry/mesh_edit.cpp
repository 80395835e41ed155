/*
 * Keeps a mesh's normals in step with vertices that move, and blends one mesh's shape toward
 * another's. VertexTriangles needs Build before its first use and again after the triangles
 * change; RecalculateNormalsAround then works on the neighbourhood of the moved vertices and
 * leaves marking the returned range to its caller. For a morph, MorphMismatch vets the pair,
 * LerpVertices mixes the positions and WriteMorph puts them into the mesh with blended normals,
 * doing its own marking.
 */
#include "geometry/mesh_edit.h"

#include <algorithm>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace geometry {

using eng::Vec3;

const eng::Mesh* DrawnMeshOf(const eng::GameObject* object) {
    const eng::MeshFilter* filter = object ? object->GetComponent<eng::MeshFilter>() : nullptr;
    return filter ? filter->DrawnMesh() : nullptr;
}

void ShowMesh(eng::GameObject& object, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    eng::MeshFilter* filter = object.GetComponent<eng::MeshFilter>();
    if (!filter) filter = object.AddComponent<eng::MeshFilter>();
    eng::MeshRenderer* renderer = object.GetComponent<eng::MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<eng::MeshRenderer>();
    filter->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
}

// A counting sort. Counts are stored one slot to the right, the running sum turns them into start
// offsets, and a copy of the offsets serves as write cursors, so first_ itself stays intact. Four
// vertices with triangles (0,1,2) and (2,1,3) have counts 1, 2, 2, 1, which gives first_ = 0, 1,
// 3, 5, 6 and triangles_ = 0 | 0, 1 | 0, 1 | 1. Both passes skip an index past the last vertex, so
// the cursors stay within their groups.
void VertexTriangles::Build(const eng::Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    first_.assign(n + 1, 0);
    for (uint32_t index : mesh.triangles)
        if (index < n) ++first_[index + 1];
    for (size_t v = 0; v < n; ++v) first_[v + 1] += first_[v];
    triangles_.assign(first_[n], 0);
    std::vector<uint32_t> fill(first_.begin(), first_.end() - 1);
    for (size_t k = 0; k < mesh.triangles.size(); ++k)
        if (const uint32_t index = mesh.triangles[k]; index < n) triangles_[fill[index]++] = static_cast<uint32_t>(k / 3);
    mark_.assign(n, 0);
    pass_ = 0;
}

eng::VertexRange VertexTriangles::RecalculateNormalsAround(eng::Mesh& mesh, const std::vector<uint32_t>& moved) {
    const size_t n = mesh.vertices.size();
    // The length of first_ tells whether the table fits this vertex count. Triangles rewired at
    // the same count do not show here, so such an edit needs a new Build.
    if (mesh.normals.size() != n || first_.size() != n + 1) {
        mesh.RecalculateNormals();
        return {0, static_cast<uint32_t>(n)};
    }
    // Raising the pass number outdates all marks at once, without clearing the array on each call.
    // Zero is skipped because Build gives it to vertices that no pass has touched.
    if (++pass_ == 0) {  // the counter wrapped: forget every old mark
        std::fill(mark_.begin(), mark_.end(), 0);
        pass_ = 1;
    }
    around_.clear();
    for (uint32_t v : moved) {
        if (v >= n) continue;
        for (uint32_t k = first_[v]; k < first_[v + 1]; ++k) {
            const uint32_t* corner = &mesh.triangles[size_t(triangles_[k]) * 3];
            for (int c = 0; c < 3; ++c)
                if (corner[c] < n && mark_[corner[c]] != pass_) {
                    mark_[corner[c]] = pass_;
                    around_.push_back(corner[c]);
                }
        }
    }
    // Each sum covers all triangles of the vertex, including those without a moved corner, because
    // they shape its normal too.
    eng::VertexRange written;
    for (uint32_t v : around_) {
        Vec3 sum(0);
        for (uint32_t k = first_[v]; k < first_[v + 1]; ++k) {
            const uint32_t* t = &mesh.triangles[size_t(triangles_[k]) * 3];
            if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
            const Vec3& a = mesh.vertices[t[0]];
            // The cross product is twice as long as the triangle's area, so adding it unnormalised
            // gives the area weighting.
            sum += glm::cross(mesh.vertices[t[1]] - a, mesh.vertices[t[2]] - a);
        }
        const float len = glm::length(sum);
        // Collapsed triangles, or ones that cancel out, leave a sum with no direction; dividing by
        // its length would give NaN or noise.
        mesh.normals[v] = len > 1e-12f ? sum / len : Vec3(0, 1, 0);
        written.Add(v, v + 1);
    }
    return written;
}

std::string MorphMismatch(const eng::Mesh& own, const eng::Mesh& target) {
    if (target.vertices.size() < own.vertices.size())
        return "its mesh has " + std::to_string(target.vertices.size()) + " vertices, fewer than the " +
               std::to_string(own.vertices.size()) + " it morphs";
    if (target.triangles.size() < own.triangles.size())
        return "its mesh has fewer triangles than the one it morphs, so its vertices come in another order";
    // The size check above guarantees that target reaches as far as own; what it has beyond that
    // is ignored. A first difference at index 7 is reported as triangle 2.
    const auto differ = std::mismatch(own.triangles.begin(), own.triangles.end(), target.triangles.begin());
    if (differ.first != own.triangles.end())
        return "its triangles join the vertices in another order (from triangle " +
               std::to_string((differ.first - own.triangles.begin()) / 3) + ")";
    return "";
}

void LerpVertices(const std::vector<Vec3>& from, const std::vector<Vec3>& to, float t, std::vector<Vec3>& out) {
    t = eng::Clamp01(t);
    const size_t n = std::min(from.size(), to.size());
    // Entries beyond the end of a shorter `to` get their place here but are not written by the
    // loop.
    out.resize(from.size());
    for (size_t i = 0; i < n; ++i) out[i] = from[i] + (to[i] - from[i]) * t;
}

void WriteMorph(eng::Mesh& mesh, const std::vector<Vec3>& positions, const std::vector<Vec3>& fromNormals,
                const std::vector<Vec3>& toNormals, float t) {
    const size_t n = mesh.vertices.size();
    if (positions.size() != n) {  // a mesh resized behind the morph's back: rewrite it whole
        mesh.vertices = positions;
        mesh.MarkChanged();
        return;
    }
    std::copy(positions.begin(), positions.end(), mesh.vertices.begin());
    const uint32_t count = static_cast<uint32_t>(n);
    mesh.MarkVerticesChanged(eng::VertexAttribute::Position, 0, count);
    // The positions are already written and marked, so returning here changes the shape and leaves
    // the normals alone.
    if (fromNormals.size() < n || toNormals.size() < n || mesh.normals.size() != n) return;
    t = eng::Clamp01(t);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 blend = fromNormals[i] + (toNormals[i] - fromNormals[i]) * t;
        const float len = glm::length(blend);
        // Opposite normals cancel: (0,0,1) and (0,0,-1) at t = 0.5 blend to zero, so the start
        // normal stands in.
        mesh.normals[i] = len > 1e-12f ? blend / len : fromNormals[i];
    }
    mesh.MarkVerticesChanged(eng::VertexAttribute::Normal, 0, count);
}

}  // namespace geometry
