/*
 * Sets the paint gun up as a soft-disc brush whose copy keeps the mask's pixels and replaces the
 * mask at the first pass that hits, and colours the gun's model and spray.
 */
#include "tools/brushes/paint_tool.h"

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

void paintTool::Reflect(eng::TypeBuilder<paintTool>& t) {
    t.Field("meshObj", &paintTool::meshObj)
        .Field("particleEffect", &paintTool::particleEffect)
        .Field("radiusCast", &paintTool::radiusCast)
        .Field("startPixels", &paintTool::startPixels)
        .Field("workPixels", &paintTool::workPixels)
        .Method("StartPressed", &paintTool::StartPressed)
        .Method("EndPressed", &paintTool::EndPressed);
    ReflectMethods(t);
}
ENG_REGISTER(paintTool)

textureBrush::Settings paintTool::BrushSettings() const {
    Settings s;
    s.layer = kPaintLayer;
    s.radius = static_cast<int>(radiusCast);
    // At 25 pixels from the stroke the value is 0.5; a radiusCast of 24.9 becomes 24 and ends the
    // disc before that.
    s.edgeStart = 20;
    s.edgeEnd = 30;
    s.countWrites = true;
    return s;
}

textureBrush::BrushFields paintTool::Fields() {
    // Once the target is met, each further write raises OnFinishPaint again.
    return {moveOut, pressed, meshObj, maskTexture, copyTex, startPixels, workPixels, hit, winCoef, OnFinishPaint,
            OnProgressChange};
}

void paintTool::SetSprayColor(const eng::Color& color) {
    // With fewer than four materials the model is skipped and the spray is still coloured.
    if (eng::GameObject* model = meshObj.Get())
        if (auto* renderer = model->GetComponent<eng::MeshRenderer>(); renderer && renderer->MaterialCount() > kPaintSlot)
            renderer->GetMaterial(kPaintSlot).SetColor(color);
    if (eng::GameObject* spray = particleEffect.Get())
        if (auto* particles = spray->GetComponentInChildren<eng::ParticleSystem>(true)) particles->startColor = color;
}
