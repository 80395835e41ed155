#pragma once
// The polisher: while held, its head rides on the leather and every sample of its rings raises the
// polish (the mask's red) a little, so polish builds up over time where it lingers.
#include "tools/brushes/paint_tool.h"

class polishTool : public textureBrush {
    ENG_TYPE(polishTool, eng::Component)
public:
    using FinishPolishTool = eng::Callbacks<>;

private:
    bool moveOut = false;
    bool pressed = false;

public:
    eng::Handle<eng::GameObject> meshObj;  // the head, kept on the surface
    float radiusCast = 0;                  // rings, pixels of the copy, used truncated
    float polishSpeed = 0;                 // red gained per second by each sample
    eng::Handle<eng::GameObject> particleObject;
    std::shared_ptr<eng::Texture> maskTexture;
    std::shared_ptr<eng::Texture> copyTex;
    int startPixels = 0;
    int workPixels = 0;

private:
    eng::physics::RaycastHit hit;
    float winCoef = 0;

public:
    FinishPolishTool OnFinishPolish;
    paintTool::ChangePaintProgress OnProgressChange;
    uint32_t lm = 0;  // not used

    static void Reflect(eng::TypeBuilder<polishTool>& t);

protected:
    Settings BrushSettings() const override;
    BrushFields Fields() override;
    eng::GameObject* Emitter(bool) const override { return particleObject.Get(); }
};
