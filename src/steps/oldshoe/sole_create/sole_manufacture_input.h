#pragma once
// The swipe at the sole-cutting station: each held frame the finger's downward movement sets the
// sheet's speed, full speed from one pixel per 500 of screen height per frame; a still finger, or
// one moving up, stops the sheet.
#include "platform/core/object.h"

class soleManufacture;

class soleManufactureInput : public eng::Component {
    ENG_TYPE(soleManufactureInput, eng::Component)
public:
    eng::Handle<soleManufacture> _soleManufacture;  // on the same object, found on the first frame
    eng::Vec2 startPos{0};
    eng::Vec2 dragPos{0};
    eng::Vec2 raznica{0};
    eng::Vec2 prevPos{0};
    bool pressed = false;

    static constexpr float kFullSpeed = 0.5f;

    // The sheet's speed for a finger that moved `fingerDeltaY` pixels (up positive) in a frame on
    // a screen `screenHeight` pixels high.
    static float SheetSpeed(float fingerDeltaY, int screenHeight);

    void Start() override;
    void Update() override;
    void CheckLoaded(eng::LoadContext& ctx) const override;
    // No finger held: the station's new run waits for a new press.
    void ResetInputValues();

    static void Reflect(eng::TypeBuilder<soleManufactureInput>& t);
};
