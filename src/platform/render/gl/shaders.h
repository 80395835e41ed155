#pragma once
// GLSL sources of the mesh shaders (one program per distinct code), the blended sprite
// program (particles, sprites, lines, the overlay), the background gradient and the pass that
// smooths the drawn scene's edges.
#include <string>
#include <string_view>

namespace eng::gl {

struct ShaderCode {
    std::string vertex, fragment;
};

// "lit", "unlit", "mask", "curl"... Shaders that differ only in how they are drawn share their
// code, and so their program: "transparent" is "lit" with blending, "unlit" is "lit" with the
// uUnlit uniform set (each program is a set of compiled variants on a software driver).
ShaderCode MeshShader(const std::string& name);
bool MeshShaderIsUnlit(std::string_view name);
ShaderCode SpriteShader();
ShaderCode BackgroundShader();
ShaderCode EdgeSmoothingShader();

}  // namespace eng::gl
