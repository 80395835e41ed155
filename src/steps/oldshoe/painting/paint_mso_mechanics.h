#pragma once
// The old shoe's painting: the player picks one of three colours on the colour panel, the camera
// comes close, and the paint gun sprays that colour into the leather's mask until enough of it is
// painted; then the whole leather takes the colour.
#include <memory>
#include <vector>

#include "repair/pattern_step.h"

class maleShoeOldRO;
class paintTool;
namespace eng {
class Material;
}

class paintMSOMechanics : public PatternStep<paintMSOMechanics> {
    ENG_TYPE(paintMSOMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, paint = 1, win = 2, chooseColor = 3 };

    float cameraFov = 50;  // not read
    std::vector<eng::Color> colorsToSelect;
    eng::Color selectedColor{1, 1, 1, 1};
    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};  // not read
    bool isLimitingControl = false;
    eng::Vec2 limitBorder{0};
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    std::vector<eng::Vec3> controlLimitsPosition;
    float winPercent = 0;
    float rotateSpeed = 0;
    eng::Handle<maleShoeOldRO> myRO;
    eng::Handle<eng::GameObject> paintInstrumentObj;
    eng::Handle<paintTool> _paintTool;
    eng::Handle<eng::GameObject> myLeatherObj;
    std::shared_ptr<eng::Material> paintMaterial;
    State myState = State::wait;
    eng::Vec3 startInstrPos{0};

    static constexpr step_pattern::Rows kPattern{
        .placementCompletion = "SelectColor",
        .changeFov = true,
        .tool = gameplayManager::GameTools::paint_Gus,
    };
    static constexpr State kFirstWorkingState = State::paint;
    static constexpr auto kToolField = &paintMSOMechanics::paintInstrumentObj;
    // The gun's nozzle is held this many degrees below the horizontal.
    static constexpr float kGunPitch = 9;

    void SetValues() override;
    void StartMechanics() override;
    void SelectColor() { SetState(State::chooseColor); }
    void FinSelCol(eng::Color col);
    void ProgressUpdate(float progress);
    void FinishPaint();
    void SetState(State s);
    void FinishMechanicFunc();

    static void Reflect(eng::TypeBuilder<paintMSOMechanics>& t);

private:
    void EnterPaint();
    void EnterWin();
};

ENG_ENUM(paintMSOMechanics::State, {"wait", 0}, {"paint", 1}, {"win", 2}, {"chooseColor", 3})
