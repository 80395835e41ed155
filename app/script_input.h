#pragma once
// Scripted pointer input for headless runs: a JSON list of events
//   {"frame": 10, "down": true, "x": 540, "y": 960}   or   {"t": 1.5, "move": true, "x": 600, "y": 900}
// with "down", "move" or "up", in pixels from the bottom-left corner. Every event whose frame or
// time has come is fed before that frame, so a press and a release inside one frame are both seen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/reflect.h"

namespace app {

struct ScriptEvent {
    bool byFrame = true;
    int64_t frame = 0;
    double time = 0;
    eng::PointerEvent pointer;
};

class ScriptInput final : public eng::InputSource {
public:
    // A script is a few thousand events at most; a larger file (or /dev/zero) is refused.
    static constexpr size_t kMaxScriptBytes = size_t(16) << 20;
    // Throws eng::LoadError naming the file and the event.
    static std::vector<ScriptEvent> Parse(const eng::Json& doc, const std::string& file);
    static ScriptInput FromFile(const std::string& file);
    explicit ScriptInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

    void Feed(eng::Input& input, int64_t frame, double time) override;
    bool Finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

// Keeps the pointer events of each frame as a script that plays the session again: by frame, so
// that a replay with the same seed, save and frame time feeds every event to the same frame.
class ScriptRecorder {
public:
    void Record(int64_t frame, const std::vector<eng::PointerEvent>& events);
    size_t EventCount() const { return events_.size(); }
    // The script's text: one event a line, readable by ScriptInput::Parse.
    std::string Text() const;

private:
    std::vector<ScriptEvent> events_;
};

}  // namespace app
