#pragma once
// Foam and rinse: the sponge scrubs foam over the sneaker's upper, the shoe swings back into its
// pose, and a second sponge rinses the foam off. Each phase ends when the brush has covered
// winPercent of the upper's mask.
#include <memory>
#include <vector>

#include "repair/pattern_step.h"
#include "repair/repair_object.h"
#include "tools/brushes/foam_tool.h"

namespace eng {
class Material;
}
class foamCleanSneakersInput;

class foamCleanSneakersMechanics : public PatternStep<foamCleanSneakersMechanics> {
    ENG_TYPE(foamCleanSneakersMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, foam = 1, clean = 2, win = 3 };

    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};  // not read by this step
    bool isLimitingControl = false;
    eng::Vec2 limitBorder{0};
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    std::vector<eng::Vec3> controlLimitsPosition;
    float winPercent = 0;  // of the upper's mask, for each phase
    float rotateSpeed = 0;
    std::vector<eng::Handle<eng::GameObject>> myLeatherObj;  // the upper's parts; element 0 is brushed
    eng::Handle<SneakerShoeRO> myRO;
    eng::Handle<eng::GameObject> foamInstrumentObj;
    eng::Handle<foamTool> _foamTool;
    std::shared_ptr<eng::Material> foamMaterial;   // dirty where its mask is black, foam where white
    std::shared_ptr<eng::Material> cleanMaterial;  // foam where black, clean where white
    std::vector<std::shared_ptr<eng::Material>> paintMaterials;  // not used
    State myState = State::wait;
    eng::Vec3 startInstrPos{0};
    eng::Handle<foamCleanSneakersInput> _foamCleanSneakersInput;

    static constexpr step_pattern::Rows kPattern{.changeFov = true, .tool = gameplayManager::GameTools::foamTool};
    static constexpr State kFirstWorkingState = State::foam;
    static constexpr auto kToolField = &foamCleanSneakersMechanics::foamInstrumentObj;

    void Awake() override;
    void SetValues() override;
    void StartMechanics() override;
    void SetState(State s);
    // The shoe is back in its pose after the foam: the rinse begins.
    void RotateToNull();
    void FinishFoam();
    void FinishClean();
    void ProgressUpdate(float progress);

    static void Reflect(eng::TypeBuilder<foamCleanSneakersMechanics>& t);

private:
    // The sponge at the start point, tilted toward the shoe, bound to the upper's mask, reporting
    // to `finish` and to ProgressUpdate.
    void ReadySponge(void (foamCleanSneakersMechanics::*finish)());
    void ForgetSponge(void (foamCleanSneakersMechanics::*finish)());
    void SetUpperMaterial(const std::shared_ptr<eng::Material>& material) const;
    // The whole upper done at once: the brush's copy filled white, on every part.
    void FillUpperMask() const;
    void ShowHint() const;
};

ENG_ENUM(foamCleanSneakersMechanics::State, {"wait", 0}, {"foam", 1}, {"clean", 2}, {"win", 3})
