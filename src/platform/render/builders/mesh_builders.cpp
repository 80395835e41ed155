/*
 * Generates triangle meshes from a few shape parameters, with normals and uv for each vertex. The
 * builders push their vertices through one MeshWriter first and then connect the returned indices,
 * because the writer reads positions and normals back to drop flat triangles and settle winding.
 * Box is a RoundedBox without a radius, while Cylinder, Sphere and Capsule only form a profile and
 * leave the surface to Lathe. Extrude and Loft both make a side band in the lower half of uv space
 * and close it with Cap, which triangulates an outline into a cell of the upper half. Too few
 * points or sections give a mesh with no triangles, not a null pointer.
 */
#include "platform/render/builders/mesh_builders.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/mesh.h"

namespace eng::build {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kUvPad = 0.01f;  // keeps atlas cells apart so mip levels do not bleed across

// Collects vertices and triangles; winds every triangle so its front faces along its normals,
// which lets each builder list corners in whatever order its grid gives.
struct MeshWriter {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    // The three arrays grow together, so one index is valid in all of them. The clamp absorbs
    // rounding that would push a uv just outside 0..1.
    uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
        mesh->vertices.push_back(position);
        mesh->normals.push_back(normal);
        mesh->uv.push_back(glm::clamp(uv, Vec2(0), Vec2(1)));
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // The vertices must already be written, since both the area and the facing are read from them.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh->vertices;
        // The length of this cross product is twice the triangle's area, so the test below drops
        // areas under about 5e-11.
        const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, face) < 1e-20f) return;  // zero area: poles, creases, collinear caps
        const auto& n = mesh->normals;
        // The three normals vote together, so one that leans away does not flip the triangle.
        // Swapping two corners reverses the winding.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
    }
    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Splits along the a-c diagonal. Each half is wound and dropped on its own, so a quad with
        // two equal corners still yields its one real triangle; Lathe relies on this at the poles.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // rows x cols vertices, row by row.
    void Grid(const std::vector<uint32_t>& index, int rows, int cols) {
        // Joins each row to the next, so 2 rows of 3 give two quads. Nothing wraps around: a
        // closed band has to repeat its first column at the end.
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c)
                Quad(index[r * cols + c], index[r * cols + c + 1], index[(r + 1) * cols + c + 1],
                     index[(r + 1) * cols + c]);
    }
};

float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Outward normal of the edge a -> b of a counter-clockwise outline.
Vec2 EdgeNormal(const Vec2& a, const Vec2& b) {
    // Turns the edge a quarter clockwise: the bottom edge (1, 0) of a counter-clockwise square
    // gives (0, -1). A zero-length edge gives a zero vector, which adds nothing when normals are
    // summed.
    const Vec2 t = b - a;
    const float len = glm::length(t);
    return len > 0 ? Vec2(t.y, -t.x) / len : Vec2(0);
}

// Without repeated neighbours (the closing point included), counter-clockwise.
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline) {
    std::vector<Vec2> out;
    for (const Vec2& p : outline)
        if (out.empty() || glm::distance(out.back(), p) > 1e-7f) out.push_back(p);
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-7f) out.pop_back();
    // Reversing from the second element keeps the first point first, so the start of the seam and
    // of the resampling does not move when the winding is corrected. The test for empty avoids
    // stepping past the end.
    if (SignedArea(out) < 0) std::reverse(out.begin() + (out.empty() ? 0 : 1), out.end());
    return out;
}

// Takes unit normals. A wider angle has a smaller cosine, hence the less-than.
bool IsCrease(const Vec2& before, const Vec2& after, float creaseDegrees) {
    return glm::dot(before, after) < std::cos(creaseDegrees * kPi / 180.0f);
}

Vec2 SafeNormalize(const Vec2& v, const Vec2& fallback) {
    // The fallback covers opposite normals, whose sum has no direction.
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

// Where a cap's outline lands inside its uv cell: scaled uniformly, centred.
struct CapUv {
    // For a 2 x 1 outline the larger side fills the usable 0.48, so scale is 0.24. The smaller
    // side takes 0.24 of the cell and is centred, making offset (0.01, 0.13).
    Vec2 min, scale, cellOrigin, offset;
    CapUv(const std::vector<Vec2>& outline, const Vec2& cell) : cellOrigin(cell) {
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Vec2& p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
        // One span for both axes keeps the outline's proportions; the floor avoids dividing by
        // zero when all points coincide.
        const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-9f});
        const float size = 0.5f - 2 * kUvPad;
        min = lo;
        scale = Vec2(size / span);
        offset = Vec2(kUvPad) + (Vec2(size) - (hi - lo) * scale) * 0.5f;
    }
    Vec2 operator()(const Vec2& p) const { return cellOrigin + offset + (p - min) * scale; }
};

// Maps 0..1 to 0.01..0.49, leaving v above 0.5 to the caps.
float BandV(float t) { return kUvPad + t * (0.5f - 2 * kUvPad); }

// Caps both ends of a band: `outline` is the cap in its own 2D frame, `place` puts a point in 3D.
template <class Place>
void Cap(MeshWriter& w, const std::vector<Vec2>& outline, const Vec3& normal, const Vec2& cell, Place place) {
    // A cap writes its own vertices instead of sharing the band's, because it needs a flat normal
    // and different uv at the same positions.
    const CapUv uv(outline, cell);
    std::vector<uint32_t> index;
    for (const Vec2& p : outline) index.push_back(w.Vertex(place(p), normal, uv(p)));
    const std::vector<uint32_t> tris = TriangulatePolygon(outline);
    // The triangulation indexes `outline`, so its numbers go through `index` to reach mesh
    // vertices. The order of corners does not matter here, as Triangle turns them towards
    // `normal`.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) w.Triangle(index[tris[i]], index[tris[i + 1]], index[tris[i + 2]]);
}

// Samples of one axis of a rounded box face: tan-spaced through each rounded band so the steps
// are even in angle, meeting the next face at 45 degrees.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    if (radius <= 0) return {-half, half};
    std::vector<float> s;
    // Skips a sample that does not advance. With the radius equal to half the side, the first band
    // ends where the second begins, and a repeat would add a column of flat quads.
    auto add = [&](float x) {
        if (s.empty() || x - s.back() > 1e-6f) s.push_back(x);
    };
    // With half 1, radius 0.5 and 2 segments the samples are -1, -0.707, -0.5 and then 0.5, 0.707,
    // 1. The gap between the bands is the flat middle of the face.
    for (int k = 0; k <= segments; ++k) add(-half + radius - radius * std::tan(kPi / 4 * (1.0f - float(k) / segments)));
    for (int k = 0; k <= segments; ++k) add(half - radius + radius * std::tan(kPi / 4 * float(k) / segments));
    return s;
}

}  // namespace

// Sums the cross products of neighbouring points, closing edge included. The result is positive
// for counter-clockwise order and zero for fewer than three points.
float SignedArea(const std::vector<Vec2>& polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) area += Cross2(polygon[i], polygon[(i + 1) % n]);
    return area * 0.5f;
}

// Ear clipping: cuts off one corner at a time until three are left, so n points give n - 2
// triangles, as indices into `polygon`. Fewer than three points give none. Each cut may test every
// corner against every remaining point, so the cost rises steeply with long outlines.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& polygon) {
    std::vector<uint32_t> out;
    if (polygon.size() < 3) return out;
    std::vector<uint32_t> ring(polygon.size());
    for (uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
    // The ring is kept counter-clockwise so that a positive turn means a convex corner in the
    // tests below.
    if (SignedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());
    auto corner = [&](size_t i) {
        const size_t m = ring.size();
        return std::array<uint32_t, 3>{ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]};
    };
    auto turn = [&](const std::array<uint32_t, 3>& t) {
        return Cross2(polygon[t[1]] - polygon[t[0]], polygon[t[2]] - polygon[t[1]]);
    };
    // An ear is a convex corner whose triangle holds no other point of the ring. Points on the
    // triangle's border count as inside and block it.
    auto isEar = [&](const std::array<uint32_t, 3>& t) {
        if (turn(t) <= 0) return false;
        const Vec2 &a = polygon[t[0]], &b = polygon[t[1]], &c = polygon[t[2]];
        for (uint32_t v : ring) {
            if (v == t[0] || v == t[1] || v == t[2]) continue;
            const Vec2& p = polygon[v];
            if (Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0) return false;
        }
        return true;
    };
    while (ring.size() > 3) {
        size_t clip = ring.size();
        // The ring's size stands for "none found", and the loop stops at the first ear. On a
        // square 0, 1, 2, 3 corner 0 is cut as (3, 0, 1), leaving 1, 2, 3.
        for (size_t i = 0; i < ring.size() && clip == ring.size(); ++i)
            if (isEar(corner(i))) clip = i;
        if (clip == ring.size()) {
            // Nothing is a clean ear (collinear runs or a self-touching outline): drop the flattest corner.
            float best = 1e30f;
            // Cutting the corner with the smallest turn disturbs the shape least and still
            // shortens the ring.
            for (size_t i = 0; i < ring.size(); ++i)
                if (const float t = std::abs(turn(corner(i))); t < best) best = t, clip = i;
        }
        const auto t = corner(clip);
        out.insert(out.end(), t.begin(), t.end());
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(clip));
    }
    out.insert(out.end(), ring.begin(), ring.end());
    return out;
}

// Places `count` points at equal steps of perimeter, starting at the first point. A unit square
// with 8 gives its corners and edge midpoints; with other counts corners can be cut off.
std::vector<Vec2> ResampleOutline(const std::vector<Vec2>& outline, int count) {
    std::vector<Vec2> out;
    const size_t n = outline.size();
    if (n == 0 || count <= 0) return out;
    std::vector<float> along(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) along[i + 1] = along[i] + glm::distance(outline[i], outline[(i + 1) % n]);
    const float total = along[n];
    // Distances only grow with k, so the segment moves forward and is not searched again from the
    // start. Its limit keeps it on the closing edge.
    size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        // k stays below `count`, so the last point stops short of the first instead of repeating
        // it.
        const float d = total * float(k) / float(count);
        while (seg + 1 < n && along[seg + 1] <= d) ++seg;
        const float len = along[seg + 1] - along[seg];
        const float t = len > 0 ? (d - along[seg]) / len : 0.0f;
        out.push_back(glm::mix(outline[seg], outline[(seg + 1) % n], t));
    }
    return out;
}

// Lays a grid over each face of the sharp box and pulls its points onto the rounded surface. Faces
// do not share vertices, since each has its own uv cell.
std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float radius, int segments) {
    MeshWriter w;
    const Vec3 half = glm::abs(size) * 0.5f;
    // No more than half the shortest side, otherwise the inner box would turn inside out. At that
    // limit a cube becomes a sphere.
    radius = Clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(1, segments);
    const Vec3 inner = half - Vec3(radius);
    const std::array<std::vector<float>, 3> samples = {RoundedAxis(half.x, radius, segments),
                                                       RoundedAxis(half.y, radius, segments),
                                                       RoundedAxis(half.z, radius, segments)};
    // Faces +x, -x, +y, -y, +z, -z, each in its cell of the 3 x 2 atlas.
    for (int face = 0; face < 6; ++face) {
        // The two other axes follow in cyclic order: for +y (face 2) axis is 1, a is 2 and b is 0.
        const int axis = face / 2, a = (axis + 1) % 3, b = (axis + 2) % 3;
        const float sign = face % 2 == 0 ? 1.0f : -1.0f;
        // Face 4 (+z) lands in column 1 of row 1, so its cell starts at (1/3, 1/2).
        const Vec2 cell(float(face % 3) / 3.0f, float(face / 3) / 2.0f);
        const Vec2 cellSize(1.0f / 3.0f - 2 * kUvPad, 0.5f - 2 * kUvPad);
        const auto &sa = samples[a], &sb = samples[b];
        std::vector<uint32_t> index;
        for (float vb : sb)
            for (float va : sa) {
                Vec3 p;
                p[axis] = sign * half[axis];
                p[a] = va;
                p[b] = vb;
                // The nearest point of the inner box; the surface lies `radius` away from it. With
                // half 1 and radius 0.5, the edge point (1, 1, 0) has core (0.5, 0.5, 0) and moves
                // to about (0.854, 0.854, 0). The +y face moves the same point to the same place,
                // so the faces meet without a gap.
                const Vec3 core = glm::clamp(p, -inner, inner);
                Vec3 normal(0);
                normal[axis] = sign;
                // Without a radius the point equals its core, and normalizing the zero difference
                // would fail.
                if (radius > 0) {
                    normal = glm::normalize(p - core);
                    p = core + normal * radius;
                }
                // Uses the position before it was pulled in, so uv stays even across the face and
                // fills its cell.
                const Vec2 uv = cell + Vec2(kUvPad) +
                                Vec2((va + half[a]) / (2 * half[a]), (vb + half[b]) / (2 * half[b])) * cellSize;
                index.push_back(w.Vertex(p, normal, uv));
            }
        w.Grid(index, static_cast<int>(sb.size()), static_cast<int>(sa.size()));
    }
    return w.mesh;
}

// Two samples per axis give 4 vertices per face: 24 vertices and 12 triangles.
std::shared_ptr<Mesh> Box(const Vec3& size) { return RoundedBox(size, 0.0f, 1); }

// A flat sheet in the xy plane, centred on the origin and facing +z. It has (columns + 1) x (rows
// + 1) vertices and uses the whole uv square.
std::shared_ptr<Mesh> Grid(const Vec2& size, int columns, int rows) {
    MeshWriter w;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    std::vector<uint32_t> index;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const Vec2 uv(static_cast<float>(c) / columns, static_cast<float>(r) / rows);
            index.push_back(w.Vertex(Vec3((uv - 0.5f) * size, 0), Vec3(0, 0, 1), uv));
        }
    w.Grid(index, rows + 1, columns + 1);
    return w.mesh;
}

// Turns the profile of (radius, y) points around the y axis. The direction of the profile decides
// which side is outside: it should run from bottom to top for normals that point away from the
// axis.
std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profileIn, int sides, float creaseDegrees) {
    MeshWriter w;
    sides = std::max(3, sides);
    std::vector<Vec2> profile;
    // Negative radii are pulled to the axis, and repeated neighbours are skipped because a segment
    // without length has no normal.
    for (const Vec2& p : profileIn)
        if (profile.empty() || glm::distance(profile.back(), p) > 1e-7f) profile.push_back({std::max(0.0f, p.x), p.y});
    const size_t n = profile.size();
    if (n < 2) return w.mesh;

    // Rows of the surface: one per profile point, two where a crease splits the normal.
    struct Row {
        Vec2 point, normal;
        float v;
    };
    std::vector<Row> rows;
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(profile[i - 1], profile[i]);
    // A profile running up has the solid on its left (towards the axis): outward is its right.
    auto segNormal = [&](size_t i) {
        const Vec2 t = profile[i + 1] - profile[i];
        return SafeNormalize(Vec2(t.y, -t.x), Vec2(1, 0));
    };
    for (size_t i = 0; i < n; ++i) {
        const float v = along[i] / std::max(along[n - 1], 1e-9f);
        // An end of the profile has only one segment, which then serves for both sides.
        const Vec2 before = i > 0 ? segNormal(i - 1) : segNormal(0);
        const Vec2 after = i + 1 < n ? segNormal(i) : segNormal(n - 2);
        if (profile[i].x <= 1e-7f) {  // on the axis: the normal is straight up or down
            const Vec2 side = i == 0 ? after : before;
            rows.push_back({profile[i], Vec2(0, side.y >= 0 ? 1.0f : -1.0f), v});
        } else if (IsCrease(before, after, creaseDegrees)) {
            // Both rows sit at the same place, so the quads between them have no area and Triangle
            // drops them.
            rows.push_back({profile[i], before, v});
            rows.push_back({profile[i], after, v});
        } else {
            rows.push_back({profile[i], SafeNormalize(before + after, after), v});
        }
    }

    // Each row is a ring of sides + 1 vertices (the last repeats the first at u = 1). A row on
    // the axis has one vertex per side, at the middle of its u span.
    std::vector<std::vector<uint32_t>> rings;
    for (const Row& row : rows) {
        std::vector<uint32_t> ring;
        const bool pole = row.point.x <= 1e-7f;
        // A pole ring gets `sides` vertices, other rings `sides` + 1. That difference in size is
        // how the code below recognises a pole.
        for (int j = 0; j <= sides - (pole ? 1 : 0); ++j) {
            const float u = (float(j) + (pole ? 0.5f : 0.0f)) / float(sides);
            const float angle = j == sides ? 0.0f : 2 * kPi * u;  // the seam repeats the first point exactly
            const Vec3 dir(std::cos(angle), 0, std::sin(angle));
            const Vec3 p = dir * row.point.x + Vec3(0, row.point.y, 0);
            const Vec3 normal = glm::normalize(dir * row.normal.x + Vec3(0, row.normal.y, 0));
            ring.push_back(w.Vertex(p, normal, {u, row.v}));
        }
        rings.push_back(std::move(ring));
    }
    auto at = [&](size_t r, int j) {
        const auto& ring = rings[r];
        return ring.size() == size_t(sides) ? ring[std::min(j, sides - 1)] : ring[j];
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int j = 0; j < sides; ++j) {
            // On a pole both corners of the column are its one vertex; the quad falls to a triangle.
            const bool lowPole = rings[r].size() == size_t(sides), highPole = rings[r + 1].size() == size_t(sides);
            w.Quad(at(r, j), lowPole ? at(r, j) : at(r, j + 1), highPole ? at(r + 1, j) : at(r + 1, j + 1),
                   at(r + 1, j));
        }
    return w.mesh;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides) {
    const float h = height * 0.5f;
    return Lathe({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, sides);
}

// The profile runs from the bottom pole to the top one, and at least 2 rings leave an equator
// between them. Neighbouring segments turn by 180 / rings degrees, so the 90 degree limit keeps
// the surface smooth.
std::shared_ptr<Mesh> Sphere(float radius, int sides, int rings) {
    rings = std::max(2, rings);
    std::vector<Vec2> profile;
    for (int k = 0; k <= rings; ++k) {
        const float a = kPi * float(k) / float(rings);
        profile.push_back({radius * std::sin(a), -radius * std::cos(a)});
    }
    return Lathe(profile, sides, 90.0f);
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int sides, int capRings) {
    capRings = std::max(1, capRings);
    // Half of the straight part, as `height` includes both caps: radius 0.5 and height 2 give 0.5.
    // A height below twice the radius leaves no straight part, and the result is a sphere of that
    // radius.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vec2> profile;
    for (int k = 0; k <= capRings; ++k) {
        const float a = kPi * 0.5f * float(k) / float(capRings);
        profile.push_back({radius * std::sin(a), -straight - radius * std::cos(a)});
    }
    for (int k = 0; k <= capRings; ++k) {
        const float a = kPi * 0.5f * float(k) / float(capRings);
        profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
    }
    return Lathe(profile, sides, 90.0f);
}

std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outlineIn, const ExtrudeOptions& options) {
    MeshWriter w;
    const std::vector<Vec2> outline = CleanOutline(outlineIn);
    const size_t n = outline.size();
    if (n < 3) return w.mesh;
    const float halfDepth = std::abs(options.depth) * 0.5f;
    // Staying just under half the depth leaves a thin straight side between the two bevels.
    const float bevel = Clamp(options.bevel, 0.0f, halfDepth * 0.999f);
    const int bevelSteps = bevel > 0 ? std::max(1, options.bevelSegments) : 0;

    // Per outline point: the miter direction (for insetting) and the side normal(s).
    std::vector<Vec2> edgeNormal(n), miter(n);
    for (size_t i = 0; i < n; ++i) edgeNormal[i] = EdgeNormal(outline[i], outline[(i + 1) % n]);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 before = edgeNormal[(i + n - 1) % n], after = edgeNormal[i];
        const Vec2 dir = SafeNormalize(before + after, after);
        // Dividing by the cosine moves each edge by the full inset, not just the corner. At a
        // square's corner (0, 0) the miter is (-1, -1), so an inset of 0.1 gives (0.1, 0.1). The
        // floor of 0.25 limits the miter to 4 times the inset.
        miter[i] = dir / std::max(glm::dot(dir, after), 0.25f);  // long spikes are capped
    }
    auto inset = [&](size_t i, float by) { return outline[i] - miter[i] * by; };

    // Columns around the outline; a crease repeats its point with each edge's normal.
    struct Column {
        size_t point;
        Vec2 normal;
        float u;
    };
    std::vector<float> along(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) along[i + 1] = along[i] + glm::distance(outline[i], outline[(i + 1) % n]);
    std::vector<Column> columns;
    // Goes one step past the last point so that the first returns at u = 1. If it is a crease, its
    // outgoing normal opens the band and its incoming one closes it, so a square with four creases
    // has 8 columns.
    for (size_t i = 0; i <= n; ++i) {
        const size_t p = i % n;
        const float u = along[i] / along[n];
        const Vec2 before = edgeNormal[(p + n - 1) % n], after = edgeNormal[p];
        if (IsCrease(before, after, options.creaseDegrees)) {
            if (i > 0) columns.push_back({p, before, u});
            if (i < n) columns.push_back({p, after, u});
        } else {
            columns.push_back({p, SafeNormalize(before + after, after), u});
        }
    }

    // Rings from front to back: (inset, z, how much the normal faces the side).
    struct Ring {
        float inset, z, side;
    };
    std::vector<Ring> rings;
    // A quarter circle from the cap to the side. Bevel 0.2, half depth 1 and 2 steps give (inset,
    // z) of (0.2, 1), (0.059, 0.941) and (0, 0.8). Without a bevel there is one ring at the full
    // outline, with its normal straight to the side.
    for (int k = 0; k <= bevelSteps; ++k) {
        const float a = bevelSteps ? kPi * 0.5f * float(k) / float(bevelSteps) : kPi * 0.5f;
        rings.push_back({bevel * (1 - std::sin(a)), halfDepth - bevel * (1 - std::cos(a)), a});
    }
    // The same rings mirrored in reverse order, so the band continues to the back. Taking the
    // angle from pi flips the normal's z and keeps its sideways part.
    for (int k = bevelSteps; k >= 0; --k) {
        const Ring& front = rings[static_cast<size_t>(k)];
        rings.push_back({front.inset, -front.z, kPi - front.side});
    }
    // Measures the band along its section, so v follows the real surface distance over bevels and
    // side.
    std::vector<float> ringAlong(rings.size(), 0.0f);
    for (size_t r = 1; r < rings.size(); ++r)
        ringAlong[r] = ringAlong[r - 1] + std::hypot(rings[r].z - rings[r - 1].z, rings[r].inset - rings[r - 1].inset);

    std::vector<uint32_t> index;
    for (size_t r = 0; r < rings.size(); ++r)
        for (const Column& c : columns) {
            const Vec2 p = inset(c.point, rings[r].inset);
            const float s = std::sin(rings[r].side), f = std::cos(rings[r].side);
            const Vec3 normal = glm::normalize(Vec3(c.normal * s, f));
            index.push_back(w.Vertex(Vec3(p, rings[r].z), normal, {c.u, BandV(ringAlong[r] / ringAlong.back())}));
        }
    w.Grid(index, static_cast<int>(rings.size()), static_cast<int>(columns.size()));

    std::vector<Vec2> cap(n);
    // The same inset as the first and last rings, so the caps meet the band's edges exactly.
    for (size_t i = 0; i < n; ++i) cap[i] = inset(i, bevel);
    Cap(w, cap, {0, 0, 1}, {0.0f, 0.5f}, [&](const Vec2& p) { return Vec3(p, halfDepth); });
    Cap(w, cap, {0, 0, -1}, {0.5f, 0.5f}, [&](const Vec2& p) { return Vec3(p, -halfDepth); });
    return w.mesh;
}

// Joins outlines placed along a path. Point j of one section connects to point j of the next, so
// outlines that start at different corners give a twisted surface.
std::shared_ptr<Mesh> Loft(const std::vector<LoftSection>& sections, const LoftOptions& options) {
    MeshWriter w;
    const size_t count = sections.size();
    const int samples = std::max(3, options.samples);
    if (count < 2) return w.mesh;

    // A frame across the path at every section.
    struct Frame {
        Vec3 right, up, forward;
    };
    std::vector<Frame> frames(count);
    std::vector<float> along(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        // The direction runs from the previous centre to the next one, which averages the bend at
        // inner sections; the ends use their single neighbour.
        const Vec3 next = sections[std::min(i + 1, count - 1)].center, prev = sections[i > 0 ? i - 1 : 0].center;
        Vec3 forward = next - prev;
        forward = glm::length(forward) > 1e-9f ? glm::normalize(forward) : kForward;
        // Removes the part of `up` along the path so that the frame is square. For up +y and
        // forward +z, right becomes +x.
        Vec3 up = options.up - forward * glm::dot(options.up, forward);
        if (glm::length(up) < 1e-6f) up = std::abs(forward.x) < 0.9f ? kRight : kUp;  // path along `up`
        up = glm::normalize(up - forward * glm::dot(up, forward));
        frames[i] = {glm::cross(up, forward), up, forward};
        if (i > 0) along[i] = along[i - 1] + glm::distance(sections[i - 1].center, sections[i].center);
    }
    std::vector<std::vector<Vec2>> outlines(count);
    // Cleaning comes first so that every outline runs counter-clockwise; resampling then gives
    // them equal counts, which the grid needs.
    for (size_t i = 0; i < count; ++i) outlines[i] = ResampleOutline(CleanOutline(sections[i].outline), samples);
    auto place = [&](size_t i, const Vec2& p) {
        return sections[i].center + frames[i].right * p.x + frames[i].up * p.y;
    };

    // Band normals from the grid's neighbours, turned to face away from the outline's inside.
    const int cols = samples + 1;
    std::vector<uint32_t> index;
    for (size_t i = 0; i < count; ++i) {
        const auto& o = outlines[i];
        if (o.size() != size_t(samples)) return std::make_shared<Mesh>();  // an empty outline
        const size_t lo = i > 0 ? i - 1 : 0, hi = std::min(i + 1, count - 1);
        for (int k = 0; k < cols; ++k) {
            // The last column wraps to point 0 and repeats it at u = 1.
            const size_t j = size_t(k % samples), jn = (j + 1) % samples, jp = (j + samples - 1) % samples;
            const Vec3 du = place(i, o[jn]) - place(i, o[jp]);
            const Vec3 dv = place(hi, outlines[hi][j]) - place(lo, outlines[lo][j]);
            const Vec2 out2 = SafeNormalize(EdgeNormal(o[jp], o[j]) + EdgeNormal(o[j], o[jn]), Vec2(1, 0));
            const Vec3 outward = frames[i].right * out2.x + frames[i].up * out2.y;
            // The cross of the directions along the outline and along the path. Its sign depends
            // on how the two run, so it is checked against `outward`, which also replaces it where
            // the surface has no usable slope.
            Vec3 normal = glm::cross(du, dv);
            normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : outward;
            if (glm::dot(normal, outward) < 0) normal = -normal;
            const float u = float(k) / float(samples);
            index.push_back(w.Vertex(place(i, o[j]), normal, {u, BandV(along[i] / std::max(along.back(), 1e-9f))}));
        }
    }
    w.Grid(index, static_cast<int>(count), cols);
    if (options.capped) {
        // The path leads into the first section and out of the last, so the front cap faces
        // backwards along it and the other forwards.
        Cap(w, outlines.front(), -frames.front().forward, {0.0f, 0.5f}, [&](const Vec2& p) { return place(0, p); });
        Cap(w, outlines.back(), frames.back().forward, {0.5f, 0.5f},
            [&](const Vec2& p) { return place(count - 1, p); });
    }
    return w.mesh;
}

}  // namespace eng::build
