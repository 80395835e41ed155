#pragma once
// Shared by the meshes that change shape at run time: smooth normals recomputed only around the
// vertices that moved, and the morph between two meshes that list their vertices in one order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace eng {
class GameObject;
class Material;
}  // namespace eng

namespace geometry {

// The mesh that `object`'s mesh filter draws; null without an object, a filter or a mesh.
const eng::Mesh* DrawnMeshOf(const eng::GameObject* object);

// Makes `object` draw `mesh` with `material`, adding its mesh filter and renderer when missing.
void ShowMesh(eng::GameObject& object, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material);

// Which triangles use each vertex, for a mesh whose triangles stay as they are.
class VertexTriangles {
public:
    void Build(const eng::Mesh& mesh);
    // Recomputes the smooth normals (area weighted, as Mesh::RecalculateNormals gives them) of
    // every vertex that shares a triangle with one of `moved`; returns the vertices it wrote.
    // A mesh without a normal per vertex gets all of them recomputed.
    eng::VertexRange RecalculateNormalsAround(eng::Mesh& mesh, const std::vector<uint32_t>& moved);

private:
    std::vector<uint32_t> first_;      // per vertex, where its triangles start in triangles_
    std::vector<uint32_t> triangles_;  // triangle numbers, grouped by vertex
    std::vector<uint32_t> mark_;       // per vertex: the pass that last touched it
    uint32_t pass_ = 0;
    std::vector<uint32_t> around_;
};

// Why `target` cannot serve as the other end of a morph of `own`: fewer vertices, or triangles
// that join them in another order. Empty when it can.
std::string MorphMismatch(const eng::Mesh& own, const eng::Mesh& target);

// out[i] = lerp(from[i], to[i], t) for every i of `from`, with t clamped to 0..1; `to` must be at
// least as long.
void LerpVertices(const std::vector<eng::Vec3>& from, const std::vector<eng::Vec3>& to, float t,
                  std::vector<eng::Vec3>& out);

// Writes a morphed shape into `mesh`: `positions` as they are, normals blended by t between the two
// ends' normals (renormalised), and marks both changed. The ends' normals may be empty (then the
// mesh keeps its own).
void WriteMorph(eng::Mesh& mesh, const std::vector<eng::Vec3>& positions, const std::vector<eng::Vec3>& fromNormals,
                const std::vector<eng::Vec3>& toNormals, float t);

}  // namespace geometry
