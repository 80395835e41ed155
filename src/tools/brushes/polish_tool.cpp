/*
 * Makes the polisher a ring brush whose passes add red in proportion to frame time and count
 * pixels as they turn full.
 */
#include "tools/brushes/polish_tool.h"

void polishTool::Reflect(eng::TypeBuilder<polishTool>& t) {
    t.Field("meshObj", &polishTool::meshObj)
        .Field("radiusCast", &polishTool::radiusCast)
        .Field("polishSpeed", &polishTool::polishSpeed)
        .Field("particleObject", &polishTool::particleObject)
        .Field("startPixels", &polishTool::startPixels)
        .Field("workPixels", &polishTool::workPixels)
        .Field("lm", &polishTool::lm)
        .Method("StartPressed", &polishTool::StartPressed)
        .Method("EndPressed", &polishTool::EndPressed);
    ReflectMethods(t);
}
ENG_REGISTER(polishTool)

textureBrush::Settings polishTool::BrushSettings() const {
    Settings s;
    s.layer = kPolishLayer;
    s.stamp = Stamp::rings;
    s.radius = static_cast<int>(radiusCast);
    // Ring 0 puts its 63 samples on the centre pixel: at polishSpeed 0.1 and a 0.02 s frame, a
    // lone stamp adds 63 x 0.1 x 0.02 = 0.126 there.
    s.ringGain = polishSpeed;
    // Being above zero, this makes Update cast another ray after the pass to seat the head.
    s.headOffset = 0.1f;
    return s;
}

textureBrush::BrushFields polishTool::Fields() {
    return {moveOut, pressed, meshObj, maskTexture, copyTex, startPixels, workPixels, hit, winCoef, OnFinishPolish,
            OnProgressChange};
}
