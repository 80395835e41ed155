#pragma once
// The cutting bench's quad builder: on its first frame it builds one quad from three sizes.
#include <array>
#include <memory>

#include "platform/core/object.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

class testMeshGen : public eng::Component {
    ENG_TYPE(testMeshGen, eng::Component)
public:
    eng::Vec3 widthHightLength{1, 0, 1};  // half width, height and length of the quad
    std::shared_ptr<eng::Material> myMat;
    std::shared_ptr<eng::Mesh> myMesh;

    void Start() override { GenerateStartQuad(); }
    void GenerateStartQuad();
    // Appends the four corners and two triangles to whatever `mesh` holds; `backside` turns the
    // front to the other side.
    void GenerateQuad(eng::Mesh& mesh, const std::array<eng::Vec3, 4>& points, bool backside) const;

    static void Reflect(eng::TypeBuilder<testMeshGen>& t);
};
