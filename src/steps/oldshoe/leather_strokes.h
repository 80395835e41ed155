#pragma once
// How the autoplay works the leather with a hand tool that acts where its nose points (the paint
// gun's mist, the polisher's pad): it grabs the tool where it shows, and moves the finger so that
// the spot where the tool works runs to and fro along rows across the leather as the leather
// shows on the screen, from its top to its bottom, over and over. Like a person it learns from each stroke how
// far the spot moves for a move of the finger, and aims the next one with that.
#include <optional>

#include "steps/gestures.h"

namespace leather_strokes {

struct Pace {
    float rowSpacing = 40;   // pixels between rows
    float pixelsPerSecond = 900;  // how fast the finger sweeps
    float edgeOverrun = 10;  // pixels past each end of a row
    int rowsPerStroke = 1;   // rows swept to and fro in one press
};

class Sweeper {
public:
    explicit Sweeper(const Pace& pace) : pace_(pace) {}
    // The next stroke: one row of the leather, or nothing when the tool, its spot or the leather
    // are not on the screen.
    std::optional<autoplay::Gesture> Next(const eng::GameObject& tool, const eng::GameObject& leather);

private:
    struct Planned {
        eng::Vec2 finger, spot;  // where both stood when the stroke was planned
        eng::Vec2 fingerEnd;     // where the finger was let go
    };
    void Learn(const eng::Vec2& spotNow);

    Pace pace_;
    int row_ = 0;
    int pass_ = 0;
    eng::Vec2 spotFromGrip_{0};
    float guess_ = 1;    // the first guess of the gain
    eng::Vec2 gain_{0};  // spot pixels per finger pixel, per axis; 0 until first guessed
    std::optional<Planned> last_;
};

// Where the tool works now, on the screen: the point its forward ray meets the leather, or, if it
// misses, meets the plane through the leather's middle that faces the camera.
std::optional<eng::Vec2> SpotOnScreen(const eng::GameObject& tool, const eng::GameObject& leather);

}  // namespace leather_strokes
