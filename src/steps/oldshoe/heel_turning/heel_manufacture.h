#pragma once
// The heel lathe that stands in the shop. It takes over the heel-turning step: the camera comes
// to it, the held finger brings the carriage in and turns the heel from the full blank toward its
// thinnest shape, a marker shows how close the heel is to its target size (red far, green there),
// and a release within the margin (or below the target) wins: the heel is shown to the camera and
// flies onto the shoe.
#include <memory>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"

namespace eng {
class Mesh;
}
class heelParentM;

class heelManufacture : public eng::Component {
    ENG_TYPE(heelManufacture, eng::Component)
public:
    enum class State : int32_t { wait = 0, work = 1, win = 2 };

    float myCoef = 1;  // heel size: 1 the full blank, 0 the thinnest shape
    eng::Handle<eng::GameObject> refCameraObj;
    eng::Callbacks<> OnFinishHeelTurning;
    eng::Handle<eng::GameObject> heelParentObj;
    eng::Handle<eng::GameObject> myWorkHeel;
    eng::Handle<eng::GameObject> maxHeelObj;
    eng::Handle<eng::GameObject> minHeelObj;
    eng::Handle<eng::GameObject> heelInsideObj;
    eng::Handle<heelParentM> _heelParentM;
    eng::Handle<eng::GameObject> turningPlane;
    eng::Handle<eng::GameObject> particleEffect;
    State myState = State::wait;
    std::vector<eng::Vec3> myVerticles;
    std::vector<eng::Vec3> maxVert;
    std::vector<eng::Vec3> minVert;
    std::shared_ptr<eng::Mesh> myMesh;
    std::shared_ptr<eng::Mesh> minMesh, maxMesh;
    // The turned heel's final local pose under the shoe's new heel: it fits the shoe model.
    eng::Vec3 heelOnShoePosition{0};
    eng::Vec3 heelOnShoeEuler{0};

    void Update() override;

    void SetValues();
    void StartMechanics();
    void FinStartMech();
    void SetState(State s);
    void SetPressed();
    void SetUnPressed();
    void MeshUpdating();
    void FinishMech();

    // The lathe's parts must all be there, and both heel ends must list the working heel's vertices
    // in its order.
    void CheckLoaded(eng::LoadContext& ctx) const override;

    static void Reflect(eng::TypeBuilder<heelManufacture>& t);

private:
    float TargetCoef() const;
    void PaintMarker(float t) const;
    void WriteHeel();
    void PutFreshBlankOnLathe();

    std::vector<eng::Vec3> minNormals_, maxNormals_;
    float writtenCoef_ = -1;  // size last written into the heel's mesh; -1 before the first write
    // Where the heel sits on the lathe, to bring it back when the step runs again.
    eng::Handle<eng::GameObject> latheHolder_;
    eng::Vec3 latheLocalPosition_{0}, latheLocalEuler_{0};
};

ENG_ENUM(heelManufacture::State, {"wait", 0}, {"work", 1}, {"win", 2})
