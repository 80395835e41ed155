#pragma once
// What a mesh needs sent to the GPU: nothing, everything, or only the vertex ranges changed since
// the last upload. Kept apart from GL so the rule can be checked without a context.
//
// Each attribute (positions, normals, uv, colours) has a buffer of its own, so a changed range of
// one attribute is one contiguous piece of one buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace eng {

// What the GPU holds of a mesh.
struct UploadedMesh {
    bool exists = false;
    size_t vertexCount = 0, indexCount = 0;
    uint64_t version = 0;
};

struct MeshUpload {
    enum class Kind { None, Full, Ranges } kind = Kind::None;
    VertexRange ranges[kVertexAttributeCount];  // for Ranges; empty ones send nothing
};

MeshUpload PlanMeshUpload(const Mesh& mesh, const UploadedMesh& uploaded);

// Floats per vertex of an attribute.
int AttributeWidth(VertexAttribute attribute);
// Appends the floats of `attribute` for `range`; vertices past a short array get the defaults
// (normal up, uv zero, colour white).
void PackAttribute(const Mesh& mesh, VertexAttribute attribute, VertexRange range, std::vector<float>& out);

}  // namespace eng
