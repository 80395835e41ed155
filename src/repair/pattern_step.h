#pragma once
// The step pattern bound to a step class's own fields. A step derives from PatternStep<itself>
// (reflected as a Mechanics: the pattern adds no fields), declares its fields in its documented
// order (the pattern reads them by name) and, after them, how its copy of the pattern differs:
//
//   class polishMSOMechanics : public PatternStep<polishMSOMechanics> {
//       ENG_TYPE(polishMSOMechanics, Mechanics)
//   public:
//       enum class State : int32_t { wait = 0, polish = 1, win = 2 };
//       ...fields...
//       static constexpr step_pattern::Rows kPattern{.tool = gameplayManager::GameTools::polishTool};
//       static constexpr State kFirstWorkingState = State::polish;
//       static constexpr auto kToolField = &polishMSOMechanics::polishInstrumentObj;
//       void SetState(State s);  // the step's own state machine; the pattern enters kFirstWorkingState
//   };
//
// Fields read by name: intrumentStartOffsetPosition (and intrumentStartOffsetRotation when the
// tool spawns at it), isLimitingControl, limitBorder, controlLimitsPosition, xMax, xMin, zMax,
// zMin, startInstrPos, rotateSpeed (only a step that turns the shoe) and myState. Only what a step
// uses must exist. A step replaces any operation by declaring its own, public, under the same name.
#include <optional>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "repair/mechanics.h"
#include "repair/step_pattern.h"

namespace step_pattern {

// The Euler angles a new tool is made with: (0, 0, 0) or the step's intrumentStartOffsetRotation.
enum class SpawnAngles { zero, startOffsetRotation };

// How one step's copy of the pattern differs.
struct Rows {
    // Opening and finish.
    float openingSeconds = 0.5f;  // every tween of the shoe placement and of the camera approach
    const char* placementCompletion = "StartMoveCamera";
    bool changeFov = false;  // the approach also brings the field of view to 50
    const char* approachCompletion = "FinStartMoveCam";  // null: the approach calls nothing
    float winDelay = 1.0f;  // from FinishLater to FinishMechanicFunc
    // Tool and limits.
    gameplayManager::GameTools tool = gameplayManager::GameTools::hammerOut;
    SpawnAngles spawnAngles = SpawnAngles::zero;
    eng::Vec3 reuseEuler{0};  // given to a tool that already exists
    Limits limits = Limits::upright;
};

}  // namespace step_pattern

template <class Step>
class PatternStep : public Mechanics {
public:
    // The shoe placement; a step with additions declares its own and calls this first.
    void StartMechanics() override {
        Mechanics::StartMechanics();
        const step_pattern::Rows& rows = Step::kPattern;
        step_pattern::PlaceShoe(*this, step_pattern::StepAnchor(*this),
                                {.positionSeconds = rows.openingSeconds,
                                 .rotationSeconds = rows.openingSeconds,
                                 .cameraSeconds = rows.openingSeconds,
                                 .completion = rows.placementCompletion});
    }
    // The camera approach.
    void StartMoveCamera() {
        const step_pattern::Rows& rows = Step::kPattern;
        step_pattern::ApproachCamera(
            *this, {.seconds = rows.openingSeconds, .changeFov = rows.changeFov, .completion = rows.approachCompletion});
    }
    void FinStartMoveCam() { Self().SetState(Step::kFirstWorkingState); }

    // Turns the shoe (the step object's parent) while the tool is dragged sideways.
    void RotateShoeAround(float inputX) {
        if (eng::Transform* shoe = transform().Parent())
            step_pattern::RotateShoeAround(*shoe, inputX, Self().rotateSpeed, eng::DeltaTime());
    }

    eng::GameObject* Tool() const { return (Self().*Step::kToolField).Get(); }
    // The bounds the drags clamp to: none unless isLimitingControl.
    std::optional<step_pattern::Bounds> AppliedLimits() const {
        const Step& s = Self();
        if (!s.isLimitingControl) return std::nullopt;
        return step_pattern::Bounds{s.xMax, s.xMin, s.zMax, s.zMin};
    }

protected:
    // Creates the tool at the camera-relative start point, or moves the existing one there.
    eng::GameObject* PlaceTool() {
        Step& s = Self();
        const step_pattern::Rows& rows = Step::kPattern;
        eng::Vec3 spawnEuler{0};
        if constexpr (Step::kPattern.spawnAngles == step_pattern::SpawnAngles::startOffsetRotation)
            spawnEuler = s.intrumentStartOffsetRotation;
        return step_pattern::PlaceTool(s.*Step::kToolField, rows.tool,
                                       step_pattern::ToolStartPoint(s.intrumentStartOffsetPosition), spawnEuler,
                                       rows.reuseEuler);
    }
    // startInstrPos = where the tool stands now, once its orientation is final.
    void RememberToolStart() {
        if (const eng::GameObject* tool = Tool()) Self().startInstrPos = tool->transform().Position();
    }
    // The object the limits are centred on; a step declares its own to centre them elsewhere.
    eng::GameObject* ControlLimitsReference() const { return Tool(); }
    void CalculateControlLimits() {
        Step& s = Self();
        const eng::GameObject* reference = s.ControlLimitsReference();
        const eng::Camera* camera = step_pattern::SceneCamera();
        if (!reference || !camera) return;
        const eng::Transform& view = camera->transform();
        step_pattern::ControlLimits limits = step_pattern::CalculateControlLimits(
            Step::kPattern.limits, reference->transform().Position(), view.Right(), view.Up(), s.limitBorder);
        s.xMax = limits.bounds.xMax;
        s.xMin = limits.bounds.xMin;
        s.zMax = limits.bounds.zMax;
        s.zMin = limits.bounds.zMin;
        s.controlLimitsPosition = std::move(limits.corners);
    }
    // A timed routine owned by the step.
    void ChangeFov(float startFov, float endFov, float time) {
        StartRoutine(step_pattern::ChangeFov(startFov, endFov, time));
    }
    // The delayed finish, made on entering the win state.
    void FinishLater() { Invoke("FinishMechanicFunc", Step::kPattern.winDelay); }
    void FinishMechanicFunc() { FinishMechanics(); }

    // The three operations called by name (tween completions and the delayed finish).
    static void PatternMethods(eng::TypeBuilder<Step>& t) {
        t.Method("StartMoveCamera", &Step::StartMoveCamera)
            .Method("FinStartMoveCam", &Step::FinStartMoveCam)
            .Method("FinishMechanicFunc", &Step::FinishMechanicFunc);
    }

private:
    Step& Self() { return static_cast<Step&>(*this); }
    const Step& Self() const { return static_cast<const Step&>(*this); }
};
