#pragma once
// Sole drop: first glue is sprayed over the new sole on its table with the applicator; once the
// sole's glue layer is complete, the sole itself is dragged onto the shoe. Reaching the drop zone
// there, it glides into its place and stays on the shoe; let go before, it goes back.
#include <vector>

#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "repair/pattern_step.h"

namespace eng {
class Material;
}
class dropObject;
class glueMesh;
class glueTool2;
class maleShoeOldRO;
class soleDropMsoInput;

class soleDropMsoMechanics : public PatternStep<soleDropMsoMechanics> {
    ENG_TYPE(soleDropMsoMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, glue = 1, drop = 2, move = 3, fin = 4 };

    eng::Handle<maleShoeOldRO> myRO;  // the step's parent when left empty
    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};
    bool isLimitingControl = true;
    eng::Vec2 limitBorder{0.1f, 0.1f};
    std::vector<eng::Vec3> controlLimitsPosition;
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    eng::Handle<eng::GameObject> dropRefCamera;
    eng::Handle<soleDropMsoInput> _soleDropMsoInput;
    eng::Handle<eng::GameObject> myInstrument;
    eng::Handle<glueTool2> _glueTool2;
    float winPercent = 0.6f;
    eng::Handle<eng::GameObject> mySolePlace;
    eng::Handle<eng::GameObject> mySoleTable;
    eng::Handle<eng::GameObject> soleGlueMesh;
    std::shared_ptr<eng::Material> glueTextureMaterial;
    std::shared_ptr<eng::Texture> glueCustomTexture;
    eng::Handle<glueMesh> _glueMesh;
    State myState = State::wait;

    static constexpr step_pattern::Rows kPattern{
        .winDelay = 0.5f,
        .tool = gameplayManager::GameTools::glueTool2,
        .spawnAngles = step_pattern::SpawnAngles::startOffsetRotation,
        .reuseEuler = {180, 0, -25},
        .limits = step_pattern::Limits::level,
    };
    static constexpr State kFirstWorkingState = State::glue;
    static constexpr auto kToolField = &soleDropMsoMechanics::myInstrument;
    // The sole table in the drop phase: the layer the trash and drop targets report, and the hint.
    static constexpr int kDraggedLayer = 30;
    static constexpr eng::Vec3 kHintFromAbove{0, 0.1f, 0}, kHintToAbove{0, 0.2f, 0}, kHintScale{0.2f};
    static constexpr float kHintSeconds = 1, kGlideSeconds = 0.5f, kTurnSeconds = 0.3f, kDropViewSeconds = 0.5f;

    void Awake() override;
    void StartMechanics() override;
    void StartMoveCamera();
    void SetState(State s);
    eng::GameObject* ControlLimitsReference() const { return mySoleTable.Get(); }
    void StartPress();
    void FinishPress();
    void FinishGlue();
    void GotSoleTrig(eng::GameObject* trigObj);
    void RealFinMove();

    static void Reflect(eng::TypeBuilder<soleDropMsoMechanics>& t);

private:
    // The table as authored, so that a second run starts with the sole on it again.
    struct TableRest {
        eng::Handle<eng::GameObject> table;
        eng::Handle<eng::GameObject> parent;
        eng::Vec3 localPosition{0};
        eng::Quat localRotation{1, 0, 0, 0};
        int layer = 0;
    };
    static void CheckTable(const soleDropMsoMechanics& step, eng::LoadContext& ctx);
    void MakeTableDraggable();
    void PutTableBack();
    TableRest tableRest_;
    eng::Handle<dropObject> dropZoneWatch_;
    std::vector<eng::Rgba8> texturePixels_;  // glueCustomTexture as it first came
};

ENG_ENUM(soleDropMsoMechanics::State, {"wait", 0}, {"glue", 1}, {"drop", 2}, {"move", 3}, {"fin", 4})
