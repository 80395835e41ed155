#include "script_input.h"

#include <algorithm>

#include "platform/core/assets.h"

namespace app {

namespace {
// The member that names an event's kind.
constexpr std::pair<const char*, eng::PointerEventKind> kKinds[] = {
    {"down", eng::PointerEventKind::Down}, {"move", eng::PointerEventKind::Move}, {"up", eng::PointerEventKind::Up}};
}  // namespace

std::vector<ScriptEvent> ScriptInput::Parse(const eng::Json& doc, const std::string& file) {
    eng::LoadContext ctx(file);
    if (!doc.is_array()) ctx.Fail("a script is a list of events");
    std::vector<ScriptEvent> events;
    for (size_t i = 0; i < doc.size(); ++i) {
        eng::FieldScope scope(ctx, static_cast<size_t>(i));
        const eng::Json& e = doc[i];
        if (!e.is_object()) ctx.Fail("an event is an object");
        ScriptEvent ev;
        const bool hasFrame = e.contains("frame"), hasTime = e.contains("t");
        if (hasFrame == hasTime) ctx.Fail("an event has either \"frame\" or \"t\"");
        if (hasFrame) {
            if (!eng::ReadWholeNumber(e["frame"], ev.frame) || ev.frame < 0) ctx.Fail("\"frame\" is a whole number >= 0");
        } else {
            if (!eng::ReadFiniteNumber(e["t"], ev.time) || ev.time < 0) ctx.Fail("\"t\" is a number of seconds >= 0");
            ev.byFrame = false;
        }
        int kinds = 0;
        for (auto [name, kind] : kKinds) {
            if (e.contains(name)) {
                ++kinds;
                ev.pointer.kind = kind;
            }
        }
        if (kinds != 1) ctx.Fail("an event has exactly one of \"down\", \"move\", \"up\"");
        for (auto [axis, value] : {std::pair{"x", &ev.pointer.position.x}, std::pair{"y", &ev.pointer.position.y}}) {
            if (!e.contains(axis) || !eng::ReadFiniteNumber(e[axis], *value))
                ctx.Fail(std::string("an event needs a number \"") + axis + "\"");
        }
        for (auto it = e.begin(); it != e.end(); ++it) {
            static const char* known[] = {"frame", "t", "down", "move", "up", "x", "y"};
            if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
                ctx.Fail("unknown member \"" + it.key() + "\"");
        }
        events.push_back(ev);
    }
    return events;
}

ScriptInput ScriptInput::FromFile(const std::string& file) {
    eng::LoadContext ctx(file);
    return ScriptInput(Parse(eng::assets::ReadJsonFile(file, ctx, kMaxScriptBytes), file));
}

void ScriptInput::Feed(eng::Input& input, int64_t frame, double time) {
    // Events keep their file order; each is fed once its frame or its time has come.
    // `time` is the time at the start of this frame: an event at t is fed before the first
    // frame that starts at or after t.
    while (next_ < events_.size()) {
        const ScriptEvent& e = events_[next_];
        const bool due = e.byFrame ? e.frame <= frame : e.time <= time + 1e-9;
        if (!due) break;
        input.QueuePointer(e.pointer);
        ++next_;
    }
}

void ScriptRecorder::Record(int64_t frame, const std::vector<eng::PointerEvent>& events) {
    for (const eng::PointerEvent& e : events) events_.push_back({true, frame, 0, e});
}

std::string ScriptRecorder::Text() const {
    std::string text = "[";
    for (size_t i = 0; i < events_.size(); ++i) {
        const ScriptEvent& e = events_[i];
        eng::Json event = eng::Json::object();
        event["frame"] = e.frame;
        for (auto [name, kind] : kKinds)
            if (kind == e.pointer.kind) event[name] = true;
        // Doubles print as the shortest text that reads back to them, so the floats come back exact.
        event["x"] = static_cast<double>(e.pointer.position.x);
        event["y"] = static_cast<double>(e.pointer.position.y);
        text += (i == 0 ? "\n" : ",\n") + event.dump();
    }
    return text + "\n]\n";
}

}  // namespace app
