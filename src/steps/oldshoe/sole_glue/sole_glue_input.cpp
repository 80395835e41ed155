/*
 * Turns the pointer's press and release into one StartMoveGlue and one StopMoveGlue, polled each
 * frame and only while the step is in its work state.
 */
#include "steps/oldshoe/sole_glue/sole_glue_input.h"

#include "platform/core/engine.h"

void glueMSOInput::Reflect(eng::TypeBuilder<glueMSOInput>& t) {
    t.Field("_glueMsoMechanics", &glueMSOInput::_glueMsoMechanics).Field("pressed", &glueMSOInput::pressed);
}
ENG_REGISTER(glueMSOInput)

void glueMSOInput::Update() {
    if (!_glueMsoMechanics) _glueMsoMechanics = gameObject().GetComponent<glueMSOMechanics>();
    glueMSOMechanics* step = _glueMsoMechanics.Get();
    if (!step || step->myState != glueMSOMechanics::State::work) {
        // No StopMoveGlue is needed here: the step's Update moves nothing outside work, and
        // StartMechanics clears its working flag.
        pressed = false;  // a hold belongs to one working state: only a press made in it counts
        return;
    }
    const eng::Input& input = eng::GetInput();
    if (input.PointerDown() && !pressed) {
        pressed = true;
        step->StartMoveGlue();
    }
    if (input.PointerUp() && pressed) {
        pressed = false;
        step->StopMoveGlue();
    }
}
