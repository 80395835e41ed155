#pragma once
// One input state per frame: the pointer (mouse left button, first touch finger or a script) and
// the keyboard axes. Sources queue events; the frame loop turns them into the frame's state.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    Vec2 position{0};  // pixels from the bottom-left corner
};

class Input {
public:
    // Pressed this frame, held, released this frame. A press and a release inside one frame
    // are both seen (pressed and released true, held false).
    bool PointerDown() const { return pressed_; }
    bool PointerHeld() const { return held_; }
    bool PointerUp() const { return released_; }
    Vec2 PointerPosition() const { return position_; }
    // Movement of the pointer since the last frame, in pixels.
    Vec2 PointerDelta() const { return delta_; }
    // "Horizontal" and "Vertical": -1..1 from the arrows and WASD.
    float Axis(std::string_view name) const;
    // The pointer events this frame's state came from, in the order they were queued (what a
    // recording of the session keeps).
    const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }

    // Sources call these between frames.
    void QueuePointer(const PointerEvent& e) { queued_.push_back(e); }
    void SetAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }
    // The frame loop calls this first thing in every frame.
    void BeginFrame();
    void Reset();

private:
    std::vector<PointerEvent> queued_, frameEvents_;
    std::unordered_map<std::string, float> axes_;
    bool pressed_ = false, held_ = false, released_ = false;
    Vec2 position_{0}, delta_{0};
};

// Something that feeds the input between frames (SDL events, a script).
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called before each frame with its index (from 0) and the scaled time at its start.
    virtual void Feed(Input& input, int64_t frame, double time) = 0;
};

}  // namespace eng
