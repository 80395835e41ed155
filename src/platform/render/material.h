#pragma once
// A material: a shader by name and named properties (colours, floats, vectors, textures). The
// shader decides how they show; missing properties read as their defaults.
//
// Authored as {"type": "Material", "shader": "lit", "properties": {"_Color": [1, 0.5, 0.4, 1],
// "_PointY": 0.2, "_DrawPosition": [0, 0, 0, 0], "_MainTex": "Textures/Leather"}}: numbers are
// floats, strings texture paths, arrays colours when the name holds "Color", vectors otherwise.
#include <map>
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/math.h"

namespace eng {

class Texture;

class Material : public Asset {
    ENG_TYPE(Material, Asset)
public:
    std::string shader = "lit";

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    void SetColor(const std::string& name, const Color& value) { colors_[name] = value; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetVector(const std::string& name, const Vec4& value) { vectors_[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { textures_[name] = std::move(value); }
    Color GetColor(const std::string& name, const Color& fallback = Color(1, 1, 1, 1)) const;
    float GetFloat(const std::string& name, float fallback = 0) const;
    Vec4 GetVector(const std::string& name, const Vec4& fallback = Vec4(0)) const;
    const std::shared_ptr<Texture>& GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // The mask shaders' mask, which the brushes paint and the steps count.
    static constexpr const char* kMaskTexture = "_MaskTex";

    // "_Color" and "_MainTex", the ones nearly every shader reads.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    // Drawn after the opaque pass, back to front, blended.
    bool IsTransparent() const;

    const std::map<std::string, Color>& Colors() const { return colors_; }
    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, Vec4>& Vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

    static void Reflect(TypeBuilder<Material>& t);

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// The shaders a material may name.
bool IsKnownShader(const std::string& name);

}  // namespace eng
