#pragma once
// The cutter of the cutting bench: while the pointer is held it rides along its path over the cut
// object, erasing a disc of the object's texture under it each frame and recording its own
// position every world unit. At the path's end the enclosed region is cleared and the recorded
// points become the cut-out piece.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace eng {
class Path;
class Texture;
}  // namespace eng

class testCutCube : public eng::Component {
    ENG_TYPE(testCutCube, eng::Component)
public:
    static constexpr int kCutLayer = 15;
    // The rings run every frame: a radius past any texture's reach is refused at the load.
    static constexpr float kMaxRadius = 1024;

    eng::Handle<eng::GameObject> newObject;
    float radius = 3;  // texture pixels
    eng::Handle<eng::GameObject> myCube;
    eng::Handle<eng::Path> myPath;
    float speed = 1;
    bool pressed = false;
    bool finished = false;
    float distance = 0;
    float pointDistance = 0;
    std::shared_ptr<eng::Texture> copyTex;
    eng::physics::RaycastHit hit;
    std::vector<eng::Vec3> newPoints;

    void Start() override { SetValues(); }
    void Update() override;
    // The writable copy of the cube's texture, put in place of it.
    void SetValues();
    void SendRaycast();
    void FinishCut();
    // Clears the alpha of the rings 0, 1, ... below `radius` around pixel (cx, cy) of `texture`,
    // clamped to its edges.
    static void EraseDisc(eng::Texture& texture, int cx, int cy, float radius);

    static void Reflect(eng::TypeBuilder<testCutCube>& t);
};
