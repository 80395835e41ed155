/*
 * Registers the sprite and line components with the type system and binds their public fields to
 * names.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/texture.h"

namespace eng {

ENG_REGISTER(SpriteRenderer)
ENG_REGISTER(LineRenderer)

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    // The reflected name is a string given apart from the member, so renaming the member alone
    // leaves it unchanged.
    t.Field("texture", &SpriteRenderer::texture)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("faceCamera", &SpriteRenderer::faceCamera);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("worldSpace", &LineRenderer::worldSpace);
}

}  // namespace eng
