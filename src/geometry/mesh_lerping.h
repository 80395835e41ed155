#pragma once
// Morphs its object's mesh each frame between its own shape and the shape of another object's
// mesh that lists the same vertices in the same order, by `lerpCoef` (0 own, 1 target).
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace eng {
class Mesh;
class MeshFilter;
}  // namespace eng

class meshLerping : public eng::Component {
    ENG_TYPE(meshLerping, eng::Component)
public:
    eng::Handle<eng::GameObject> targetObject;
    float lerpCoef = 0;
    eng::Handle<eng::MeshFilter> myFilter;
    std::shared_ptr<eng::Mesh> myMesh;
    std::vector<eng::Vec3> allVerticles;
    std::vector<eng::Vec3> startVert;
    std::vector<eng::Vec3> endVert;

    void Awake() override;
    void Update() override { MeshUpdating(); }
    // Writes the shape at `lerpCoef`; nothing is sent again while the coefficient stays the same.
    void MeshUpdating();
    // The target must carry a mesh with this object's vertices in the same order.
    void CheckLoaded(eng::LoadContext& ctx) const override;

    static void Reflect(eng::TypeBuilder<meshLerping>& t);

private:
    std::vector<eng::Vec3> startNormals_, endNormals_;
    float writtenCoef_ = -1;  // clamped coefficient last written; -1 before the first write
};
