#pragma once
// What the two nail steps share besides their input (heel_drop_input.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

class Mechanics;

namespace nail_steps {

// The list `field` holds one entry or more, none empty, each passing `check` (which fails ctx
// itself); the step would never end on an empty list.
template <class T>
void CheckEntries(const std::vector<eng::Handle<T>>& list, const char* field, const char* what, eng::LoadContext& ctx,
                  const std::function<void(const T&)>& check = {}) {
    eng::FieldScope scope(ctx, field);
    if (list.empty()) ctx.Fail(std::string("lists no ") + what + ": the step would never end");
    for (size_t i = 0; i < list.size(); ++i) {
        eng::FieldScope item(ctx, i);
        if (!list[i]) ctx.Fail("is empty");
        if (check) check(*list[i]);
    }
}

// Both views must be given: the working one (cameraMechanicsRef) and the heel drop's.
void CheckViews(const Mechanics& step, const eng::Handle<eng::GameObject>& dropView, eng::LoadContext& ctx);

}  // namespace nail_steps
