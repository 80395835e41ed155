#pragma once
// Meshes described in JSON, so scenes and templates name them by resource path:
//   {"type": "Mesh", "builder": "roundedBox", "size": [1, 0.5, 2], "radius": 0.1, "segments": 4}
// builders and their members (defaults in mesh_builders.h):
//   box: size | roundedBox: size, radius, segments | cylinder: radius, height, sides
//   sphere: radius, sides, rings | capsule: radius, height, sides, capRings
//   lathe: profile [[r, y]...], sides, crease | extrude: outline [[x, y]...], depth, bevel,
//   bevelSegments, crease | loft: sections [{"center": [x, y, z], "outline": [[x, y]...]}...],
//   samples, up, capped
// or the arrays themselves: "vertices", "triangles", "uv", "normals", "colors" (normals are
// computed when left out).
#include <memory>

#include "platform/core/reflect.h"

namespace eng {
class Mesh;

// Errors name the member; the mesh is checked (indices in range, arrays of matching length).
std::shared_ptr<Mesh> MeshFromJson(const Json& doc, LoadContext& ctx);

}  // namespace eng
