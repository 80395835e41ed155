/*
 * Decides how much of a mesh the GPU's record of it lacks, and turns a range of one attribute into
 * plain floats ready for its buffer. The planner only reads: the renderer plans, packs what the
 * plan asks for, then records the new version and clears the mesh's pending ranges.
 */
#include "platform/render/mesh_upload.h"

namespace eng {

MeshUpload PlanMeshUpload(const Mesh& mesh, const UploadedMesh& uploaded) {
    MeshUpload plan;
    const bool sameShape = uploaded.exists && uploaded.vertexCount == mesh.vertices.size() &&
                           uploaded.indexCount == mesh.triangles.size();
    // A range can only patch buffers of unchanged size, so a different vertex or index count
    // forces a full upload. The plan's ranges stay empty then, and the caller packs every vertex.
    if (!sameShape || mesh.WholePending()) {
        plan.kind = MeshUpload::Kind::Full;
        return plan;
    }
    if (uploaded.version == mesh.Version()) return plan;
    for (int a = 0; a < kVertexAttributeCount; ++a) {
        const VertexRange& r = mesh.PendingRange(static_cast<VertexAttribute>(a));
        if (r.Empty()) continue;
        plan.kind = MeshUpload::Kind::Ranges;
        plan.ranges[a] = r;
    }
    return plan;
}

int AttributeWidth(VertexAttribute attribute) {
    switch (attribute) {
        case VertexAttribute::Position:
        case VertexAttribute::Normal: return 3;
        case VertexAttribute::Uv: return 2;
        case VertexAttribute::Color: return 4;
    }
    return 0;
}

void PackAttribute(const Mesh& mesh, VertexAttribute attribute, VertexRange range, std::vector<float>& out) {
    // The range's end is exclusive: normals 10 to 14 reserve 3 * 4 = 12 more floats.
    out.reserve(out.size() + static_cast<size_t>(AttributeWidth(attribute)) * (range.end - range.first));
    for (uint32_t i = range.first; i < range.end; ++i) {
        switch (attribute) {
            case VertexAttribute::Position: {
                // Positions have no default, so the range must end within the vertex array.
                const Vec3& p = mesh.vertices[i];
                out.insert(out.end(), {p.x, p.y, p.z});
                break;
            }
            case VertexAttribute::Normal: {
                const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
                out.insert(out.end(), {n.x, n.y, n.z});
                break;
            }
            case VertexAttribute::Uv: {
                const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
                out.insert(out.end(), {uv.x, uv.y});
                break;
            }
            case VertexAttribute::Color: {
                const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1, 1, 1, 1);
                out.insert(out.end(), {c.r, c.g, c.b, c.a});
                break;
            }
        }
    }
}

}  // namespace eng
