#pragma once
// Keeps a row of widgets (the step icons) off the customer's face: the nearer the face comes up
// to the row's own place on the screen, the further the row slides up, until, with the face
// touching that place, it is wholly above the top edge; it slides back as the face moves down
// again, and is back in its place, under the face, as soon as the face has risen past it.
// The face is a sphere of `faceRadius` around the object at `facePath` under the customer. The
// row is placed before the camera moves in the frame, so it reckons with where the face will be
// drawn too: as far on again as it moved since the last frame.
#include <optional>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/widgets.h"

class clearOfFace : public eng::Component {
    ENG_TYPE(clearOfFace, eng::Component)
public:
    std::string facePath = "Figure/Body/Head/Head";
    float faceRadius = 0.24f;  // metres, with the hair
    float margin = 90;         // reference pixels between the face and the row where it starts to slide

    void Awake() override;
    void Update() override;

    // The face's rectangle on the screen, in pixels; nothing without a customer, a camera, or
    // with the face behind the camera.
    std::optional<eng::UiRect> FaceOnScreen() const;
    // How far the row has slid away: 0 at its place, 1 wholly above the screen.
    float Retreat() const { return retreat_; }

    static void Reflect(eng::TypeBuilder<clearOfFace>& t);

private:
    // The screen rectangle the row's active children cover at the row's own place.
    std::optional<eng::UiRect> RowAtHome() const;
    eng::Vec2 home_{0};
    std::optional<eng::UiRect> lastFace_;
    float retreat_ = 0;
};
