#pragma once
// The old shoe's polishing: the leather puts on its polish material and the polisher, dragged over
// it, builds up polish in the mask where it lingers until enough of the mask is fully polished.
#include <memory>
#include <vector>

#include "repair/pattern_step.h"

class maleShoeOldRO;
class polishTool;
namespace eng {
class Material;
}

class polishMSOMechanics : public PatternStep<polishMSOMechanics> {
    ENG_TYPE(polishMSOMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, polish = 1, win = 2 };

    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};  // not read
    bool isLimitingControl = false;
    eng::Vec2 limitBorder{0};
    std::vector<eng::Vec3> controlLimitsPosition;
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;

private:
    eng::Handle<eng::GameObject> myLeatherObj;

public:
    float winPercent = 0;
    float rotateSpeed = 0;  // never used: the polishing drag does not turn the shoe
    eng::Handle<maleShoeOldRO> myRO;
    eng::Handle<eng::GameObject> polishInstrumentObj;
    eng::Handle<polishTool> _polishTool;
    std::shared_ptr<eng::Material> polishMaterial;
    State myState = State::wait;
    eng::Vec3 startInstrPos{0};

    static constexpr step_pattern::Rows kPattern{.tool = gameplayManager::GameTools::polishTool};
    static constexpr State kFirstWorkingState = State::polish;
    static constexpr auto kToolField = &polishMSOMechanics::polishInstrumentObj;
    // Added to the polisher's pitch once it faces the leather.
    static constexpr float kPolisherTilt = 7;

    void SetValues() override;
    void StartMechanics() override;
    void ProgressUpdate(float progress);
    void FinishPolish();
    void SetState(State s);
    void FinishMechanicFunc();

    const eng::GameObject* Leather() const { return myLeatherObj.Get(); }

    static void Reflect(eng::TypeBuilder<polishMSOMechanics>& t);

private:
    void EnterPolish();
    void EnterWin();
};

ENG_ENUM(polishMSOMechanics::State, {"wait", 0}, {"polish", 1}, {"win", 2})
