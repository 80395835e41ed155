#pragma once
// The sole edge: while the finger is down a carrier travels round the sole's edge along an
// authored road, carrying the camera and the cleaner, which wipes the edge where it rides. The
// step ends when the carrier has travelled the length of a second path, however much is wiped.
#include <memory>

#include "platform/motion/path.h"
#include "repair/pattern_step.h"
#include "repair/repair_object.h"
#include "tools/brushes/cleaner_tool.h"

namespace eng {
class Material;
}

class soleSideSneakerMechanics : public PatternStep<soleSideSneakerMechanics> {
    ENG_TYPE(soleSideSneakerMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, work = 1, win = 2 };

    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};  // not read by this step
    bool isLimitingControl = false;             // the limits are computed, never applied
    eng::Vec2 limitBorder{0};
    std::vector<eng::Vec3> controlLimitsPosition;
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    float shoeRotateSpeed = 0;  // path distance per second of held finger
    eng::Handle<eng::Path> roadPath;  // the carrier's route
    eng::Handle<eng::Path> shoePath;  // only its length counts: the distance to travel

    eng::Handle<eng::GameObject> cubePathObj;  // the carrier

private:
    eng::Handle<eng::GameObject> mySoleObj;  // the shoe's sole edge (its heelNewObject)

public:
    eng::Handle<SneakerShoeRO> myRO;
    eng::Handle<eng::GameObject> cleanInstrumentObj;
    eng::Handle<cleanerTool> _cleanerTool;
    std::shared_ptr<eng::Material> workMaterial;  // dirty where its mask is black, clean where white
    std::shared_ptr<eng::Material> dirtMaterial;
    State myState = State::wait;
    bool isMoving = false;

private:
    float moveTimer = 0;  // distance travelled along roadPath

public:
    eng::Vec3 startInstrPos{0};

    static constexpr step_pattern::Rows kPattern{.tool = gameplayManager::GameTools::cleanerTool,
                                                 .limits = step_pattern::Limits::level};
    static constexpr State kFirstWorkingState = State::work;
    static constexpr auto kToolField = &soleSideSneakerMechanics::cleanInstrumentObj;

    void SetValues() override;
    void StartMechanics() override;
    void SetState(State s);
    void StartMoveShoe() { isMoving = true; }
    void StopMoveShoe() { isMoving = false; }
    // The path travel.
    void Update() override;

    // The limits are centred on the shoe.
    eng::GameObject* ControlLimitsReference() const;
    const eng::GameObject* SoleObject() const { return mySoleObj.Get(); }
    float MoveTimer() const { return moveTimer; }

    static void Reflect(eng::TypeBuilder<soleSideSneakerMechanics>& t);

private:
    void PlaceCleaner();
    void PlaceCarrier(float distance);
    void WipeWholeEdge() const;
};

ENG_ENUM(soleSideSneakerMechanics::State, {"wait", 0}, {"work", 1}, {"win", 2})
