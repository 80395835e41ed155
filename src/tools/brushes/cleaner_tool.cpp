/*
 * Sets up the shared texture brush for the sole cleaner: BrushSettings supplies its tuning and
 * Fields hands it this class's own members to work with.
 */
#include "tools/brushes/cleaner_tool.h"

void cleanerTool::Reflect(eng::TypeBuilder<cleanerTool>& t) {
    t.Field("meshObj", &cleanerTool::meshObj)
        .Field("radiusCast", &cleanerTool::radiusCast)
        .Field("particleObject", &cleanerTool::particleObject)
        .Field("startPixels", &cleanerTool::startPixels)
        .Field("workPixels", &cleanerTool::workPixels)
        .Field("lm", &cleanerTool::lm)
        .Method("StartPressed", &cleanerTool::StartPressed)
        .Method("EndPressed", &cleanerTool::EndPressed)
        .Method("Init", &cleanerTool::Init);
    ReflectMethods(t);
}
ENG_REGISTER(cleanerTool)

textureBrush::Settings cleanerTool::BrushSettings() const {
    Settings s;
    s.layer = kPolishLayer;
    s.uploadAtBind = true;
    // The cast drops the fraction, so a radiusCast of 12.9 gives a radius of 12.
    s.radius = static_cast<int>(radiusCast);
    s.edgeStart = 10;
    s.edgeEnd = 25;
    s.headOffset = 0.04f;
    return s;
}

textureBrush::BrushFields cleanerTool::Fields() {
    // Filled by position: swapping neighbours of one type, such as maskTexture and copyTex, would
    // still compile.
    return {moveOut, pressed, meshObj, maskTexture, copyTex, startPixels, workPixels, hit, winCoef, OnFinishCleaner,
            OnProgressChange};
}
