#pragma once
// The cut-out piece of the cutting bench: a fan of triangles from a fixed centre to the cutter's
// recorded points, closed back to the first one.
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

class newMesh : public eng::Component {
    ENG_TYPE(newMesh, eng::Component)
public:
    // Where every triangle of the fan meets, in the object's space.
    static constexpr eng::Vec3 kCentre{6.36f, 4.0f, -5.3f};

    std::shared_ptr<eng::Material> mymat;
    std::shared_ptr<eng::Mesh> myMesh;

    // Gives the object a filter and a renderer (once) and the fan through `points`; texture
    // coordinates are the corners' x and z.
    void GenerateMesh(const std::vector<eng::Vec3>& points);
    static void Reflect(eng::TypeBuilder<newMesh>& t);
};
