/*
 * Builds the cut-out piece from the cutter's recorded points, one separate triangle for each edge
 * of the outline. Each call starts a new mesh, so an earlier piece is replaced, and no points give
 * an empty mesh.
 */
#include "geometry/cutting/new_mesh.h"

#include "geometry/mesh_edit.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

void newMesh::Reflect(eng::TypeBuilder<newMesh>& t) { t.Field("mymat", &newMesh::mymat); }
ENG_REGISTER(newMesh)

void newMesh::GenerateMesh(const std::vector<eng::Vec3>& points) {
    myMesh = std::make_shared<eng::Mesh>();
    geometry::ShowMesh(gameObject(), myMesh, mymat);
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const eng::Vec3& point = points[i];
        // The last point pairs with the first, which closes the outline.
        const eng::Vec3& next = i + 1 < n ? points[i + 1] : points[0];
        // Corners are not shared, so n points give 3n vertices; the second triangle has k = 3 and
        // indices 4, 5, 3.
        const auto k = static_cast<uint32_t>(myMesh->vertices.size());
        myMesh->vertices.insert(myMesh->vertices.end(), {point, next, kCentre});
        myMesh->triangles.insert(myMesh->triangles.end(), {k + 1, k + 2, k});
        myMesh->normals.insert(myMesh->normals.end(), 3, eng::Vec3(0, 0, -1));
        for (const eng::Vec3& corner : {point, next, kCentre}) myMesh->uv.push_back({corner.x, corner.z});
    }
    myMesh->MarkChanged();
}
