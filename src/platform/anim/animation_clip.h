#pragma once
// Keyframed poses for an object and its descendants, authored as JSON:
//   {"type": "AnimationClip", "length": 1.0, "loop": true,
//    "curves": [{"path": "Arm/Hand", "property": "euler", "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}],
//    "events": [{"time": 0.25, "method": "HitTime"}]}
// A key is [time, x, y, z]; the empty path is the animated object itself. Values between keys are
// linear (Euler triples component by component, as authored), and hold before the first key and
// after the last.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"

namespace eng {

enum class CurveProperty { Position, Euler, Scale };

struct ClipCurve {
    ENG_RECORD(ClipCurve)
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::vector<Vec4> keys;  // time, x, y, z; ascending times

    Vec3 Sample(float time) const;
    static void Reflect(TypeBuilder<ClipCurve>& t);
};

struct ClipEvent {
    ENG_RECORD(ClipEvent)
    float time = 0;
    std::string method;
    static void Reflect(TypeBuilder<ClipEvent>& t);
};

class AnimationClip : public Asset {
    ENG_TYPE(AnimationClip, Asset)
public:
    float length = 1;  // seconds
    bool loop = true;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // ascending times, within 0..length

    // The clip's own time for a time since it started: wrapped when looping, held at the end otherwise.
    float LocalTime(double elapsed) const;
    // Events passed when playback moves from `from` to `to` (seconds since the start, from <= to),
    // in time order, once per loop pass. `includeFrom` counts an event exactly at `from` too.
    void EventsBetween(double from, double to, bool includeFrom, std::vector<const ClipEvent*>& out) const;
    // Refuses bad content (no length, keys out of order, events outside the clip), naming the field.
    void Validate(LoadContext& ctx) const;

    static void Reflect(TypeBuilder<AnimationClip>& t);
};

}  // namespace eng

ENG_ENUM(eng::CurveProperty, {"position", 0}, {"euler", 1}, {"scale", 2})
