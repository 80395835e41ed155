#include "platform/render/builders/mesh_asset.h"

#include <functional>
#include <map>

#include "platform/core/assets.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/image/json_params.h"
#include "platform/render/mesh.h"

namespace eng {
namespace {

// Ceilings on what a file can ask for, so a typo cannot take the memory or the time: counts per
// round, points per outline (the cap triangulation is quadratic and worse), and the vertices that
// the whole mesh ends with.
constexpr int kMaxSides = 1024;
constexpr int kMaxRoundSteps = 64;  // segments of a rounded edge, rings of a capsule's cap, bevel steps
constexpr size_t kMaxOutlinePoints = 1024;
constexpr size_t kMaxVertices = size_t(1) << 20;

std::vector<Vec2> Outline(JsonParams& p, const std::string& name, size_t minPoints) {
    const auto points = p.Require<std::vector<Vec2>>(name);
    if (points.size() < minPoints) p.Fail(name, "needs at least " + std::to_string(minPoints) + " points");
    if (points.size() > kMaxOutlinePoints) p.Fail(name, "holds more than " + std::to_string(kMaxOutlinePoints) + " points");
    return points;
}

int Sides(JsonParams& p, const char* name = "sides") { return p.Between(name, 3, kMaxSides, 24); }

// Refuses before building when the mesh would hold more than kMaxVertices.
void CheckVertices(JsonParams& p, const std::string& name, size_t estimate) {
    if (estimate > kMaxVertices)
        p.Fail(name, "would make about " + std::to_string(estimate) + " vertices, more than " + std::to_string(kMaxVertices));
}

Vec3 Size(JsonParams& p) {
    const Vec3 size = p.Get<Vec3>("size", {1, 1, 1});
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) p.Fail("size", "every side must be greater than 0");
    return size;
}

using Builder = std::function<std::shared_ptr<Mesh>(JsonParams&)>;
const std::map<std::string, Builder>& Builders();
std::shared_ptr<Mesh> BuildParts(JsonParams& p);

const std::map<std::string, Builder>& Builders() {
    static const std::map<std::string, Builder> builders = {
        {"box", [](JsonParams& p) { return build::Box(Size(p)); }},
        {"grid",
         [](JsonParams& p) {
             const Vec2 size = p.Get<Vec2>("size", {1, 1});
             if (!(size.x > 0 && size.y > 0)) p.Fail("size", "both sides must be greater than 0");
             return build::Grid(size, p.AtLeast("columns", 1, 1), p.AtLeast("rows", 1, 1));
         }},
        {"roundedBox",
         [](JsonParams& p) {
             const Vec3 size = Size(p);
             return build::RoundedBox(size, p.AtLeast("radius", 0.0f, 0.1f), p.Between("segments", 1, kMaxRoundSteps, 4));
         }},
        {"cylinder",
         [](JsonParams& p) {
             return build::Cylinder(p.Positive("radius", 0.5f), p.Positive("height", 1), Sides(p));
         }},
        {"sphere",
         [](JsonParams& p) {
             const float radius = p.Positive("radius", 0.5f);
             const int sides = Sides(p), rings = p.Between("rings", 2, kMaxSides, 16);
             CheckVertices(p, "rings", size_t(sides + 1) * size_t(rings + 1));
             return build::Sphere(radius, sides, rings);
         }},
        {"capsule",
         [](JsonParams& p) {
             return build::Capsule(p.Positive("radius", 0.5f), p.Positive("height", 2), Sides(p),
                                   p.Between("capRings", 1, kMaxRoundSteps, 6));
         }},
        {"lathe",
         [](JsonParams& p) {
             const auto profile = Outline(p, "profile", 2);
             for (const Vec2& q : profile)
                 if (q.x < 0) p.Fail("profile", "a radius cannot be negative");
             const int sides = Sides(p);
             CheckVertices(p, "sides", 2 * profile.size() * size_t(sides + 1));  // a crease doubles a row
             return build::Lathe(profile, sides, p.Get<float>("crease", 40));
         }},
        {"extrude",
         [](JsonParams& p) {
             const auto outline = Outline(p, "outline", 3);
             build::ExtrudeOptions o;
             o.depth = p.Positive("depth", o.depth);
             o.bevel = p.AtLeast("bevel", 0.0f, o.bevel);
             o.bevelSegments = p.Between("bevelSegments", 1, kMaxRoundSteps, o.bevelSegments);
             o.creaseDegrees = p.Get<float>("crease", o.creaseDegrees);
             return build::Extrude(outline, o);
         }},
        {"loft",
         [](JsonParams& p) {
             if (!p.Has("sections")) p.Fail("sections", "missing");
             std::vector<build::LoftSection> sections;
             LoadContext& ctx = p.Context();
             {
                 FieldScope scope(ctx, "sections");
                 const Json& list = p.Raw("sections");
                 if (!list.is_array() || list.size() < 2) ctx.Fail("expected at least two sections");
                 if (list.size() > kMaxOutlinePoints) ctx.Fail("holds more than " + std::to_string(kMaxOutlinePoints) + " sections");
                 for (size_t i = 0; i < list.size(); ++i) {
                     FieldScope item(ctx, std::string("[").append(std::to_string(i)).append("]"));
                     JsonParams s(list[i], ctx, {});
                     sections.push_back({s.Get<Vec3>("center", Vec3(0)), Outline(s, "outline", 3)});
                     s.Finish();
                 }
             }
             build::LoftOptions o;
             o.samples = p.Between("samples", 3, static_cast<int>(kMaxOutlinePoints), o.samples);
             CheckVertices(p, "samples", sections.size() * size_t(o.samples + 1) + 2 * size_t(o.samples));
             o.up = p.Get<Vec3>("up", o.up);
             o.capped = p.Get<bool>("capped", o.capped);
             return build::Loft(sections, o);
         }},
        {"parts", BuildParts},
    };
    return builders;
}

// Builder shapes placed in one mesh, each by its own pose. Parts that name the same "subMesh"
// share it, so one renderer draws the parts with as many materials as there are sub-meshes.
std::shared_ptr<Mesh> BuildParts(JsonParams& p) {
    LoadContext& ctx = p.Context();
    FieldScope scope(ctx, "parts");
    const Json& list = p.Raw("parts");
    if (!list.is_array() || list.empty()) ctx.Fail("expected a list of parts");
    struct Placed {
        int subMesh;
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Placed> placed;
    int lastSubMesh = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, i);
        JsonParams part(list[i], ctx, {});
        const std::string name = part.Get<std::string>("builder", "");
        const auto it = Builders().find(name);
        if (name == "parts" || it == Builders().end()) part.Fail("builder", "unknown part builder \"" + name + "\"");
        const Vec3 position = part.Get<Vec3>("position", Vec3(0));
        const Quat rotation = QuatFromEuler(part.Get<Vec3>("euler", Vec3(0)));
        const Vec3 scale = part.Get<Vec3>("scale", Vec3(1));
        if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) part.Fail("scale", "every axis must be greater than 0");
        const int subMesh = part.AtLeast("subMesh", 0, 0);
        std::shared_ptr<Mesh> mesh = it->second(part);
        part.Finish();
        for (Vec3& v : mesh->vertices) v = position + rotation * (v * scale);
        for (Vec3& n : mesh->normals) n = glm::normalize(rotation * (n / scale));
        lastSubMesh = std::max(lastSubMesh, subMesh);
        placed.push_back({subMesh, std::move(mesh)});
    }
    auto out = std::make_shared<Mesh>();
    for (int s = 0; s <= lastSubMesh; ++s) {
        SubMesh range{static_cast<uint32_t>(out->triangles.size()), 0};
        for (const Placed& part : placed) {
            if (part.subMesh != s) continue;
            const Mesh& m = *part.mesh;
            const uint32_t base = static_cast<uint32_t>(out->vertices.size());
            out->vertices.insert(out->vertices.end(), m.vertices.begin(), m.vertices.end());
            out->normals.insert(out->normals.end(), m.normals.begin(), m.normals.end());
            out->uv.insert(out->uv.end(), m.uv.begin(), m.uv.end());
            out->normals.resize(out->vertices.size(), Vec3(0, 1, 0));
            out->uv.resize(out->vertices.size(), Vec2(0));
            for (uint32_t index : m.triangles) out->triangles.push_back(base + index);
        }
        range.count = static_cast<uint32_t>(out->triangles.size()) - range.start;
        if (range.count == 0) ctx.Fail("sub-mesh " + std::to_string(s) + " has no part");
        out->subMeshes.push_back(range);
    }
    return out;
}

void Validate(const Mesh& m, LoadContext& ctx) {
    auto fail = [&](const char* field, const std::string& message) {
        FieldScope scope(ctx, field);
        ctx.Fail(message);
    };
    if (m.vertices.size() > kMaxVertices) fail("vertices", "holds more than " + std::to_string(kMaxVertices));
    if (m.triangles.size() > 6 * kMaxVertices) fail("triangles", "holds more than " + std::to_string(6 * kMaxVertices) + " indices");
    if (m.triangles.size() % 3 != 0) fail("triangles", "holds three indices per triangle");
    for (size_t i = 0; i < m.triangles.size(); ++i)
        if (m.triangles[i] >= m.vertices.size())
            fail("triangles", "index " + std::to_string(m.triangles[i]) + " at [" + std::to_string(i) +
                                  "] is past the " + std::to_string(m.vertices.size()) + " vertices");
    const size_t n = m.vertices.size();
    if (!m.uv.empty() && m.uv.size() != n) fail("uv", "needs one entry per vertex");
    if (!m.normals.empty() && m.normals.size() != n) fail("normals", "needs one entry per vertex");
    if (!m.colors.empty() && m.colors.size() != n) fail("colors", "needs one entry per vertex");
    for (const SubMesh& s : m.subMeshes)
        if (s.start % 3 != 0 || s.count % 3 != 0 || s.start > m.triangles.size() || s.count > m.triangles.size() - s.start)
            fail("subMeshes", "a range must hold whole triangles within the triangle list");
}

}  // namespace

std::shared_ptr<Mesh> MeshFromJson(const Json& doc, LoadContext& ctx) {
    if (!doc.is_object()) ctx.Fail("expected an object");
    std::shared_ptr<Mesh> mesh;
    if (doc.contains("builder")) {
        JsonParams params(doc, ctx);
        const std::string name = params.Get<std::string>("builder", "");
        const auto it = Builders().find(name);
        if (it == Builders().end()) {
            std::string known;
            for (const auto& [key, _] : Builders()) known += (known.empty() ? "" : ", ") + key;
            params.Fail("builder", "unknown builder \"" + name + "\" (" + known + ")");
        }
        mesh = it->second(params);
        params.Finish();
    } else {
        for (const char* list : {"vertices", "uv", "normals", "colors"})
            if (doc.contains(list) && doc[list].is_array() && doc[list].size() > kMaxVertices) {
                FieldScope scope(ctx, list);
                ctx.Fail("holds more than " + std::to_string(kMaxVertices) + " entries");
            }
        mesh = std::make_shared<Mesh>();
        Mesh::StaticType().LoadFields(mesh.get(), doc, ctx, {"type"});
        Validate(*mesh, ctx);
        if (mesh->normals.empty()) mesh->RecalculateNormals();
    }
    mesh->MarkChanged();
    return mesh;
}

namespace {
const bool kMeshLoader = [] {
    assets::RegisterJsonLoader(Mesh::StaticType(), [](const Json& doc, LoadContext& ctx) {
        return std::static_pointer_cast<Asset>(MeshFromJson(doc, ctx));
    });
    return true;
}();
}  // namespace

}  // namespace eng
