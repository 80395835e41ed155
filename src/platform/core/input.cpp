/*
 * Folds the pointer events queued since the last frame, in order, into one state, and serves axis
 * values clamped to -1..1.
 */
#include "platform/core/input.h"

namespace eng {

float Input::Axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : Clamp(it->second, -1.0f, 1.0f);
}

void Input::BeginFrame() {
    pressed_ = released_ = false;
    const Vec2 before = position_;
    for (const PointerEvent& e : queued_) {
        position_ = e.position;
        switch (e.kind) {
            case PointerEventKind::Down:
                pressed_ = true;
                held_ = true;
                break;
            case PointerEventKind::Up:
                // A release with no press known here is ignored.
                if (held_ || pressed_) released_ = true;
                held_ = false;
                break;
            case PointerEventKind::Move:
                break;
        }
    }
    // The swap reuses both buffers; queued_ then holds last frame's events and must be cleared.
    frameEvents_.swap(queued_);
    queued_.clear();
    delta_ = position_ - before;
}

void Input::Reset() {
    queued_.clear();
    frameEvents_.clear();
    axes_.clear();
    pressed_ = held_ = released_ = false;
    position_ = delta_ = Vec2(0);
}

}  // namespace eng
