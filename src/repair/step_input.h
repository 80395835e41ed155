#pragma once
// A step's input component: press, hold and release of the pointer turned into tool movement.
// The input class derives from StepInput<itself, its step, its drag>, declares its fields in its
// documented order (the grab, drag and release read them by name), names its step field and the
// states it works in, and adds its hooks:
//
//   class polishMSOInput : public StepInput<polishMSOInput, polishMSOMechanics, step_pattern::Drag::polishing> {
//       ENG_TYPE(polishMSOInput, eng::Component)
//   public:
//       eng::Handle<polishMSOMechanics> _polishMsoMechanics;
//       bool pressed = false;
//       ...the drag's fields...
//       static constexpr auto kStepField = &polishMSOInput::_polishMsoMechanics;  // after the field
//       static constexpr std::array kWorkingStates{polishMSOMechanics::State::polish};
//       void PressHooks();    // after the common grab
//       void ReleaseHooks();  // after the common release
//   };
//
// Fields read by name: pressed and posRaz; toInstrumDist with startTouch, dragTouch, raznica and
// startPos for the upright, polishing and tool-axis drags; toHamDist otherwise, with ZControlPos,
// touchPos and prevTouchPos for the scraper, yControlPos for the level drags, and startTouch,
// dragTouch and raznica for the level drag with nudge. An input with other per-state updates
// declares its own Update and calls DragFrame() in its drag state. Hooks are public.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "repair/drag_mapping.h"
#include "repair/object_drag.h"
#include "repair/step_pattern.h"

template <class Input, class Step, step_pattern::Drag kDrag>
class StepInput : public eng::Component {
public:
    void Awake() override { StepComponent(); }
    // The drag in the states of kWorkingStates. An input without that list declares its own Update.
    void Update() override {
        if constexpr (requires { Input::kWorkingStates; }) {
            const Step* step = StepComponent();
            if (step && std::ranges::find(Input::kWorkingStates, step->myState) != std::ranges::end(Input::kWorkingStates))
                DragFrame();
        }
    }

    // Grab: the tool keeps its depth from the camera and its offset from the finger.
    void StartControlTouch() {
        Input& self = Self();
        const Step* step = StepComponent();
        const eng::GameObject* tool = step ? step->Tool() : nullptr;
        const eng::Camera* camera = step_pattern::SceneCamera();
        if (!tool || !camera) return;
        const eng::Vec2 pointer = eng::GetInput().PointerPosition();
        const eng::Vec3 toolPosition = tool->transform().Position();
        float& depth = GrabDepth();
        depth = glm::distance(camera->transform().Position(), toolPosition);
        const eng::Vec3 fingerPoint = camera->ScreenToWorldPoint(eng::Vec3(pointer, depth));
        if constexpr (step_pattern::GrabsLikeUpright(kDrag)) self.startPos = toolPosition;
        self.posRaz = fingerPoint - toolPosition;
        if constexpr (step_pattern::GrabsLikeUpright(kDrag)) self.startTouch = pointer;
        if constexpr (step_pattern::IsLevel(kDrag)) self.yControlPos = toolPosition.y;
        self.pressed = true;
        if constexpr (kDrag == step_pattern::Drag::scraper) self.ZControlPos = toolPosition.z;
        self.PressHooks();
    }

protected:
    // One frame of the drag: press (then the hint goes), hold, release. A press and a release in
    // the same frame grab, move once and release.
    void DragFrame() {
        const eng::Input& input = eng::GetInput();
        if (input.PointerDown()) {
            Self().StartControlTouch();
            if constexpr (kDrag == step_pattern::Drag::levelNudge) Self().startTouch = input.PointerPosition();
            step_pattern::HideHint();
        }
        const bool held = input.PointerHeld() || input.PointerDown();
        if (held && (step_pattern::IgnoresPressed(kDrag) || Self().pressed)) {
            MoveTool();
            Self().HeldHooks();
        }
        if (input.PointerUp()) Self().ResetInputValues();
    }

    // Release.
    void ResetInputValues() {
        Input& self = Self();
        self.pressed = false;
        GrabDepth() = 0;
        self.posRaz = eng::Vec3(0);
        if constexpr (kDrag == step_pattern::Drag::scraper) {
            self.touchPos = eng::Vec2(0);
            self.prevTouchPos = eng::Vec2(0);
        }
        self.ReleaseHooks();
    }

    // The step on the same object, found when first needed.
    Step* StepComponent() {
        eng::Handle<Step>& step = Self().*Input::kStepField;
        if (!step) step = gameObject().template GetComponent<Step>();
        return step.Get();
    }

    // Hooks; the input class declares its own.
    void PressHooks() {}
    void ReleaseHooks() {}
    void HeldHooks() {}  // after the tool has moved, each held frame

private:
    Input& Self() { return static_cast<Input&>(*this); }
    float& GrabDepth() {
        if constexpr (step_pattern::GrabsLikeUpright(kDrag)) return Self().toInstrumDist;
        else return Self().toHamDist;
    }

    void MoveTool() {
        using step_pattern::Drag;
        Input& self = Self();
        Step* step = StepComponent();
        eng::GameObject* tool = step ? step->Tool() : nullptr;
        const eng::Vec2 pointer = eng::GetInput().PointerPosition();
        const std::optional<eng::Vec3> fingerPoint = step_pattern::FingerPoint(pointer, GrabDepth(), self.posRaz);
        if (!tool || !fingerPoint) return;
        const eng::Vec3 finger = *fingerPoint;
        if constexpr (step_pattern::TracksFingerOffset(kDrag)) {
            self.dragTouch = pointer;
            self.raznica = self.dragTouch - self.startTouch;
        }
        eng::Transform& t = tool->transform();
        if constexpr (kDrag == Drag::upright) {
            const eng::Vec3 p = step_pattern::UprightDrag(finger, self.raznica, step_pattern::HalfScreen(),
                                                          step->startInstrPos, step->AppliedLimits());
            t.SetPosition(p);
            step->RotateShoeAround(step_pattern::ShoeTurnInput(p.z, step->startInstrPos.z));
        } else if constexpr (kDrag == Drag::polishing) {
            t.SetPosition(step_pattern::PolishingDrag(finger, step->startInstrPos, step->AppliedLimits()));
        } else if constexpr (kDrag == Drag::scraper) {
            t.SetPosition(step_pattern::ScraperDrag(finger, step->startInstrPos, step->AppliedLimits()));
        } else if constexpr (kDrag == Drag::toolAxis) {
            t.SetPosition(step_pattern::ToolAxisDrag(finger, self.raznica, step_pattern::HalfScreen(), t.Rotation(),
                                                     step->startInstrPos));
        } else if constexpr (kDrag == Drag::level) {
            t.SetPosition(step_pattern::LevelDrag(finger, self.yControlPos, step->AppliedLimits()));
        } else {
            t.SetPosition(step_pattern::LevelNudgeDrag(finger, self.raznica, step_pattern::HalfScreen(), self.yControlPos,
                                                       step->AppliedLimits()));
        }
    }
};
