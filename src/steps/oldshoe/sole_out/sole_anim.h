#pragma once
// On the old sole, next to its animator: the removal clip's end event arrives here and is passed
// on to whoever waits for the sole to come off.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"

using FinishSoleAnimation = eng::Callbacks<>;

class soleAnim : public eng::Component {
    ENG_TYPE(soleAnim, eng::Component)
public:
    FinishSoleAnimation OnAnimationFinish;

    // The clip's end event.
    void FinishAnimation() { OnAnimationFinish.Raise(); }

    static void Reflect(eng::TypeBuilder<soleAnim>& t);
};
