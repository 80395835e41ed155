#pragma once
// Flat pictures in the scene (a hint hand, a decal) and polylines (a path, a thread). Both are
// drawn blended after the opaque meshes.
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Texture;

class SpriteRenderer : public Component {
    ENG_TYPE(SpriteRenderer, Component)
public:
    std::shared_ptr<Texture> texture;  // null: a plain rectangle of the colour
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};              // metres, before the object's scale
    bool faceCamera = true;       // otherwise it lies in the object's own xy plane

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

class LineRenderer : public Component {
    ENG_TYPE(LineRenderer, Component)
public:
    std::vector<Vec3> points;  // world positions, or local ones when !worldSpace
    float width = 0.02f;
    Color color{1, 1, 1, 1};
    bool worldSpace = true;

    static void Reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace eng
