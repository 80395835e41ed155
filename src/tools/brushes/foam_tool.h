#pragma once
// The sponge of the foam-and-rinse step: its copy starts all black and is shown at once, so the
// upper turns white (foam, then clean) only where it has passed. Three ways of marking: a soft
// disc, white column strips, or nothing at all (the copy is still uploaded each pass).
#include <vector>

#include "tools/brushes/texture_brush.h"

namespace eng {
class Material;
}

class foamTool : public textureBrush {
    ENG_TYPE(foamTool, eng::Component)
public:
    enum class workType : int32_t { circlePixel = 0, arrayPixel = 1, shaderPoint = 2 };
    using FinishFoamTool = eng::Callbacks<>;
    using ChangeFoamProgress = eng::Callbacks<float>;

    workType myWorkType = workType::circlePixel;

private:
    bool moveOut = false;
    bool pressed = false;

public:
    eng::Handle<eng::GameObject> meshObj;  // not used by the sponge
    eng::Handle<eng::GameObject> foamParticleEffect;
    eng::Handle<eng::GameObject> waterParticleEffect;
    int circleRadius = 0;  // disc radius, pixels of the copy
    std::shared_ptr<eng::Texture> maskTexture;
    std::shared_ptr<eng::Texture> copyTex;
    int startPixels = 0;
    int workPixels = 0;
    std::shared_ptr<eng::Texture> customMaskTexture;  // not used
    std::shared_ptr<eng::Material> myMat;             // not used

private:
    eng::physics::RaycastHit hit;
    float winCoef = 0;

public:
    FinishFoamTool OnFinishFoam;
    ChangeFoamProgress OnProgressChange;
    std::vector<eng::Color> whiteCols;  // blockWidth x blockHeight whites, filled at bind
    int blockWidth = 0;                 // the column strip's size
    int blockHeight = 0;

    // `water` picks the rinse's emitter instead of the foam's.
    void StartPressed(bool water) { SetPressed(true, water); }
    void EndPressed(bool water) { SetPressed(false, water); }
    // The count starts again from zero and nobody is subscribed any more.
    void ResetEvents();

    static void Reflect(eng::TypeBuilder<foamTool>& t);

protected:
    Settings BrushSettings() const override;
    BrushFields Fields() override;
    eng::GameObject* Emitter(bool water) const override {
        return water ? waterParticleEffect.Get() : foamParticleEffect.Get();
    }
    void Bound(int width, int height) override;
};

ENG_ENUM(foamTool::workType, {"circlePixel", 0}, {"arrayPixel", 1}, {"shaderPoint", 2})
