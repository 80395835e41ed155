#pragma once
// Developer aid: finishes the running step of the current old shoe at once. Its object hides
// itself unless developer aids are on.
#include "platform/core/object.h"

class skipDebugButton : public eng::Component {
    ENG_TYPE(skipDebugButton, eng::Component)
public:
    void Awake() override;
    void PressSkipMechanicsButton();
    static void Reflect(eng::TypeBuilder<skipDebugButton>& t) {
        t.Method("PressSkipMechanicsButton", &skipDebugButton::PressSkipMechanicsButton);
    }
};
