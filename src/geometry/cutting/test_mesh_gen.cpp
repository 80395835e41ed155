/*
 * Builds a single quad at start, sized by widthHightLength and laid along the object's own axes.
 * GenerateStartQuad makes and shows a fresh mesh, then GenerateQuad appends the corners and
 * triangles to it.
 */
#include "geometry/cutting/test_mesh_gen.h"

#include "geometry/mesh_edit.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

void testMeshGen::Reflect(eng::TypeBuilder<testMeshGen>& t) {
    t.Field("widthHightLength", &testMeshGen::widthHightLength).Field("myMat", &testMeshGen::myMat);
}
ENG_REGISTER(testMeshGen)

void testMeshGen::GenerateStartQuad() {
    myMesh = std::make_shared<eng::Mesh>();
    geometry::ShowMesh(gameObject(), myMesh, myMat);
    const eng::Transform& t = transform();
    // With unturned axes, the default sizes (1, 0, 1) give corners (1,0,0), (-1,0,0), (1,0,1) and
    // (-1,0,1): two units wide, one long.
    const eng::Vec3 r = t.Right() * widthHightLength.x, u = t.Up() * widthHightLength.y,
                    f = t.Forward() * widthHightLength.z;
    GenerateQuad(*myMesh, {r + u, -r + u, r + u + f, -r + u + f}, true);
    eng::Log("GENERATE WUAD");
}

void testMeshGen::GenerateQuad(eng::Mesh& mesh, const std::array<eng::Vec3, 4>& points, bool backside) const {
    // Indices start after the vertices already present: a mesh holding one quad gives k = 4 and
    // uses 4 to 7.
    const auto k = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), points.begin(), points.end());
    // Both orders split the quad along the edge from k + 1 to k + 2; the reversed winding is what
    // turns the front.
    if (backside) mesh.triangles.insert(mesh.triangles.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
    else mesh.triangles.insert(mesh.triangles.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
    mesh.normals.insert(mesh.normals.end(), 4, eng::Vec3(0, 0, -1));
    mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.MarkChanged();
}
