/*
 * Clears the inside of a finished cut by flood filling the object's main texture from its middle.
 * The pixels are changed in place and then applied, so whoever shares this texture sees the
 * result.
 */
#include "geometry/cutting/grid_cube.h"

#include "geometry/cutting/texture_extension.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

void gridCube::Reflect(eng::TypeBuilder<gridCube>& t) { t.Method("FinishCutting", &gridCube::FinishCutting); }
ENG_REGISTER(gridCube)

void gridCube::FinishCutting() {
    eng::MeshRenderer* renderer = gameObject().GetComponent<eng::MeshRenderer>();
    const std::shared_ptr<eng::Texture> texture = renderer ? renderer->GetMaterial().GetTexture("_MainTex") : nullptr;
    if (!texture) {
        eng::LogWarning("gridCube on " + gameObject().Name() + " has no texture to clear");
        return;
    }
    eng::Log("FINISH CUt");
    // One colour, white with zero alpha, serves as both border and fill.
    const eng::Color clearWhite(1, 1, 1, 0);
    // The middle pixel must lie inside the track: a 512 by 512 texture starts at (256, 256).
    TextureExtension::FloodFillBorder(*texture, texture->Width() / 2, texture->Height() / 2, clearWhite, clearWhite);
    texture->Apply();
}
