/*
 * Builds meshes with the build functions and judges them by their geometry instead of by stored
 * vertex lists. The parameterised SolidTest takes each closed solid through the shared checks
 * (well formed, watertight, uv without overlap) and then compares its signed volume with a figure
 * worked out by formula. Shapes outside that table, such as the flat grid, the curved loft and the
 * open bowl, get tests of their own that check counts, positions or normals. The polygon tests
 * check triangulation and resampling directly, without a mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/render/builders/mesh_builders.h"
#include "platform/render/mesh.h"

namespace mesh_builders_test {
using namespace eng;

constexpr float kPi = 3.14159265358979f;

// Signed volume by the divergence theorem: positive only if every triangle faces outwards, and
// equal to the solid's volume only if the surface is closed.
float SignedVolume(const Mesh& m) {
    // Each term is six times the signed volume of the tetrahedron from the origin to one triangle,
    // hence the division by 6 at the end. For (1,0,0), (0,1,0), (0,0,1) the term is 1 and the
    // volume 1/6. The sum is kept in double so that adding many small float terms loses little.
    double v = 0;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        const Vec3 &a = m.vertices[m.triangles[i]], &b = m.vertices[m.triangles[i + 1]],
                   &c = m.vertices[m.triangles[i + 2]];
        v += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(v / 6);
}

// Every edge, welded by position, is used once in each direction: no holes, no cracks, no flips.
void ExpectWatertight(const Mesh& m) {
    using Key = std::tuple<float, float, float, float, float, float>;
    // Keys compare positions exactly, with no tolerance, so vertices that are split for normals or
    // uv still weld, but only if a builder gives them identical coordinates.
    std::map<Key, int> edges;
    auto key = [&](uint32_t a, uint32_t b) {
        const Vec3 &p = m.vertices[a], &q = m.vertices[b];
        return Key{p.x, p.y, p.z, q.x, q.y, q.z};
    };
    // The (e + 1) % 3 closes the loop: a triangle a, b, c adds the directed edges a to b, b to c
    // and c to a.
    for (size_t i = 0; i < m.triangles.size(); i += 3)
        for (int e = 0; e < 3; ++e) ++edges[key(m.triangles[i + e], m.triangles[i + (e + 1) % 3])];
    int open = 0;
    for (const auto& [k, count] : edges) {
        const auto& [x0, y0, z0, x1, y1, z1] = k;
        // Counts are compared instead of being required to equal one, so an edge shared by more
        // than two faces passes as long as both directions balance.
        const auto back = edges.find(Key{x1, y1, z1, x0, y0, z0});
        if (back == edges.end() || back->second != count) ++open;
    }
    EXPECT_EQ(open, 0);
}

// uv triangles rasterised on a grid: no cell centre may be covered twice.
void ExpectUvDoesNotOverlap(const Mesh& m) {
    constexpr int kGrid = 256;
    std::vector<int> hits(kGrid * kGrid, 0);
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        // Scaling by the grid size makes one cell one unit wide, so the centre of cell x lies at x
        // + 0.5.
        const Vec2 a = m.uv[m.triangles[i]] * float(kGrid), b = m.uv[m.triangles[i + 1]] * float(kGrid),
                   c = m.uv[m.triangles[i + 2]] * float(kGrid);
        // Twice the signed area. Dividing by it in side() gives the same sign for either winding,
        // so mirrored uv triangles are tested like the others, and the results are barycentric
        // weights: side(a, b) is 0 on that edge and 1 at c.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A triangle collapsed in uv covers no cell, and dividing by its area would give
        // meaningless weights.
        if (std::abs(area) < 1e-9f) continue;
        const Vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        // The clamp matters at the border: a uv of exactly 1 scales to 256, while the last cell is
        // 255.
        for (int y = std::max(0, int(lo.y)); y <= std::min(kGrid - 1, int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x <= std::min(kGrid - 1, int(hi.x)); ++x) {
                const Vec2 p(x + 0.5f, y + 0.5f);
                auto side = [&](const Vec2& s, const Vec2& t) {
                    return ((t.x - s.x) * (p.y - s.y) - (t.y - s.y) * (p.x - s.x)) / area;
                };
                // The small margin leaves out centres lying on an edge. Without it, two neighbours
                // sharing that edge could both claim the cell and look like an overlap.
                if (side(a, b) > 1e-3f && side(b, c) > 1e-3f && side(c, a) > 1e-3f) ++hits[y * kGrid + x];
            }
    }
    // Zero hits are fine: the layout may leave gaps, it just may not use a cell twice.
    EXPECT_LE(*std::max_element(hits.begin(), hits.end()), 1);
}

// The order of the checks matters: the sizes and the index range are asserted first, because the
// last loop reads vertices and normals through those indices and a failed ASSERT leaves this
// function at once.
void ExpectWellFormed(const Mesh& m) {
    ASSERT_FALSE(m.triangles.empty());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (uint32_t i : m.triangles) ASSERT_LT(i, m.vertices.size());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Vec2& t : m.uv) {
        ASSERT_GE(t.x, 0.0f);
        ASSERT_LE(t.x, 1.0f);
        ASSERT_GE(t.y, 0.0f);
        ASSERT_LE(t.y, 1.0f);
    }
    // Each triangle's winding agrees with the normals it is shaded with.
    int against = 0;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        const uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        // For counter-clockwise corners this cross product points towards the viewer, which makes
        // it the outward side the normals have to share.
        const Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // Zero counts as a failure too, so a triangle with no area is reported here, although the
        // edge check would accept it.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++against;
    }
    EXPECT_EQ(against, 0);
}

// Corners run counter-clockwise from (-h, -h) around the origin. The loft and resampling tests
// depend on both the starting corner and the direction.
std::vector<Vec2> Square(float side) {
    const float h = side / 2;
    return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

// One row of the table. The mesh is made by a function so that the builder runs inside the test
// and not while the table is being registered.
struct SolidCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    float volume;
    float tolerance;  // relative: facets cut a little off round solids
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.name; }

class SolidTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidTest, IsClosedOutwardFacingAndPaintable) {
    const SolidCase& c = GetParam();
    const auto mesh = c.build();
    ASSERT_TRUE(mesh);
    ExpectWellFormed(*mesh);
    ExpectWatertight(*mesh);
    ExpectUvDoesNotOverlap(*mesh);
    // The tolerance is scaled by the volume: 0.01 on a volume of 2 allows an error of 0.02.
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance);
}

// Splits the solid into an inner box shrunk by r on every side, six slabs of thickness r, quarter
// cylinders along the edges (four per axis make one full cylinder) and eight corner pieces that
// make one sphere. For {1, 0.6, 2} and r = 0.2 the inner box is {0.6, 0.2, 1.6} and the sum is
// about 1.087. It holds only while 2r is no longer than the shortest side.
float RoundedBoxVolume(Vec3 s, float r) {
    const Vec3 in = s - Vec3(2 * r);
    return in.x * in.y * in.z + 2 * r * (in.x * in.y + in.y * in.z + in.x * in.z) + kPi * r * r * (in.x + in.y + in.z) +
           4.0f / 3 * kPi * r * r * r;
}

// An L-shaped (concave) outline, area 3, clockwise on purpose.
const std::vector<Vec2> kEll = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};

// Flat-sided solids get tight tolerances, since their volume is exact up to rounding. Round ones
// get one or two percent, because flat facets cut inside the true surface. The last argument turns
// the name into part of the test name, so names must be unique and hold only letters and digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Builders, SolidTest,
    ::testing::Values(
        SolidCase{"Box",
                  [] {
                      return build::Box({1, 2, 3});
                  },
                  6.0f, 1e-5f},
        SolidCase{"RoundedBox",
                  [] {
                      return build::RoundedBox({1, 0.6f, 2}, 0.2f, 6);
                  },
                  RoundedBoxVolume({1, 0.6f, 2}, 0.2f), 0.01f},
        SolidCase{"RoundedBoxFullyRound",
                  [] {
                      // The radius is half the side, so the inner box shrinks to a point and a
                      // sphere of radius 0.5 remains: 4/3 pi / 8, about 0.524.
                      return build::RoundedBox({1, 1, 1}, 0.5f, 8);
                  },
                  4.0f / 3 * kPi / 8, 0.02f},
        SolidCase{"Cylinder", [] { return build::Cylinder(0.5f, 2, 48); }, kPi * 0.25f * 2, 0.01f},
        SolidCase{"Sphere", [] { return build::Sphere(1, 48, 32); }, 4.0f / 3 * kPi, 0.01f},
        SolidCase{"Capsule", [] { return build::Capsule(0.5f, 2, 48, 8); }, kPi * 0.25f + 4.0f / 3 * kPi * 0.125f,
                  0.01f},
        SolidCase{"LatheCone",
                  [] {
                      // Points are radius and height: out along the base to radius 1, then up to
                      // the axis at height 1. Both ends lie on the axis, which closes the cone.
                      return build::Lathe({{0, 0}, {1, 0}, {0, 1}}, 64);
                  },
                  kPi / 3, 0.01f},
        SolidCase{"ExtrudeConcave", [] { return build::Extrude(kEll, {.depth = 0.5f}); }, 1.5f, 1e-5f},
        SolidCase{"ExtrudeBevelled",
                  [] { return build::Extrude(Square(1), {.depth = 1, .bevel = 0.1f, .bevelSegments = 6}); },
                  // Each of the eight bevelled edges loses (1 - pi/4) b^2 of cross-section.
                  1.0f - 8 * (1 - kPi / 4) * 0.01f, 0.01f},
        SolidCase{"LoftStraight",
                  [] {
                      // Different point counts on purpose: both are resampled to the same ring.
                      std::vector<Vec2> fine = Square(1);
                      // The extra point is the middle of the bottom side, so the outline has five
                      // points but the same shape, and the volume stays 1 x 1 x 2.
                      fine.insert(fine.begin() + 1, Vec2(0, -0.5f));
                      return build::Loft({{{0, 0, 0}, Square(1)}, {{0, 0, 1}, fine}, {{0, 0, 2}, Square(1)}},
                                         {.samples = 16});
                  },
                  2.0f, 1e-4f},
        SolidCase{"LoftTapered",
                  [] {
                      // With the formula below: 3/3 x (4 + 1 + 2) = 7.
                      return build::Loft({{{0, 0, 0}, Square(2)}, {{0, 0, 3}, Square(1)}}, {.samples = 8});
                  },
                  // A frustum of squares: h/3 (A1 + A2 + sqrt(A1 A2)).
                  7.0f, 1e-4f}),
    [](const auto& info) { return std::string(info.param.name); });

// The glue layers' sheet: its front faces +z everywhere and uv spans it corner to corner.
TEST(GridTest, FacesPlusZWithUvAcross) {
    // Four columns and three rows of cells need five by four vertices, and each cell is two
    // triangles.
    const auto grid = build::Grid({4, 2}, 4, 3);
    ASSERT_EQ(grid->vertices.size(), 5u * 4u);
    EXPECT_EQ(grid->TriangleCount(), 4u * 3u * 2u);
    for (size_t i = 0; i < grid->triangles.size(); i += 3) {
        const Vec3 &a = grid->vertices[grid->triangles[i]], &b = grid->vertices[grid->triangles[i + 1]],
                   &c = grid->vertices[grid->triangles[i + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).z, 0) << i / 3;
    }
    // The sheet is centred on the origin, so a size of 4 by 2 runs from (-2, -1) to (2, 1). These
    // lines also fix the vertex order: lower corner first, opposite corner last.
    EXPECT_EQ(grid->vertices.front(), Vec3(-2, -1, 0));
    EXPECT_EQ(grid->uv.front(), Vec2(0, 0));
    EXPECT_EQ(grid->vertices.back(), Vec3(2, 1, 0));
    EXPECT_EQ(grid->uv.back(), Vec2(1, 1));
}

TEST(LoftTest, CurvedPathStaysClosedAndOutward) {
    std::vector<build::LoftSection> sections;
    for (int i = 0; i <= 8; ++i) {
        // The path is a quarter circle of radius 2 in the xz plane, from (0, 0, 2) to (2, 0, 0).
        const float a = kPi * 0.5f * float(i) / 8;
        // The ring swells from 0.3 at the ends to 0.4 halfway, where sin(2a) is 1, so bend and
        // taper are tested together.
        const float r = 0.3f + 0.1f * std::sin(a * 2);
        std::vector<Vec2> ring;
        for (int k = 0; k < 12; ++k) ring.push_back(r * Vec2(std::cos(k * kPi / 6), std::sin(k * kPi / 6)));
        sections.push_back({{2 * std::sin(a), 0, 2 * std::cos(a)}, ring});
    }
    const auto mesh = build::Loft(sections, {.samples = 24});
    ExpectWellFormed(*mesh);
    ExpectWatertight(*mesh);
    // Only the sign is checked, which is enough to show that the surface is not inside out.
    EXPECT_GT(SignedVolume(*mesh), 0.0f);
}

TEST(LatheTest, OpenProfileKeepsItsNormalsOutward) {
    // A bowl open at the top: not closed, but still shaded from the outside.
    const auto mesh = build::Lathe({{0, 0}, {0.5f, 0.1f}, {0.8f, 0.6f}}, 16);
    ExpectWellFormed(*mesh);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec3& p = mesh->vertices[i];
        // Skips the bottom, where the bowl meets the axis and has no outward horizontal direction.
        // Of the profile heights 0, 0.1 and 0.6 only the rim is left.
        if (p.y < 0.2f) continue;
        EXPECT_GT(glm::dot(mesh->normals[i], Vec3(p.x, 0, p.z)), 0);
    }
}

TEST(LatheTest, CreasesGetHardNormals) {
    // The cylinder's rim: one vertex faces the cap, its twin faces the side.
    const auto mesh = build::Cylinder(1, 2, 8);
    // Two flags are needed because no single normal can set both. A normal averaged over the
    // crease, leaning about halfway, would set neither.
    bool capFacing = false, sideFacing = false;
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
        if (std::abs(mesh->vertices[i].y - 1) < 1e-6f &&
            std::abs(glm::length(Vec2(mesh->vertices[i].x, mesh->vertices[i].z)) - 1) < 1e-5f) {
            capFacing |= mesh->normals[i].y > 0.999f;
            sideFacing |= std::abs(mesh->normals[i].y) < 1e-5f;
        }
    EXPECT_TRUE(capFacing);
    EXPECT_TRUE(sideFacing);
}

TEST(PolygonTest, TriangulationCoversConcaveOutlinesExactly) {
    const std::vector<std::vector<Vec2>> outlines = {
        kEll,
        {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}},                          // a notch reaching inside
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},  // collinear runs
    };
    for (const auto& outline : outlines) {
        const auto tris = build::TriangulatePolygon(outline);
        // A simple polygon of n points splits into n - 2 triangles, so the six-point outline gives
        // 4 triangles and 12 indices. Points on a straight run count too.
        ASSERT_EQ(tris.size(), (outline.size() - 2) * 3);
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const float a = build::SignedArea({outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]});
            // Every triangle must come out counter-clockwise even if the outline was clockwise.
            // The slack admits the flat triangles that collinear points can give.
            EXPECT_GE(a, -1e-6f);
            area += a;
        }
        // As no triangle counts negatively, pieces that overlap or spill over the notch would push
        // the sum above the outline's area, for example above 8 for the second outline.
        EXPECT_NEAR(area, std::abs(build::SignedArea(outline)), 1e-5f);
    }
}

TEST(PolygonTest, ResampleKeepsPointsOnTheOutlineEvenlySpaced) {
    // The perimeter is 8, so eight points lie 1 apart and fall in turn on a corner and the middle
    // of a side.
    const auto points = build::ResampleOutline(Square(2), 8);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], Vec2(-1, -1));
    for (size_t i = 0; i < points.size(); ++i) {
        // On this square's outline the larger of |x| and |y| is exactly 1; a point cutting a
        // corner would give less.
        EXPECT_NEAR(std::max(std::abs(points[i].x), std::abs(points[i].y)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(points[i], points[(i + 1) % 8]), 1.0f, 1e-5f);
    }
}

}  // namespace mesh_builders_test
