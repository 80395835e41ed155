/*
 * Moves the object by the input axes, along its own directions rather than the world's.
 */
#include "geometry/cutting/test_control_cube.h"

#include "platform/core/engine.h"

void testControlCube::Reflect(eng::TypeBuilder<testControlCube>& t) {
    t.Field("sandBalls", &testControlCube::sandBalls)
        .Field("radius", &testControlCube::radius)
        .Field("hor", &testControlCube::hor)
        .Field("ver", &testControlCube::ver);
}
ENG_REGISTER(testControlCube)

void testControlCube::Update() {
    hor = eng::GetInput().Axis("Horizontal");
    ver = eng::GetInput().Axis("Vertical");
    if (sandBalls) hor = -hor;
    if (hor == 0 && ver == 0) return;
    eng::Transform& t = transform();
    // Horizontal input drives the up axis and vertical the right. The target is a full step away
    // and the frame time is the fraction covered, so an axis at 1 moves 0.02 units in a 0.02
    // second frame.
    const eng::Vec3 target = t.Position() + t.Up() * hor + t.Right() * ver;
    t.SetPosition(eng::Lerp(t.Position(), target, eng::DeltaTime()));
}
