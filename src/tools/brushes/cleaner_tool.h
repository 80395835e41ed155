#pragma once
// The sole cleaner: wipes the clean look into its copy of the sole edge's mask where its head
// rides. It counts nothing and reports nothing: the sole-edge step ends by distance travelled.
#include "tools/brushes/texture_brush.h"

class cleanerTool : public textureBrush {
    ENG_TYPE(cleanerTool, eng::Component)
public:
    using FinishCleanerTool = eng::Callbacks<>;
    using ChangeCleanerProgress = eng::Callbacks<float>;

private:
    bool moveOut = false;
    bool pressed = false;

public:
    eng::Handle<eng::GameObject> meshObj;  // the head, kept on the surface
    float radiusCast = 0;                  // pixels of the copy, used truncated
    eng::Handle<eng::GameObject> particleObject;
    std::shared_ptr<eng::Texture> maskTexture;
    std::shared_ptr<eng::Texture> copyTex;
    int startPixels = 0;  // set at bind, not used
    int workPixels = 0;   // never counted

private:
    eng::physics::RaycastHit hit;
    float winCoef = 0;  // set at bind, not used

public:
    FinishCleanerTool OnFinishCleaner;      // never raised
    ChangeCleanerProgress OnProgressChange;  // never raised
    uint32_t lm = 0;                         // not used

    // Seats the head on the surface once, before the first press.
    void Init() { SensRaycastToPoint(); }

    static void Reflect(eng::TypeBuilder<cleanerTool>& t);

protected:
    Settings BrushSettings() const override;
    BrushFields Fields() override;
    eng::GameObject* Emitter(bool) const override { return particleObject.Get(); }
};
