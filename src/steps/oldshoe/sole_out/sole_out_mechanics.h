#pragma once
// Sole removal: the old sole's peel clip stands still until the held finger moves down the
// screen; on each such frame it plays at double speed. At its end the sole is gone.
#include "platform/core/object.h"
#include "repair/pattern_step.h"

namespace eng {
class Animator;
}
class maleShoeOldRO;

class soleOutMSOMechanics : public PatternStep<soleOutMSOMechanics> {
    ENG_TYPE(soleOutMSOMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, soleOut = 1, win = 2 };

    eng::Handle<eng::GameObject> mySole;
    eng::Handle<eng::Animator> mySoleAnim;
    State myState = State::wait;

    // The swipe works while the camera is still on its way in.
    static constexpr step_pattern::Rows kPattern{.approachCompletion = nullptr, .winDelay = 0.5f};
    static constexpr State kFirstWorkingState = State::soleOut;
    // The clip's state and its playback speed while the finger moves down.
    static constexpr int kRestClip = 0, kPeelClip = 1;
    static constexpr float kPeelSpeed = 2;
    static constexpr float kHapticPeriod = 0.3f;

    void SetValues() override;
    void StartMechanics() override;
    void StartMoveCamera();
    void SetState(State s);
    // The clip's speed: 0 halts it and the vibration, any other value plays it with the pulse on.
    void ChangeAnimSpeedValue(float progress);
    // The clip's end event, through the sole's soleAnim.
    void FinishWork();

    static void Reflect(eng::TypeBuilder<soleOutMSOMechanics>& t);

private:
    maleShoeOldRO* Shoe() const;
    // The sole on this shoe, its animator, and this step listening for the clip's end.
    void BindSole();
};

ENG_ENUM(soleOutMSOMechanics::State, {"wait", 0}, {"soleOut", 1}, {"win", 2})
