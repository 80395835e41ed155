#include "repair/mechanics.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/motion/tween.h"
#include "platform/core/log.h"
#include "repair/repair_object.h"

void Mechanics::Reflect(eng::TypeBuilder<Mechanics>& t) {
    t.Field("placeArrNumb", &Mechanics::placeArrNumb)
        .Field("objectLocalOffsetPosition", &Mechanics::objectLocalOffsetPosition)
        .Field("objectLocalOffsetRotation", &Mechanics::objectLocalOffsetRotation)
        .Field("cameraMechanicsRef", &Mechanics::cameraMechanicsRef)
        .Check([](const Mechanics& step, eng::LoadContext& ctx) {
            if (step.cameraMechanicsRef || !step.ApproachesCamera()) return;
            eng::FieldScope scope(ctx, "cameraMechanicsRef");
            ctx.Fail("is required: the step brings the camera to it");
        })
        .Method("SetValues", &Mechanics::SetValues)
        .Method("StartMechanics", &Mechanics::StartMechanics)
        .Method("FinishMechanics", &Mechanics::FinishMechanics);
}
ENG_REGISTER(Mechanics)
ENG_REGISTER(nailsOutSneakersMechanics)

void Mechanics::StartMechanics() { eng::Log("MECHANICS Start Mechanics " + gameObject().Name()); }

void Mechanics::FinishMechanics() {
    eng::Log("MECHANICS Finish Mechanics " + gameObject().Name());
    OnMechanicsFinish.Raise();
}

void Mechanics::PoseShoeAtAnchor(float seconds, std::string_view completionMethod) {
    const myLocation& location = *gameManager::Instance->_myLocation;
    const size_t anchor = static_cast<size_t>(placeArrNumb);
    eng::GameObject& shoe = levelManager::Instance->myRepairObject->gameObject();
    shoe.transform().SetParent(&location.repairPlace.at(anchor)->transform());
    const eng::Transform& pose = location.objectPlace.at(anchor)->transform();
    eng::tween::Move(shoe, pose.LocalPosition() + objectLocalOffsetPosition, seconds, eng::tween::Space::Local);
    eng::tween::Rotate(shoe, pose.LocalEulerAngles() + objectLocalOffsetRotation, seconds, eng::tween::Space::Local)
        .OnComplete(&gameObject(), std::string(completionMethod));
}
