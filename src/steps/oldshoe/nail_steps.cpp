/*
 * Fails the load, under the name of the field at fault, when either of a nail step's two camera
 * views is missing.
 */
#include "steps/oldshoe/nail_steps.h"

#include "platform/core/reflect.h"
#include "repair/mechanics.h"

namespace nail_steps {

void CheckViews(const Mechanics& step, const eng::Handle<eng::GameObject>& dropView, eng::LoadContext& ctx) {
    {
        // The braces end this scope before the next field opens its own.
        eng::FieldScope field(ctx, "cameraMechanicsRef");
        if (!step.cameraMechanicsRef) ctx.Fail("needs the camera's working pose");
    }
    eng::FieldScope field(ctx, "cameraDropMechanicsRef");
    if (!dropView) ctx.Fail("needs the camera's pose for the heel drop");
}

}  // namespace nail_steps
