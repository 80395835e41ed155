#pragma once
// Parametric meshes with normals and texture coordinates laid out for painting: every builder gives
// a closed surface whose uv regions do not overlap, so a raycast hit's uv names one spot only.
// Sizes are in metres, centred on the origin; y is up, z forward. Outlines are closed 2D polygons
// (either winding; the last point joins the first).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class Mesh;

namespace build {

// Box of the given size; each face gets its own cell of a 3 x 2 uv atlas.
std::shared_ptr<Mesh> Box(const Vec3& size);
// Box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
// `segments` steps per quarter round. Same uv atlas as Box.
std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float radius, int segments = 4);

// A flat rectangle of `columns` x `rows` cells in the xy plane, centred, its front facing +z; uv
// runs 0..1 across it. Vertices go row by row from the bottom-left corner.
std::shared_ptr<Mesh> Grid(const Vec2& size, int columns, int rows);

// Surface of revolution about the y axis of a profile of (radius, y) points running from the bottom
// to the top. Points with radius 0 close the ends; otherwise the ends are left open. Corners sharper
// than `creaseDegrees` get hard normals. u runs around, v along the profile by arc length.
std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int sides = 24, float creaseDegrees = 40.0f);
// The round shapes are lathes, so they share its uv layout.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 24);
std::shared_ptr<Mesh> Sphere(float radius, int sides = 24, int rings = 16);
// `height` is the full height including both half-spheres.
std::shared_ptr<Mesh> Capsule(float radius, float height, int sides = 24, int capRings = 6);

// The outline (in the xy plane) pushed along z from -depth/2 to +depth/2. A bevel rounds the front
// and back edges with that radius in `bevelSegments` steps. uv: the side band fills v in [0, 0.5],
// the front cap the cell u, v in [0, 0.5] x [0.5, 1], the back cap [0.5, 1] x [0.5, 1].
struct ExtrudeOptions {
    float depth = 0.1f;
    float bevel = 0.0f;
    int bevelSegments = 3;
    float creaseDegrees = 40.0f;
};
std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outline, const ExtrudeOptions& options);

// A skin through cross-sections. Each section is a closed outline centred on its point of the path,
// in the plane across the path: the outline's x runs along the frame's right, its y along its up
// (the `up` reference made perpendicular to the path). Outlines are resampled by arc length to
// `samples` points, so sections may have different point counts. Both ends are capped flat.
// Same uv layout as Extrude: v of the band follows the path length.
struct LoftSection {
    Vec3 center{0};
    std::vector<Vec2> outline;
};
struct LoftOptions {
    int samples = 32;
    Vec3 up{0, 1, 0};
    bool capped = true;
};
std::shared_ptr<Mesh> Loft(const std::vector<LoftSection>& sections, const LoftOptions& options);

// Polygon helpers shared with the rasteriser and the game's geometry.
float SignedArea(const std::vector<Vec2>& polygon);  // positive when counter-clockwise (y up)
// Triangles of a simple polygon (concave allowed), as index triples into it, counter-clockwise.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& polygon);
// The closed outline resampled to `count` points evenly spaced by arc length, from its first point.
std::vector<Vec2> ResampleOutline(const std::vector<Vec2>& outline, int count);

}  // namespace build
}  // namespace eng
