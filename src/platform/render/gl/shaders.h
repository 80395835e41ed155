#pragma once
// GLSL sources of the mesh shaders (one program per material shader name), the blended sprite
// program (particles, sprites, lines, the overlay), the background gradient and the pass that
// smooths the drawn scene's edges.
#include <string>

namespace eng::gl {

struct ShaderCode {
    std::string vertex, fragment;
};

ShaderCode MeshShader(const std::string& name);  // "lit", "unlit", "mask", "curl"...
ShaderCode SpriteShader();
ShaderCode BackgroundShader();
ShaderCode EdgeSmoothingShader();

}  // namespace eng::gl
