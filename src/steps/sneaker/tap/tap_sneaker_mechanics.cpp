#include "steps/sneaker/tap/tap_sneaker_mechanics.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/motion/tween.h"

void tapSneakerMechanics::Reflect(eng::TypeBuilder<tapSneakerMechanics>& t) {
    t.Field("myState", &tapSneakerMechanics::myState).Method("StartMoveCamera", &tapSneakerMechanics::StartMoveCamera);
}
ENG_REGISTER(tapSneakerMechanics)

void tapSneakerMechanics::StartMechanics() {
    pressed = false;  // a step listed twice starts again with no press seen
    Mechanics::StartMechanics();
    PoseShoeAtAnchor(0.5f, "StartMoveCamera");
    acceptFrom_ = eng::Engine::Get().NextFrameIndex();
    myState = State::work;
}

void tapSneakerMechanics::StartMoveCamera() {
    const eng::Transform& ref = cameraMechanicsRef->transform();
    const eng::Vec3 position = ref.LocalPosition();
    const eng::Vec3 euler = ref.LocalEulerAngles();
    eng::GameObject& camera = *gameManager::Instance->myCamObj;
    // From here on the camera rides with the shoe; the next step's approach detaches it.
    camera.transform().SetParent(&transform());
    eng::tween::Move(camera, position, 0.5f, eng::tween::Space::Local);
    eng::tween::Rotate(camera, euler, 0.5f, eng::tween::Space::Local);
}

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
