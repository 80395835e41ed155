/*
 * Reads the pointer each frame against a rectangle worked out afresh from the current screen size,
 * so a resize is followed at once.
 */
#include "ui/screen_button.h"

#include "platform/core/engine.h"
#include "platform/core/screen.h"

void screenButton::Reflect(eng::TypeBuilder<screenButton>& t) {
    t.Field("center", &screenButton::center).Field("size", &screenButton::size).Field("onClick", &screenButton::onClick);
}
ENG_REGISTER(screenButton)

void screenButton::ScreenRect(eng::Vec2& min, eng::Vec2& max) const {
    const eng::Vec2 scale = eng::Vec2(eng::screen::Width(), eng::screen::Height()) / eng::Vec2(1080, 1920);
    // The axes scale separately: on a 540 x 1920 screen the default button covers x 170 to 370 and
    // y 880 to 1040.
    min = (center - size * 0.5f) * scale;
    max = (center + size * 0.5f) * scale;
}

bool screenButton::Contains(const eng::Vec2& p) const {
    eng::Vec2 min, max;
    ScreenRect(min, max);
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

void screenButton::Update() {
    const eng::Input& input = eng::GetInput();
    if (input.PointerDown()) pressedInside_ = Contains(input.PointerPosition());
    if (input.PointerUp()) {
        const bool click = pressedInside_ && Contains(input.PointerPosition());
        // Cleared before the raise, so a handler already finds the press finished.
        pressedInside_ = false;
        if (click) onClick.Raise();
    }
}
