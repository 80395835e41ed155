#include "steps/oldshoe/sole_glue/sole_glue_mechanics.h"

#include "geometry/glue_mesh.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/path.h"
#include "repair/repair_object.h"
#include "repair/step_feedback.h"
#include "tools/glue/glue_tool.h"

void glueMSOMechanics::Reflect(eng::TypeBuilder<glueMSOMechanics>& t) {
    t.Field("moveSpeed", &glueMSOMechanics::moveSpeed)
        .Field("myRO", &glueMSOMechanics::myRO)
        .Field("myGluePath", &glueMSOMechanics::myGluePath)
        .Required()  // the nozzle's route
        .Field("glueInstrumentobj", &glueMSOMechanics::glueInstrumentobj)
        .Field("_glueTool", &glueMSOMechanics::_glueTool)
        .Field("myGlueObj", &glueMSOMechanics::myGlueObj)
        .Field("_glueMesh", &glueMSOMechanics::_glueMesh)
        .Field("myState", &glueMSOMechanics::myState)
        .Field("working", &glueMSOMechanics::working)
        .Field("distance", &glueMSOMechanics::distance)
        .Check([](const glueMSOMechanics& step, eng::LoadContext& ctx) {
            if (!step.myGluePath || step.myGluePath->Points().size() >= 2) return;
            eng::FieldScope scope(ctx, "myGluePath");
            ctx.Fail("the path needs at least two points");
        })
        .Method("StartMoveGlue", &glueMSOMechanics::StartMoveGlue)
        .Method("StopMoveGlue", &glueMSOMechanics::StopMoveGlue);
    PatternMethods(t);
}
ENG_REGISTER(glueMSOMechanics)

// The slot file cannot name the shoe it is put into: that is the step's parent.
void glueMSOMechanics::Awake() {
    if (!myRO)
        if (const eng::Transform* parent = transform().Parent()) myRO = parent->gameObject().GetComponent<maleShoeOldRO>();
}

void glueMSOMechanics::SetValues() {
    PatternStep::SetValues();
    const maleShoeOldRO* shoe = myRO.Get();
    myGlueObj = shoe ? shoe->soleGlueObject.Get() : nullptr;
    _glueMesh = myGlueObj ? myGlueObj->GetComponent<glueMesh>() : nullptr;
    if (glueMesh* layer = _glueMesh.Get()) layer->SetValues();
    else eng::LogWarning("step " + gameObject().Name() + ": the shoe's soleGlueObject has no glueMesh");
}

void glueMSOMechanics::StartMechanics() {
    // Again from scratch when a level lists the step twice: the nozzle starts at the path's start.
    distance = 0;
    working = false;
    PatternStep::StartMechanics();
    // Glue goes on the bare bottom: an old sole still on (no removal before this step) comes off.
    if (const maleShoeOldRO* shoe = myRO.Get())
        eng::SetActiveIfSet(shoe->soleOldObject, false);
}

void glueMSOMechanics::SetState(State s) {
    myState = s;
    switch (s) {
        case State::work: {
            eng::SetActiveIfSet(myGlueObj, true);
            const eng::Path* path = myGluePath.Get();
            if (!path) break;
            path->gameObject().SetActive(true);
            const eng::Vec3 start = path->PointAtDistance(0);
            if (eng::GameObject* nozzle = glueInstrumentobj.Get()) nozzle->transform().SetPosition(start);
            else if (const gameplayManager* catalogue = gameplayManager::Instance.Get())
                glueInstrumentobj = catalogue->GenerateToolObject(gameplayManager::GameTools::glueTool, start, eng::Vec3(0));
            eng::GameObject* nozzle = glueInstrumentobj.Get();
            if (!nozzle) {
                eng::LogWarning("step " + gameObject().Name() + ": the catalogue has no glue nozzle");
                break;
            }
            nozzle->transform().SetRotation(path->RotationAtDistance(0));
            _glueTool = nozzle->GetComponent<glueTool>();
            // From here on the camera follows every move and turn of the nozzle.
            if (eng::Camera* camera = step_pattern::SceneCamera()) camera->transform().SetParent(&nozzle->transform());
            break;
        }
        case State::win:
            step_feedback::SuccessHaptic();
            SendNozzleAway();
            FinishLater();
            break;
        case State::wait:
        case State::pause:
            break;
    }
}

void glueMSOMechanics::SetNozzleWorking(bool on) {
    working = on;
    if (glueTool* nozzle = _glueTool.Get()) nozzle->isWorking = on;
}

void glueMSOMechanics::StartMoveGlue() { SetNozzleWorking(true); }
void glueMSOMechanics::StopMoveGlue() { SetNozzleWorking(false); }

void glueMSOMechanics::Update() {
    if (myState != State::work || !working) return;
    const eng::Path* path = myGluePath.Get();
    eng::GameObject* nozzle = glueInstrumentobj.Get();
    if (!path || !nozzle) return;
    distance += eng::DeltaTime() * moveSpeed;
    if (distance <= path->Length()) {
        nozzle->transform().SetPositionAndRotation(path->PointAtDistance(distance), path->RotationAtDistance(distance));
        return;
    }
    SetState(State::win);
}

void glueMSOMechanics::SendNozzleAway() {
    // Left behind, the nozzle would hang in the shop in every later view. It leaves as soon as the
    // line is laid, so it is gone before the shoe goes back and the win page opens; the camera
    // riding on it is set down first, where it is.
    if (glueTool* nozzle = _glueTool.Get()) {
        if (eng::Camera* camera = step_pattern::SceneCamera(); camera && camera->transform().IsChildOf(&nozzle->transform()))
            camera->transform().SetParent(nullptr);
        nozzle->MoveMeOutAndDestroy();
    }
    // Gone for good: a second run of the step makes a new one.
    glueInstrumentobj = nullptr;
    _glueTool = nullptr;
}

void glueMSOMechanics::FinishMechanicFunc() {
    eng::SetActiveIfSet(myGlueObj, false);
    SendNozzleAway();
    FinishMechanics();
}
