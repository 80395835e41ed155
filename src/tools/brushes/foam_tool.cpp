/*
 * Supplies the sponge's side of the shared brush logic. textureBrush asks BrushSettings how to
 * stamp and count, and Fields for references to the tool's own state, both at bind and in each
 * pass. A changed myWorkType or circleRadius therefore shows at the next pass, while whiteCols and
 * startPixels are refreshed by a bind.
 */
#include "tools/brushes/foam_tool.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

void foamTool::Reflect(eng::TypeBuilder<foamTool>& t) {
    t.Field("myWorkType", &foamTool::myWorkType)
        .Field("meshObj", &foamTool::meshObj)
        .Field("foamParticleEffect", &foamTool::foamParticleEffect)
        .Field("waterParticleEffect", &foamTool::waterParticleEffect)
        .Field("circleRadius", &foamTool::circleRadius)
        .Field("startPixels", &foamTool::startPixels)
        .Field("workPixels", &foamTool::workPixels)
        .Field("customMaskTexture", &foamTool::customMaskTexture)
        .Field("myMat", &foamTool::myMat)
        .Field("blockWidth", &foamTool::blockWidth)
        .Field("blockHeight", &foamTool::blockHeight)
        .Method("ResetEvents", &foamTool::ResetEvents);
    ReflectMethods(t);
}
ENG_REGISTER(foamTool)

textureBrush::Settings foamTool::BrushSettings() const {
    Settings s;
    s.layer = kPaintLayer;
    s.startBlack = true;
    s.uploadAtBind = true;
    s.assignAtBind = true;
    s.countColumns = myWorkType != workType::circlePixel;
    switch (myWorkType) {
        case workType::circlePixel:
            s.stamp = Stamp::softDisc;
            s.radius = circleRadius;
            // The white fades between these distances: 40 pixels from the stroke gives 1 - (40 -
            // 30) / (50 - 30) = 0.5. A circleRadius under 50 cuts the fade short.
            s.edgeStart = 30;
            s.edgeEnd = 50;
            s.countWrites = true;
            break;
        case workType::arrayPixel:
            s.stamp = Stamp::columns;
            s.blockWidth = blockWidth;
            s.blockHeight = blockHeight;
            s.blockColors = &whiteCols;
            break;
        case workType::shaderPoint: s.stamp = Stamp::none; break;
    }
    return s;
}

textureBrush::BrushFields foamTool::Fields() {
    // Filled by position, so swapping two of the same type, such as startPixels and workPixels,
    // still compiles.
    return {moveOut, pressed, meshObj, maskTexture, copyTex, startPixels, workPixels, hit, winCoef, OnFinishFoam,
            OnProgressChange};
}

void foamTool::Bound(int width, int height) {
    // A negative side becomes 0 before the cast, which would otherwise turn it into a huge count.
    whiteCols.assign(static_cast<size_t>(std::max(0, blockWidth)) * static_cast<size_t>(std::max(0, blockHeight)),
                     eng::Color(1, 1, 1, 1));
    if (myWorkType != workType::arrayPixel) return;
    if (blockWidth < 1 || blockHeight < 1)
        eng::LogWarning("foamTool: blockWidth and blockHeight must be at least 1; the strips write nothing");
    else if (blockHeight > height)
        eng::LogWarning("foamTool: blockHeight " + std::to_string(blockHeight) + " is taller than the mask (" +
                        std::to_string(height) + "); the strips stop at its top");
}

// A bind leaves workPixels alone, so this is what restarts the count; handlers must subscribe
// again afterwards.
void foamTool::ResetEvents() {
    workPixels = 0;
    OnFinishFoam.Clear();
    OnProgressChange.Clear();
}
