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
#include <string_view>

#include "platform/core/reflect.h"

namespace eng {
class Mesh;

// Errors name the member; the mesh is checked (indices in range, arrays of matching length).
std::shared_ptr<Mesh> MeshFromJson(const Json& doc, LoadContext& ctx);
// The same from a file's text, with the number lists read straight into the mesh: a JSON document
// of a mesh holds a node per number and takes about ten times as long to build. Null when the text
// holds anything this does not read exactly as the JSON path would (a builder, escapes in a key,
// a repeated member, a list with other than numbers of the right count...): MeshFromJson of the
// parsed text then gives the mesh or the error.
std::shared_ptr<Mesh> MeshFromTextQuickly(std::string_view text, LoadContext& ctx);

}  // namespace eng
