#pragma once
// The paint gun: sprays white into its copy of the leather's mask, where the leather shows the
// chosen colour.
#include "tools/brushes/texture_brush.h"

class paintTool : public textureBrush {
    ENG_TYPE(paintTool, eng::Component)
public:
    using FinishPaintTool = eng::Callbacks<>;
    using ChangePaintProgress = eng::Callbacks<float>;

private:
    bool moveOut = false;
    bool pressed = false;

public:
    eng::Handle<eng::GameObject> meshObj;         // the gun's model; its fourth material shows the paint
    eng::Handle<eng::GameObject> particleEffect;  // the spray's emitter
    float radiusCast = 0;                         // pixels of the copy, used truncated
    std::shared_ptr<eng::Texture> maskTexture;
    std::shared_ptr<eng::Texture> copyTex;
    int startPixels = 0;
    int workPixels = 0;

private:
    eng::physics::RaycastHit hit;
    float winCoef = 0;

public:
    FinishPaintTool OnFinishPaint;
    ChangePaintProgress OnProgressChange;

    // The material slot of the model that shows the paint.
    static constexpr size_t kPaintSlot = 3;
    // The paint colour on the gun's paint slot and on the spray.
    void SetSprayColor(const eng::Color& color);

    static void Reflect(eng::TypeBuilder<paintTool>& t);

protected:
    Settings BrushSettings() const override;
    BrushFields Fields() override;
    eng::GameObject* Emitter(bool) const override { return particleEffect.Get(); }
};
