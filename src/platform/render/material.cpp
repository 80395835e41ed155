/*
 * Turns a JSON object into a material and answers lookups of its named properties. The loader is
 * registered during static initialisation; it picks a setter from the kind of each JSON value, and
 * the getters read back from one map per kind. A name stored only as one kind is therefore not
 * found by the getter of another, which returns its fallback.
 */
#include "platform/render/material.h"

#include <array>

#include "platform/render/texture.h"

namespace eng {

ENG_REGISTER(Material)

namespace {
// A shader name in a material file must be listed here, spelled exactly, or loading reports it as
// unknown.
constexpr std::array kShaders = {"lit", "unlit", "transparent", "sprite", "mask", "maskColor", "maskShine", "curl", "glossy"};

// Properties come from a "properties" object whose value kinds give the property kinds.
std::shared_ptr<Asset> LoadMaterial(const Json& doc, LoadContext& ctx) {
    auto material = std::make_shared<Material>();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        FieldScope scope(ctx, it.key());
        if (it.key() == "type") continue;
        if (it.key() == "shader") {
            if (!it->is_string() || !IsKnownShader(it->get<std::string>())) ctx.Fail("unknown shader " + it->dump());
            material->shader = it->get<std::string>();
        } else if (it.key() == "properties") {
            if (!it->is_object()) ctx.Fail("expected an object of named properties");
            for (auto p = it->begin(); p != it->end(); ++p) {
                FieldScope property(ctx, p.key());
                const std::string& name = p.key();
                float number = 0;
                if (p->is_number()) {
                    if (!ReadFiniteNumber(*p, number)) ctx.Fail("expected a number");
                    material->SetFloat(name, number);
                } else if (p->is_string()) {
                    material->SetTexture(name, std::static_pointer_cast<Texture>(
                                                   assets::LoadOrThrow(Texture::StaticType(), p->get<std::string>())));
                } else if (p->is_array() && (p->size() == 3 || p->size() == 4)) {
                    // Three numbers leave the last component at 1, so [1, 0.5, 0.4] becomes an
                    // opaque (1, 0.5, 0.4, 1).
                    Vec4 v(0, 0, 0, 1);
                    for (size_t i = 0; i < p->size(); ++i)
                        if (!ReadFiniteNumber((*p)[i], v[static_cast<int>(i)])) ctx.Fail("expected numbers");
                    // The match is case-sensitive and anywhere in the name: "_RimColor" is stored
                    // as a colour, while "_Tint" with the same numbers becomes a vector that
                    // GetColor does not find.
                    if (name.find("Color") != std::string::npos) material->SetColor(name, Color(v.x, v.y, v.z, v.w));
                    else material->SetVector(name, v);
                } else {
                    ctx.Fail("expected a number, a texture path or 3 or 4 numbers");
                }
            }
        } else {
            ctx.Fail("unknown member of a Material");
        }
    }
    return material;
}

// Initialising this constant is what registers the loader; the value itself only gives the call
// somewhere to run.
const bool kMaterialLoader = [] {
    assets::RegisterJsonLoader(Material::StaticType(), LoadMaterial);
    return true;
}();
}  // namespace

void Material::Reflect(TypeBuilder<Material>& t) { t.Field("shader", &Material::shader); }

bool IsKnownShader(const std::string& name) {
    for (const char* s : kShaders)
        if (name == s) return true;
    return false;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}
float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}
Vec4 Material::GetVector(const std::string& name, const Vec4& fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}
// Returning a reference needs an object that outlives the call, so every missing name shares one
// static null pointer.
const std::shared_ptr<Texture>& Material::GetTexture(const std::string& name) const {
    static const std::shared_ptr<Texture> none;
    auto it = textures_.find(name);
    return it == textures_.end() ? none : it->second;
}
bool Material::HasProperty(const std::string& name) const {
    // Counts stored names, so a texture set to null still counts as present.
    return colors_.count(name) || floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

bool Material::IsTransparent() const { return shader == "transparent" || shader == "sprite"; }

}  // namespace eng
