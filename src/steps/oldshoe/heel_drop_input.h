#pragma once
// The input of the two nail steps: the level drag of their tool (StepInput) and the heel drag of
// their drop phase. A press picks the heel up by a ray against `lm`, lifting it by the input's
// kHeelLift; the held finger slides it at that height, pushed along world x by the finger's
// vertical offset from the press; a release puts it back where it was picked up. The step ends a
// drag by leaving the state the input runs it in, so a later release leaves the heel where it is.
//
// Fields read by name, besides the tool drag's: lm, moveObject, isDroping, hit, startHeelPos,
// startTouch, dragTouch, raznica.
#include "platform/core/engine.h"
#include "repair/object_drag.h"
#include "repair/step_input.h"
#include "repair/step_feedback.h"

template <class Input, class Step>
class NailStepInput : public StepInput<Input, Step, step_pattern::Drag::level> {
public:
    static constexpr float kHeelNudge = 0.2f;  // world x at half a screen of vertical finger offset

    // Picks up what the finger's ray meets on the layers of lm; false when it meets nothing.
    bool SendRaycastOnTouch(const eng::Vec2& touch) {
        Input& self = Self();
        const std::optional<step_pattern::ObjectGrab> grab = step_pattern::PickUpObject(touch, self.lm, Input::kHeelLift);
        if (!grab) return false;
        self.hit = grab->hit;
        self.moveObject = grab->object;
        self.startHeelPos = grab->startPosition;
        self.toHamDist = grab->depth;
        self.posRaz = grab->offset;
        self.yControlPos = grab->height;
        return true;
    }

    // The fields after the step field, in their order; both inputs declare the same.
    static void ReflectDragFields(eng::TypeBuilder<Input>& t) {
        t.Field("pressed", &Input::pressed)
            .Field("touchPos", &Input::touchPos)
            .Field("prevTouchPos", &Input::prevTouchPos)
            .Field("posRaz", &Input::posRaz)
            .Field("toHamDist", &Input::toHamDist)
            .Field("yControlPos", &Input::yControlPos)
            .Field("lm", &Input::lm)
            .Field("moveObject", &Input::moveObject)
            .Field("isDroping", &Input::isDroping)
            .Field("startHeelPos", &Input::startHeelPos)
            .Field("startTouch", &Input::startTouch)
            .Field("dragTouch", &Input::dragTouch)
            .Field("raznica", &Input::raznica)
            .Check([](const Input& input, eng::LoadContext& ctx) {
                if (input.lm != 0) return;
                eng::FieldScope field(ctx, "lm");
                ctx.Fail("picks no layer: the heel could not be picked up");
            });
    }


protected:
    void HeelDropUpdate() {
        Input& self = Self();
        const eng::Input& input = eng::GetInput();
        const eng::Vec2 pointer = input.PointerPosition();
        if (input.PointerDown() && SendRaycastOnTouch(pointer)) {
            self.isDroping = true;
            step_feedback::LightHaptic();
            self.startTouch = pointer;
            step_feedback::HideHandHint();
        }
        eng::GameObject* held = self.moveObject.Get();
        if ((input.PointerHeld() || input.PointerDown()) && self.isDroping && held) {
            if (const std::optional<eng::Vec3> finger = step_pattern::FingerPoint(pointer, self.toHamDist, self.posRaz)) {
                self.dragTouch = pointer;
                self.raznica = self.dragTouch - self.startTouch;
                const float nudge = step_pattern::NudgeFromUp(self.raznica.y, step_pattern::HalfScreen().y, kHeelNudge);
                held->transform().SetPosition({finger->x + nudge, self.yControlPos, finger->z});
            }
        }
        if (input.PointerUp() && self.isDroping) {
            self.isDroping = false;
            MoveObjectBack();
        }
    }

    void MoveObjectBack() {
        Input& self = Self();
        if (eng::GameObject* held = self.moveObject.Get()) held->transform().SetPosition(self.startHeelPos);
        step_feedback::LightHaptic();
    }

private:
    Input& Self() { return static_cast<Input&>(*this); }
};
