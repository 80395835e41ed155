#pragma once
// What the two nail steps share besides their input (heel_drop_input.h).
#include "platform/core/object.h"

class Mechanics;
namespace eng {
class LoadContext;
}

namespace nail_steps {

// Both views must be given: the working one (cameraMechanicsRef) and the heel drop's.
void CheckViews(const Mechanics& step, const eng::Handle<eng::GameObject>& dropView, eng::LoadContext& ctx);

}  // namespace nail_steps
