#pragma once
// GLSL sources of the mesh shaders (one program per material shader name), the blended sprite
// program (particles, sprites, lines, the overlay) and the background gradient.
#include <string>

namespace eng::gl {

struct ShaderCode {
    std::string vertex, fragment;
};

ShaderCode MeshShader(const std::string& name);  // "lit", "unlit", "mask", "curl"...
ShaderCode SpriteShader();
ShaderCode BackgroundShader();

}  // namespace eng::gl
