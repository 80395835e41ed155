#pragma once
// Lets animation clips, which key transforms, move an overlay widget: the object's local position
// (x, y in reference pixels) is added to the widget's authored anchored position each frame.
#include "platform/core/object.h"

class animatedWidget : public eng::Component {
    ENG_TYPE(animatedWidget, eng::Component)
public:
    void Awake() override;
    void Update() override;
    static void Reflect(eng::TypeBuilder<animatedWidget>& t) {}

private:
    eng::Vec2 restPosition_{0};
};
