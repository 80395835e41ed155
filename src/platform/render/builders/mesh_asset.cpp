/*
 * Turns a mesh description in JSON into a Mesh, either by running a named shape builder with
 * checked parameters or by taking vertex and index lists as written. MeshFromTextQuickly scans the
 * raw text and returns null for files it declines, while MeshFromJson works on a parsed document
 * and covers both kinds. Lists from either route pass through FinishArrays, whereas builder output
 * goes straight to MarkChanged. Bad input is reported through the Fail calls, and the code after a
 * check goes on as if it held, so Fail must not return. A static initialiser at the end registers
 * both routes with the asset system.
 */
#include "platform/render/builders/mesh_asset.h"

#include <algorithm>
#include <cfloat>
#include <cctype>
#include <charconv>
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
// Also bounds the number of loft sections and the samples per section.
constexpr size_t kMaxOutlinePoints = 1024;
// 2^20 = 1,048,576. The index ceiling in Validate is derived from it, so raising it raises both.
constexpr size_t kMaxVertices = size_t(1) << 20;

// Both bounds are inclusive: 1024 points pass and 1025 fail. Only the count is checked here; rules
// on the values, such as the lathe's radius, stay with the builder entry.
std::vector<Vec2> Outline(JsonParams& p, const std::string& name, size_t minPoints) {
    const auto points = p.Require<std::vector<Vec2>>(name);
    if (points.size() < minPoints) p.Fail(name, "needs at least " + std::to_string(minPoints) + " points");
    if (points.size() > kMaxOutlinePoints) p.Fail(name, "holds more than " + std::to_string(kMaxOutlinePoints) + " points");
    return points;
}

int Sides(JsonParams& p, const char* name = "sides") { return p.Between(name, 3, kMaxSides, 24); }

// Refuses before building when the mesh would hold more than kMaxVertices.
void CheckVertices(JsonParams& p, const std::string& name, size_t estimate) {
    // Callers must widen to size_t before multiplying, so that the estimate itself cannot overflow
    // int. An estimate equal to the ceiling passes.
    if (estimate > kMaxVertices)
        p.Fail(name, "would make about " + std::to_string(estimate) + " vertices, more than " + std::to_string(kMaxVertices));
}

// The test is written as a negated "all greater than 0" so that a NaN side fails too, since
// comparisons with NaN are false.
Vec3 Size(JsonParams& p) {
    const Vec3 size = p.Get<Vec3>("size", {1, 1, 1});
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) p.Fail("size", "every side must be greater than 0");
    return size;
}

using Builder = std::function<std::shared_ptr<Mesh>(JsonParams&)>;
// Declared ahead because the two refer to each other: the table holds BuildParts, and BuildParts
// looks up its shapes in the table.
const std::map<std::string, Builder>& Builders();
std::shared_ptr<Mesh> BuildParts(JsonParams& p);

// The table is built on the first call, so it does not depend on the order of static
// initialisation. An entry reads its own fields and builds; the caller then calls Finish on the
// same JsonParams, so an entry must not do it itself.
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
             // The per-count limits alone do not keep a sphere under the ceiling: 1024 sides with
             // 1022 rings gives 1025 * 1023 = 1,048,575 and passes, one more ring gives 1,049,600
             // and fails. The defaults give 25 * 17 = 425.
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
             // x is the distance from the axis, so 0 is allowed and lets a profile touch the axis.
             for (const Vec2& q : profile)
                 if (q.x < 0) p.Fail("profile", "a radius cannot be negative");
             const int sides = Sides(p);
             // Assumes the worst case, a crease at each profile point: 10 points and 24 sides
             // count as 2 * 10 * 25 = 500, even if the crease angle ends up splitting fewer rows.
             CheckVertices(p, "sides", 2 * profile.size() * size_t(sides + 1));  // a crease doubles a row
             return build::Lathe(profile, sides, p.Get<float>("crease", 40));
         }},
        {"extrude",
         [](JsonParams& p) {
             const auto outline = Outline(p, "outline", 3);
             // The struct's own initial values serve as the defaults for absent fields, so
             // changing them in ExtrudeOptions changes what existing files produce.
             build::ExtrudeOptions o;
             o.depth = p.Positive("depth", o.depth);
             o.bevel = p.AtLeast("bevel", 0.0f, o.bevel);
             o.bevelSegments = p.Between("bevelSegments", 1, kMaxRoundSteps, o.bevelSegments);
             o.creaseDegrees = p.Get<float>("crease", o.creaseDegrees);
             return build::Extrude(outline, o);
         }},
        {"loft",
         [](JsonParams& p) {
             // The list is fetched with Raw and walked by hand, as its entries are objects, so its
             // presence has to be checked here first.
             if (!p.Has("sections")) p.Fail("sections", "missing");
             std::vector<build::LoftSection> sections;
             LoadContext& ctx = p.Context();
             {
                 // The braces end this scope before "samples" and the later fields are read, so
                 // that errors in those are not reported as lying under "sections".
                 FieldScope scope(ctx, "sections");
                 const Json& list = p.Raw("sections");
                 if (!list.is_array() || list.size() < 2) ctx.Fail("expected at least two sections");
                 if (list.size() > kMaxOutlinePoints) ctx.Fail("holds more than " + std::to_string(kMaxOutlinePoints) + " sections");
                 for (size_t i = 0; i < list.size(); ++i) {
                     FieldScope item(ctx, std::string("[").append(std::to_string(i)).append("]"));
                     // Each section gets its own JsonParams, finished separately, so its fields
                     // are checked on their own and not against the loft's.
                     JsonParams s(list[i], ctx, {});
                     sections.push_back({s.Get<Vec3>("center", Vec3(0)), Outline(s, "outline", 3)});
                     s.Finish();
                 }
             }
             build::LoftOptions o;
             o.samples = p.Between("samples", 3, static_cast<int>(kMaxOutlinePoints), o.samples);
             // Needs the section count, hence its place after the list. Two sections with 32
             // samples count as 2 * 33 + 64 = 130. The last term is included even when "capped"
             // turns out false, so the estimate errs on the high side.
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
    // Built parts are kept aside and merged later: a sub-mesh is one contiguous index range, while
    // parts sharing it may stand anywhere in the list.
    struct Placed {
        int subMesh;
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Placed> placed;
    int lastSubMesh = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, i);
        JsonParams part(list[i], ctx, {});
        // A missing "builder" reads as an empty name, which is not in the table and so fails like
        // an unknown one.
        const std::string name = part.Get<std::string>("builder", "");
        const auto it = Builders().find(name);
        // "parts" is in the table but refused here, so a part cannot hold parts and the recursion
        // ends at one level.
        if (name == "parts" || it == Builders().end()) part.Fail("builder", "unknown part builder \"" + name + "\"");
        const Vec3 position = part.Get<Vec3>("position", Vec3(0));
        const Quat rotation = QuatFromEuler(part.Get<Vec3>("euler", Vec3(0)));
        const Vec3 scale = part.Get<Vec3>("scale", Vec3(1));
        // A zero would divide the normals by zero below, and a negative axis could mirror the
        // shape and turn its triangles inside out.
        if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) part.Fail("scale", "every axis must be greater than 0");
        const int subMesh = part.AtLeast("subMesh", 0, 0);
        // The builder reads its fields from the same object as the pose, so Finish may come only
        // after both have been read.
        std::shared_ptr<Mesh> mesh = it->second(part);
        part.Finish();
        // Scale first, then rotation, then position: with scale 2, no rotation and position (0, 3,
        // 0), the vertex (1, 0, 0) lands on (2, 3, 0). The mesh is changed in place, so a builder
        // must return a fresh one, not a shared one.
        for (Vec3& v : mesh->vertices) v = position + rotation * (v * scale);
        // Normals take the inverse scale to stay perpendicular to a stretched surface. With scale
        // (2, 1, 1), the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and about (0.447,
        // 0.894, 0) once normalised.
        for (Vec3& n : mesh->normals) n = glm::normalize(rotation * (n / scale));
        lastSubMesh = std::max(lastSubMesh, subMesh);
        placed.push_back({subMesh, std::move(mesh)});
    }
    auto out = std::make_shared<Mesh>();
    for (int s = 0; s <= lastSubMesh; ++s) {
        SubMesh range{static_cast<uint32_t>(out->triangles.size()), 0};
        // Goes over the whole list once per sub-mesh, so parts of one sub-mesh keep their file
        // order.
        for (const Placed& part : placed) {
            if (part.subMesh != s) continue;
            const Mesh& m = *part.mesh;
            // Taken before this part's vertices are appended: it is what shifts the part's
            // indices. After a part of 24 vertices, index 5 of the next becomes 29.
            const uint32_t base = static_cast<uint32_t>(out->vertices.size());
            out->vertices.insert(out->vertices.end(), m.vertices.begin(), m.vertices.end());
            out->normals.insert(out->normals.end(), m.normals.begin(), m.normals.end());
            out->uv.insert(out->uv.end(), m.uv.begin(), m.uv.end());
            // Pads for a part that came without normals or uv. Without this, the next part's
            // entries would slide onto the wrong vertices.
            out->normals.resize(out->vertices.size(), Vec3(0, 1, 0));
            out->uv.resize(out->vertices.size(), Vec2(0));
            for (uint32_t index : m.triangles) out->triangles.push_back(base + index);
        }
        range.count = static_cast<uint32_t>(out->triangles.size()) - range.start;
        // Sub-mesh numbers must run from 0 without gaps: parts using 0 and 2 fail at 1. This also
        // stops the loop at the first gap when a file names a huge number.
        if (range.count == 0) ctx.Fail("sub-mesh " + std::to_string(s) + " has no part");
        out->subMeshes.push_back(range);
    }
    return out;
}

// Checks lists that come from a file. Normals, uv and colors may be absent, but when present must
// match the vertices one to one.
void Validate(const Mesh& m, LoadContext& ctx) {
    auto fail = [&](const char* field, const std::string& message) {
        FieldScope scope(ctx, field);
        ctx.Fail(message);
    };
    if (m.vertices.size() > kMaxVertices) fail("vertices", "holds more than " + std::to_string(kMaxVertices));
    // Six indices per vertex is two triangles per vertex, about what a large grid needs.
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
    // The start is checked before the subtraction, so that it cannot wrap, and start + count is
    // never formed, as that sum could. With 12 indices, start 6 and count 9 fails because only 6
    // are left.
    for (const SubMesh& s : m.subMeshes)
        if (s.start % 3 != 0 || s.count % 3 != 0 || s.start > m.triangles.size() || s.count > m.triangles.size() - s.start)
            fail("subMeshes", "a range must hold whole triangles within the triangle list");
}

// Reads a mesh file's top level by hand: the number lists straight into the mesh, every other
// member as JSON of its own. It accepts only what the JSON path reads to the same values (plain
// keys, each once; lists of numbers in JSON's grammar and in range; whole indices), and gives up on
// anything else, so that a file it does not take reads, or fails, through the JSON path as before.
class MeshListReader {
public:
    // Keeps pointers into the text, so the text must outlive the reader. Reading moves them
    // forward for good: one reader serves one Read.
    explicit MeshListReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // The lists into `mesh`, the other members into `rest`; false: leave the file to the JSON path.
    bool Read(Mesh& mesh, Json& rest) {
        SkipSpace();
        if (!Take('{')) return false;
        SkipSpace();
        // An empty object succeeds with nothing in `rest`; the caller then declines it for want of
        // a "type".
        if (Take('}')) return AtEnd();
        std::vector<std::string_view> seen;
        for (;;) {
            std::string_view key;
            // After a comma the loop comes back here and demands a key, so a trailing comma
            // declines the file.
            if (!Key(key) || std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
            seen.push_back(key);
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            if (!Member(key, mesh, rest)) return false;
            SkipSpace();
            if (Take('}')) return AtEnd();
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

private:
    bool Member(std::string_view key, Mesh& mesh, Json& rest) {
        if (key == "vertices") return Tuples(mesh.vertices);
        if (key == "normals") return Tuples(mesh.normals);
        if (key == "uv") return Tuples(mesh.uv);
        if (key == "colors") return Colors(mesh.colors);
        if (key == "triangles") return Indices(mesh.triangles);
        // SkipValue only finds where the value ends; ParseJson on that slice decides whether it is
        // valid. Something like nul or [} gets past the first and is stopped by the second.
        const char* start = at_;
        if (!SkipValue()) return false;
        std::optional<Json> value = ParseJson(std::string_view(start, static_cast<size_t>(at_ - start)));
        if (!value) return false;
        rest[std::string(key)] = std::move(*value);
        return true;
    }

    void SkipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    // Moves on only when the character matches, so callers can try alternatives one after another.
    bool Take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool AtEnd() {
        SkipSpace();
        return at_ == end_;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // A key of plain ASCII, without escapes.
    bool Key(std::string_view& key) {
        if (!Take('"')) return false;
        const char* start = at_;
        while (at_ < end_ && *at_ != '"') {
            // Where char is signed, bytes from 0x80 up would be negative; the cast makes the range
            // test work on either kind.
            const auto c = static_cast<unsigned char>(*at_);
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++at_;
        }
        if (at_ == end_) return false;
        key = std::string_view(start, static_cast<size_t>(at_ - start));
        ++at_;
        return true;
    }

    // One number in JSON's grammar, `whole` when it has no fraction or exponent.
    bool NumberText(std::string_view& text, bool& whole) {
        const char* start = at_;
        Take('-');
        // A leading zero ends the integer part, as JSON requires: in 012 the number is 0, and the
        // 12 left over makes the caller decline.
        if (Take('0')) {
        } else if (at_ < end_ && IsDigit(*at_)) {
            while (at_ < end_ && IsDigit(*at_)) ++at_;
        } else {
            return false;
        }
        whole = true;
        if (Take('.')) {
            whole = false;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ < end_ && IsDigit(*at_)) ++at_;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            // Takes at most one sign, so e+-5 fails at the digit test below.
            if (!Take('+')) Take('-');
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ < end_ && IsDigit(*at_)) ++at_;
        }
        text = std::string_view(start, static_cast<size_t>(at_ - start));
        return true;
    }

    // A coordinate: as the JSON path reads it, a double narrowed to a float that stays finite.
    bool Coordinate(float& out) {
        std::string_view text;
        // Needed for the sign of zero: -0 comes out as 0, while -0.0 is not whole and keeps its
        // minus.
        bool whole = false;
        if (!NumberText(text, whole)) return false;
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A value such as 1e39 fits a double but not a float, so it declines here instead of
        // becoming infinity.
        if (error != std::errc() || end != text.data() + text.size() || !(std::abs(value) <= FLT_MAX)) return false;
        // JSON's whole numbers are read as integers, where -0 is 0.
        out = whole && value == 0 ? 0.0f : static_cast<float>(value);
        return true;
    }

    // "[", entries separated by commas, "]"; `entry` reads one and says whether it was one.
    template <class ReadEntry>
    bool Sequence(ReadEntry entry) {
        if (!Take('[')) return false;
        SkipSpace();
        if (Take(']')) return true;
        for (;;) {
            if (!entry()) return false;
            SkipSpace();
            if (Take(']')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    // A list of up to `most` numbers, at least `least`.
    bool Numbers(float* out, int least, int most) {
        // The count is tested before the write, so `out` needs room for `most` floats only: a
        // third number in a uv entry declines without being stored.
        int count = 0;
        return Sequence([&] { return count < most && Coordinate(out[count++]); }) && count >= least;
    }

    // A list of entries; false past the mesh's ceiling, which the JSON path reports.
    template <class Entry, class ReadEntry>
    bool List(std::vector<Entry>& out, ReadEntry entry) {
        // The size is tested before emplace_back, so exactly kMaxVertices entries fit. A failed
        // entry stays half read in the list, which is fine as long as the caller drops the mesh on
        // false.
        out.clear();
        return Sequence([&] { return out.size() < kMaxVertices && entry(out.emplace_back()); });
    }

    // N is deduced from the list's element type, and an entry must hold exactly N numbers.
    template <int N>
    bool Tuples(std::vector<glm::vec<N, float, glm::defaultp>>& out) {
        return List(out, [this](auto& v) { return Numbers(&v[0], N, N); });
    }
    bool Colors(std::vector<Color>& out) {
        return List(out, [this](Color& c) {
            // Alpha stays 1 when an entry has three numbers: [1, 0, 0] is opaque red.
            float v[4] = {1, 1, 1, 1};
            if (!Numbers(v, 3, 4)) return false;
            c = {v[0], v[1], v[2], v[3]};
            return true;
        });
    }
    // Whole, non-negative and within 32 bits, as the JSON path takes them without rounding.
    bool Indices(std::vector<uint32_t>& out) {
        out.clear();
        return Sequence([&] {
            std::string_view text;
            bool whole = false;
            // Declines 1.0 and 1e2 as not whole, and -0 for its sign. Above 4294967295, from_chars
            // reports a range error, which declines as well.
            if (!NumberText(text, whole) || !whole || text.front() == '-') return false;
            uint32_t index = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
            if (error != std::errc() || end != text.data() + text.size()) return false;
            out.push_back(index);
            return true;
        });
    }

    // Over one value of any kind (checked when it is parsed), not deeper than the JSON path takes
    // in a file (the top level counts one).
    bool SkipValue() {
        int depth = 0;
        do {
            if (at_ == end_) return false;
            const char c = *at_++;
            if (c == '"') {
                // A backslash also steps over the character after it, so an escaped quote does not
                // end the string.
                while (at_ < end_ && *at_ != '"')
                    if (*at_++ == '\\' && at_ < end_) ++at_;
                if (at_ == end_) return false;
                ++at_;
            } else if (c == '[' || c == '{') {
                // Compares with >= because the file's own object, already open, is one level not
                // counted in `depth`.
                if (++depth >= kMaxJsonDepth) return false;
            } else if (c == ']' || c == '}') {
                // Catches a closing bracket where a value should start. Kinds of bracket are not
                // matched here.
                if (--depth < 0) return false;
            } else if (depth == 0) {
                // A bare value (a number, true, false, null): its letters only, so that what
                // follows is checked as the member's end.
                while (at_ < end_ && (std::isalnum(static_cast<unsigned char>(*at_)) || *at_ == '+' || *at_ == '-' ||
                                      *at_ == '.'))
                    ++at_;
            }
        } while (depth > 0);
        return true;
    }

    // The next unread character; it never passes end_ and is compared with it before being read.
    const char* at_;
    const char* end_;
};

// What both ways of reading arrays end with.
void FinishArrays(Mesh& mesh, LoadContext& ctx) {
    // Must come first: recalculating normals follows the indices into the vertices, which is only
    // valid once they are known to be in range.
    Validate(mesh, ctx);
    if (mesh.normals.empty()) mesh.RecalculateNormals();
}

}  // namespace

// Null means "not taken, use the JSON path" and is not an error. Once the text is accepted, bad
// content fails through ctx as it does in MeshFromJson.
std::shared_ptr<Mesh> MeshFromTextQuickly(std::string_view text, LoadContext& ctx) {
    auto mesh = std::make_shared<Mesh>();
    Json rest = Json::object();
    // A declined read may leave the mesh partly filled, so it is dropped here and never returned.
    if (!MeshListReader(text).Read(*mesh, rest)) return nullptr;
    const auto type = rest.find("type");
    if (type == rest.end() || *type != "Mesh" || rest.contains("builder")) return nullptr;
    // The number lists are not in `rest`, so this relies on LoadFields leaving members alone when
    // the document lacks them.
    Mesh::StaticType().LoadFields(mesh.get(), rest, ctx, {"type"});
    FinishArrays(*mesh, ctx);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> MeshFromJson(const Json& doc, LoadContext& ctx) {
    if (!doc.is_object()) ctx.Fail("expected an object");
    std::shared_ptr<Mesh> mesh;
    // A "builder" key decides the route: the document then goes to the builder's parameters and is
    // not loaded as lists.
    if (doc.contains("builder")) {
        JsonParams params(doc, ctx);
        const std::string name = params.Get<std::string>("builder", "");
        const auto it = Builders().find(name);
        if (it == Builders().end()) {
            std::string known;
            // The map is sorted by key, so the message lists the names alphabetically, from "box"
            // and "capsule" on.
            for (const auto& [key, _] : Builders()) known += (known.empty() ? "" : ", ") + key;
            params.Fail("builder", "unknown builder \"" + name + "\" (" + known + ")");
        }
        mesh = it->second(params);
        params.Finish();
    } else {
        // Refuses oversized lists before LoadFields copies them into the mesh. "triangles" is left
        // out because its ceiling is six times higher; Validate checks it afterwards.
        for (const char* list : {"vertices", "uv", "normals", "colors"})
            if (doc.contains(list) && doc[list].is_array() && doc[list].size() > kMaxVertices) {
                FieldScope scope(ctx, list);
                ctx.Fail("holds more than " + std::to_string(kMaxVertices) + " entries");
            }
        mesh = std::make_shared<Mesh>();
        Mesh::StaticType().LoadFields(mesh.get(), doc, ctx, {"type"});
        FinishArrays(*mesh, ctx);
    }
    mesh->MarkChanged();
    return mesh;
}

namespace {
// The bool exists so that its initialiser runs the registration during static initialisation, with
// no call from elsewhere.
const bool kMeshLoader = [] {
    // Casting a null pointer gives null, so the text loader's refusal reaches the asset system
    // unchanged.
    assets::RegisterJsonLoader(
        Mesh::StaticType(),
        [](const Json& doc, LoadContext& ctx) { return std::static_pointer_cast<Asset>(MeshFromJson(doc, ctx)); },
        [](std::string_view text, LoadContext& ctx) {
            return std::static_pointer_cast<Asset>(MeshFromTextQuickly(text, ctx));
        });
    return true;
}();
}  // namespace

}  // namespace eng
