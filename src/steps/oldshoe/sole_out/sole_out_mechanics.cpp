/*
 * Runs the removal by driving one animation clip. SetValues and StartMechanics both bind the
 * shoe's old sole and hide the new one; StartMoveCamera then enters soleOut, where the peel clip
 * is selected but frozen. The input component sets the speed through ChangeAnimSpeedValue, and the
 * clip's end event comes back through soleAnim to FinishWork, which hides the sole and moves on to
 * win. The end therefore depends on the clip playing through, not on how far the finger has
 * travelled.
 */
#include "steps/oldshoe/sole_out/sole_out_mechanics.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "repair/repair_object.h"
#include "repair/step_feedback.h"
#include "steps/oldshoe/sole_out/sole_anim.h"

void soleOutMSOMechanics::Reflect(eng::TypeBuilder<soleOutMSOMechanics>& t) {
    t.Field("mySole", &soleOutMSOMechanics::mySole)
        .Field("mySoleAnim", &soleOutMSOMechanics::mySoleAnim)
        .Field("myState", &soleOutMSOMechanics::myState)
        .Method("FinishWork", &soleOutMSOMechanics::FinishWork);
    PatternMethods(t);
}
ENG_REGISTER(soleOutMSOMechanics)
ENG_REGISTER(soleAnim)

// Its object needs an animator with a clip whose event calls FinishAnimation, or the end never comes.
void soleAnim::Reflect(eng::TypeBuilder<soleAnim>& t) {
    t.Method("FinishAnimation", &soleAnim::FinishAnimation).Check([](const soleAnim& end, eng::LoadContext& ctx) {
        const eng::Animator* animator = end.gameObject().GetComponent<eng::Animator>();
        if (!animator) ctx.Fail("its object needs the Animator that plays the sole's removal");
        // One matching event in any state's clip is enough: the check returns at the first it
        // finds, and the failure below is reached only when there is none.
        for (const eng::AnimatorState& state : animator->states)
            if (state.clip)
                for (const eng::ClipEvent& event : state.clip->events)
                    if (event.method == "FinishAnimation") return;
        ctx.Fail("no clip of its object's Animator has an event calling FinishAnimation, so the sole would never come off");
    });
}

maleShoeOldRO* soleOutMSOMechanics::Shoe() const {
    const eng::Transform* parent = transform().Parent();
    maleShoeOldRO* shoe = parent ? parent->gameObject().GetComponent<maleShoeOldRO>() : nullptr;
    if (!shoe) eng::LogWarning("step " + gameObject().Name() + ": its parent is not an old shoe");
    return shoe;
}

void soleOutMSOMechanics::BindSole() {
    maleShoeOldRO* shoe = Shoe();
    mySole = shoe ? shoe->soleOldObject.Get() : nullptr;
    eng::GameObject* sole = mySole.Get();
    if (!sole) {
        eng::LogWarning("step " + gameObject().Name() + ": the shoe has no old sole");
        return;
    }
    // FinishWork leaves the sole inactive at the end of a run, so a repeated step has to switch it
    // on again.
    sole->SetActive(true);
    mySoleAnim = sole->GetComponent<eng::Animator>();
    if (soleAnim* end = sole->GetComponent<soleAnim>()) {
        end->OnAnimationFinish.Unsubscribe(this, &soleOutMSOMechanics::FinishWork);  // listening once
        end->OnAnimationFinish.Subscribe(this, &soleOutMSOMechanics::FinishWork);
    }
    if (!mySoleAnim || !sole->GetComponent<soleAnim>())
        eng::LogWarning("step " + gameObject().Name() + ": the old sole needs an Animator and a soleAnim");
}

void soleOutMSOMechanics::SetValues() {
    PatternStep::SetValues();
    BindSole();
    if (maleShoeOldRO* shoe = Shoe())
        if (eng::GameObject* newSole = shoe->soleNewObject.Get()) newSole->SetActive(false);
}

void soleOutMSOMechanics::StartMechanics() {
    PatternStep::StartMechanics();
    // Again from scratch: a level may list this step twice, and the sole went at the last end.
    BindSole();
    // An earlier run left this parameter at kPeelClip; going back to rest lets the sole start
    // whole again.
    if (eng::Animator* clip = mySoleAnim.Get()) clip->SetInteger(eng::Animator::kStateParameter, kRestClip);
    if (maleShoeOldRO* shoe = Shoe())
        if (eng::GameObject* newSole = shoe->soleNewObject.Get()) newSole->SetActive(false);
}

void soleOutMSOMechanics::StartMoveCamera() {
    PatternStep::StartMoveCamera();
    SetState(State::soleOut);
}

void soleOutMSOMechanics::SetState(State s) {
    myState = s;
    switch (s) {
        case State::soleOut:
            if (eng::Animator* clip = mySoleAnim.Get()) {
                clip->SetInteger(eng::Animator::kStateParameter, kPeelClip);
                // The peel state is chosen but held still, so nothing moves until the input passes
                // kPeelSpeed for a frame of downward movement.
                clip->speed = 0;
            }
            step_pattern::ShowHint(tutorUI::tutorType::swipe_down);
            break;
        case State::win:
            step_feedback::SuccessHaptic();
            FinishLater();
            break;
        case State::wait:
            break;
    }
}

void soleOutMSOMechanics::ChangeAnimSpeedValue(float progress) {
    // Called on each held frame, so the vibration is started only when it is not already running.
    // The exact comparison with 0 works because the input passes either a literal 0 or kPeelSpeed,
    // not a computed value.
    if (progress == 0) step_feedback::StopLongHaptic();
    else if (!step_feedback::LongHapticRunning()) step_feedback::StartLongHaptic(kHapticPeriod);
    if (eng::Animator* clip = mySoleAnim.Get()) clip->speed = progress;
}

void soleOutMSOMechanics::FinishWork() {
    if (eng::GameObject* sole = mySole.Get()) {
        // Stops listening, so that a further end event cannot finish the step a second time; the
        // next BindSole subscribes again.
        if (soleAnim* end = sole->GetComponent<soleAnim>())
            end->OnAnimationFinish.Unsubscribe(this, &soleOutMSOMechanics::FinishWork);
        sole->SetActive(false);
    }
    // Leaving soleOut also makes the input drop its press on its next Update.
    SetState(State::win);
}
