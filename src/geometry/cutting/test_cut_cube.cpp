/*
 * Runs a cut along a path while the pointer is held. Each frame advances the distance, places the
 * cutter on the path and casts a ray down from it; the hit's texture coordinate says where to
 * erase in copyTex, and the cutter's position is added to newPoints now and then. Once the
 * distance reaches the path's length, FinishCut has gridCube clear the enclosed area and newMesh
 * build the piece from those points.
 */
#include "geometry/cutting/test_cut_cube.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/cutting/grid_cube.h"
#include "geometry/cutting/new_mesh.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/path.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

void testCutCube::Reflect(eng::TypeBuilder<testCutCube>& t) {
    t.Field("newObject", &testCutCube::newObject)
        .Field("radius", &testCutCube::radius)
        .Check([](const testCutCube& cutter, eng::LoadContext& ctx) {
            // Zero or a negative radius passes, and EraseDisc then erases nothing.
            if (cutter.radius <= kMaxRadius) return;
            eng::FieldScope scope(ctx, "radius");
            ctx.Fail("the erase radius is at most " + std::to_string(static_cast<int>(kMaxRadius)) + " pixels");
        })
        .Field("myCube", &testCutCube::myCube)
        .Field("myPath", &testCutCube::myPath)
        .Field("speed", &testCutCube::speed)
        .Field("pressed", &testCutCube::pressed)
        .Field("finished", &testCutCube::finished)
        .Field("distance", &testCutCube::distance)
        .Field("pointDistance", &testCutCube::pointDistance)
        .Field("newPoints", &testCutCube::newPoints)
        .Method("SetValues", &testCutCube::SetValues)
        .Method("SendRaycast", &testCutCube::SendRaycast)
        .Method("FinishCut", &testCutCube::FinishCut);
}
ENG_REGISTER(testCutCube)

void testCutCube::SetValues() {
    eng::MeshRenderer* renderer = myCube ? myCube->GetComponent<eng::MeshRenderer>() : nullptr;
    const std::shared_ptr<eng::Texture> source = renderer ? renderer->GetMaterial().GetTexture("_MainTex") : nullptr;
    if (!source) {
        eng::LogWarning("testCutCube: the cube has no texture to cut");
        return;
    }
    // Cutting works on a copy with the same size, filter and mipmap settings, so the source
    // texture keeps its pixels. Without a source, copyTex stays null and SendRaycast neither
    // erases nor records points.
    copyTex = std::make_shared<eng::Texture>(source->Width(), source->Height());
    copyTex->filterPoint = source->filterPoint;
    copyTex->mipmaps = source->mipmaps;
    copyTex->SetPixels8(source->Pixels8());
    renderer->GetMaterial().SetTexture("_MainTex", copyTex);
}

void testCutCube::Update() {
    const eng::Input& input = eng::GetInput();
    if (input.PointerDown()) pressed = true;
    // Tested after the press, so a press and release in one frame ends released. The distance is
    // kept, and the next press resumes where the cut stopped.
    if (input.PointerUp()) {
        pressed = false;
        return;
    }
    if (!pressed) return;
    const float step = eng::DeltaTime() * speed;
    distance += step;
    pointDistance += step;
    const eng::Path* path = myPath.Get();
    if (!path) return;
    if (distance < path->Length()) {
        transform().SetPositionAndRotation(path->PointAtDistance(distance), path->RotationAtDistance(distance));
        // finished keeps the end of the cut from running again on each further frame the pointer
        // is held.
        SendRaycast();
    } else if (!finished) {
        FinishCut();
    }
}

void testCutCube::EraseDisc(eng::Texture& texture, int cx, int cy, float radius) {
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0) return;
    for (int c = 0; static_cast<float>(c) < radius; ++c)
        for (int step = 0; step * 0.1f < 6.28f; ++step) {
            // Angles go from 0 to 6.2 in steps of 0.1, which makes 63 samples a ring; radius 3 has
            // rings 0, 1 and 2, so 189 samples. Samples beyond the texture land on its edge
            // pixels.
            const float a = step * 0.1f;
            const int px = std::clamp(eng::RoundToInt(c * std::cos(a) + cx), 0, w - 1);
            const int py = std::clamp(eng::RoundToInt(c * std::sin(a) + cy), 0, h - 1);
            eng::Rgba8 pixel = texture.GetPixel8(px, py);
            // Neighbouring samples and successive frames hit the same pixels, so those already
            // cleared are not written again.
            if (pixel.a == 0) continue;
            pixel.a = 0;
            texture.SetPixel8(px, py, pixel);
        }
}

void testCutCube::SendRaycast() {
    if (!eng::physics::Raycast(transform().Position(), -transform().Up(), hit)) return;
    eng::GameObject* target = hit.gameObject;
    eng::Log("RAYCAST " + target->Name());
    if (target->Layer() != kCutLayer) return;
    eng::MeshRenderer* renderer = target->GetComponent<eng::MeshRenderer>();
    // The texture coordinate below is used only for hits on a mesh collider.
    if (!renderer || !renderer->SharedMaterial() || !dynamic_cast<eng::MeshCollider*>(hit.collider)) return;
    if (!copyTex) return;
    // Scales the 0 to 1 coordinate to pixels: 0.5 on a width of 512 gives 256. A coordinate of
    // exactly 1 gives 512, one past the last pixel, which EraseDisc clamps to 511.
    const int cx = static_cast<int>(hit.textureCoord.x * copyTex->Width());
    const int cy = static_cast<int>(hit.textureCoord.y * copyTex->Height());
    EraseDisc(*copyTex, cx, cy, radius);
    copyTex->Apply();
    renderer->GetMaterial().SetTexture("_MainTex", copyTex);
    // The reset drops the excess: with steps of 0.3 a point is recorded at 1.2, then 1.2 later.
    // Frames without a valid hit still add distance, so the next hit may record at once.
    if (pointDistance > 1) {
        newPoints.push_back(transform().Position());
        pointDistance = 0;
    }
}

// Either half is skipped when its object or component is absent, and the cut still counts as
// finished.
void testCutCube::FinishCut() {
    if (gridCube* cube = myCube ? myCube->GetComponent<gridCube>() : nullptr) cube->FinishCutting();
    if (newMesh* piece = newObject ? newObject->GetComponent<newMesh>() : nullptr) piece->GenerateMesh(newPoints);
    finished = true;
}
