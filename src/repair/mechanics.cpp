/*
 * Registers the step base and a sneaker variant with the engine's reflection, and logs when a step
 * starts and finishes. Finishing also raises OnMechanicsFinish, the callback through which the
 * shoe moves on to its next step.
 */
#include "repair/mechanics.h"

#include "platform/core/log.h"

void Mechanics::Reflect(eng::TypeBuilder<Mechanics>& t) {
    t.Field("placeArrNumb", &Mechanics::placeArrNumb)
        .Field("objectLocalOffsetPosition", &Mechanics::objectLocalOffsetPosition)
        .Field("objectLocalOffsetRotation", &Mechanics::objectLocalOffsetRotation)
        .Field("cameraMechanicsRef", &Mechanics::cameraMechanicsRef)
        .Check([](const Mechanics& step, eng::LoadContext& ctx) {
            // A step whose ApproachesCamera returns false, as nailsOutSneakersMechanics does,
            // loads without the reference.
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
