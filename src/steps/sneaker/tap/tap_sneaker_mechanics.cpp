#include "steps/sneaker/tap/tap_sneaker_mechanics.h"

#include "platform/core/engine.h"
#include "repair/step_pattern.h"

void tapSneakerMechanics::Reflect(eng::TypeBuilder<tapSneakerMechanics>& t) {
    t.Field("myState", &tapSneakerMechanics::myState).Method("StartMoveCamera", &tapSneakerMechanics::StartMoveCamera);
}
ENG_REGISTER(tapSneakerMechanics)

void tapSneakerMechanics::StartMechanics() {
    pressed = false;  // a step listed twice starts again with no press seen
    Mechanics::StartMechanics();
    step_pattern::PlaceShoe(*this, step_pattern::StepAnchor(*this), {.moveCamera = false});
    acceptFrom_ = eng::Engine::Get().NextFrameIndex();
    myState = State::work;
}

// From here on the camera rides with the shoe; the next step's approach detaches it.
void tapSneakerMechanics::StartMoveCamera() { step_pattern::RideCameraOnStep(*this, 0.5f); }

void tapSneakerMechanics::Update() {
    // A step started by the previous step's tap in this very frame must not take that tap too.
    if (myState != State::work || eng::Engine::Get().FrameCount() < acceptFrom_) return;
    const eng::Input& input = eng::GetInput();
    if (input.PointerDown()) pressed = true;
    if (input.PointerUp() && pressed) {
        // Win first: the finish may start this very step again (a level can list it twice).
        myState = State::win;
        FinishMechanics();
    }
}
