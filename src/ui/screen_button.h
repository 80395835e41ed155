#pragma once
// A press area on the screen overlay, laid out at 1080 x 1920 and scaled to the screen: a press
// and a release inside it raise onClick. Serves the pages until the engine's interface widgets
// take over.
#include "platform/core/object.h"

class screenButton : public eng::Component {
    ENG_TYPE(screenButton, eng::Component)
public:
    eng::Vec2 center{540, 960};  // reference pixels from the bottom-left corner
    eng::Vec2 size{400, 160};
    eng::WiredCallbacks onClick;

    void Update() override;
    // The press area in screen pixels.
    void ScreenRect(eng::Vec2& min, eng::Vec2& max) const;
    bool Contains(const eng::Vec2& screenPixel) const;

    static void Reflect(eng::TypeBuilder<screenButton>& t);

private:
    bool pressedInside_ = false;
};
