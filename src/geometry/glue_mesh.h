#pragma once
// A glue layer: a thin mesh sunk out of sight at preparation and lifted back toward its authored
// height where a glue tool's ray meets it. Each vertex that reaches its height counts once; the
// count drives the progress bar and, at the win fraction, the finish callback.
//
// Its object carries a mesh filter, a renderer and a mesh collider and lies on layer 24. Distances
// are in the object's own units, with local z pointing out of the surface.
#include <memory>
#include <vector>

#include "geometry/mesh_edit.h"
#include "platform/core/callbacks.h"
#include "platform/core/object.h"

namespace eng {
class Mesh;
class MeshCollider;
class MeshFilter;
}  // namespace eng

class glueMesh : public eng::Component {
    ENG_TYPE(glueMesh, eng::Component)
public:
    // Contacts lift vertices within this many local units fully, and those up to `radius` part-way.
    static constexpr float kFullLiftReach = 5.0f;

    eng::Handle<eng::MeshCollider> myCol;
    eng::Handle<eng::MeshFilter> myFilter;
    std::shared_ptr<eng::Mesh> myMesh;  // the filter's own instance
    std::vector<eng::Vec3> startVerticles;
    std::vector<eng::Vec3> endVerticles;
    std::vector<eng::Vec3> allVerticles;
    float radius = 10;
    float coef = 1;
    float winCoef = 0.8f;
    eng::Callbacks<> OnGlueMeshFinish;
    int allVert = 0;
    int curVert = 0;

    // Sinks the layer to `coef` from its raised shape (the shape it had at its first preparation)
    // and starts the count from nothing.
    void SetValues();
    // Lifts the vertices near `point` (world space) toward their raised height.
    void MoveTrisDist(const eng::Vec3& point);
    // Restores vertices 3i..3i+2 to the raised shape (meshes whose triangles own their corners).
    void MoveTrises(int trianglIndex);
    // The fraction of the win count lifted so far, 0..1.
    float Progress() const;

    void Update() override;
    static void Reflect(eng::TypeBuilder<glueMesh>& t);

private:
    void MoveVertToCentre(float c);
    // Copies the moved vertices into the mesh and refreshes their normals.
    void WriteMoved();

    geometry::VertexTriangles neighbours_;
    std::vector<uint32_t> moved_;
    uint32_t preparations_ = 0;
};
