#pragma once
// The contract between a shoe and its steps: prepare, start, and report the finish.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"

class Mechanics : public eng::Component {
    ENG_TYPE(Mechanics, eng::Component)
public:
    eng::Callbacks<> OnMechanicsFinish;
    int placeArrNumb = 0;
    eng::Vec3 objectLocalOffsetPosition{0};
    eng::Vec3 objectLocalOffsetRotation{0};
    eng::Handle<eng::GameObject> cameraMechanicsRef;

    virtual void SetValues() {}
    virtual void StartMechanics();
    void FinishMechanics();
    // Whether the step brings the camera to cameraMechanicsRef; such a step needs one at load.
    virtual bool ApproachesCamera() const { return true; }

    static void Reflect(eng::TypeBuilder<Mechanics>& t);
};

// A sneaker slot that adds nothing to the base.
class nailsOutSneakersMechanics : public Mechanics {
    ENG_TYPE(nailsOutSneakersMechanics, Mechanics)
public:
    bool ApproachesCamera() const override { return false; }
};
