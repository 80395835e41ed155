#pragma once
// The sole-cutting station that stands in the shop. The cut runs in segments: at the start of each
// the cutter is set above the start of the segment's route, then the sheet slides under it along
// that route as fast as the finger swipes down, the camera on its pivot turns to look along the
// cut line, and the segment's waste strip curls by how far the sheet has passed the cutter, then
// drops. After the last segment the finished sole is shown to the camera and flies off, and the
// new sole shows on the shoe.
#include <cstdint>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "platform/motion/tween.h"

namespace eng {
class Material;
class ParticleSystem;
class Path;
}  // namespace eng

using FinishSoleCreation = eng::Callbacks<>;

class soleManufacture : public eng::Component {
    ENG_TYPE(soleManufacture, eng::Component)
public:
    enum class State : int32_t { wait = 0, work = 1, change = 2, win = 3 };

    eng::Handle<eng::GameObject> refCamera;   // the camera's pose while cutting
    eng::Handle<eng::GameObject> refCamera2;  // at the end; the sole is shown in front of it
    eng::Handle<eng::GameObject> myCutCube;   // the cutter; its first child carries its particles
    std::vector<eng::Handle<eng::Path>> myPathLine;    // per segment: the cut line
    std::vector<eng::Handle<eng::Path>> myPathObject;  // per segment: the sheet's route
    eng::Handle<eng::GameObject> allSolesparentObj;    // holds the sheet; carries an animation
    eng::Handle<eng::GameObject> listPodoshviObj;      // the sheet, a direct child of the above
    eng::Handle<eng::GameObject> debugCubeObj;         // marker on the cut line just ahead of the cut
    std::vector<eng::Handle<eng::GameObject>> rollparts;  // per segment: the waste strip (curl material)
    eng::Handle<eng::GameObject> testCameraParent;     // the pivot that carries the camera while cutting
    int rollArrNumb = 0;  // the segment; authored as the first one
    bool isPressed = false;
    float cubeSpeed = 0;  // along the sheet's route, units per second; set by the input
    State myState = State::wait;
    FinishSoleCreation OnSoleCreateFinish;
    float distance = 0;  // travelled on the current segment

    // The cutter stands this high above the start of a segment's route.
    static constexpr float kCutterHeight = 0.05f;
    // The marker and the camera look this far ahead of the cut.
    static constexpr float kLookAhead = 0.05f;
    // A strip drops once the cutter is this far along world x past the sheet.
    static constexpr float kStripDropOffset = 0.65f;

    void Awake() override;
    // The advance of the sheet, while working and pressed.
    void Update() override;
    void CheckLoaded(eng::LoadContext& ctx) const override;

    void StartMechanics();
    void FinCam();
    void SetState(State s);
    void SetPressed();
    void SetUnPressed();
    // "_PointY" from 1.6 (flat) down to -2 (rolled up) as xRaz goes from 0 to 0.8.
    static void SetRoll(eng::Material& material, float xRaz);
    void MoveSoleOut();
    void FinishMech();
    void AllFinish();

    int SegmentCount() const { return static_cast<int>(rollparts.size()); }

    static void Reflect(eng::TypeBuilder<soleManufacture>& t);

private:
    void StartSegment();
    void NextSegment();
    void PresentSole();
    void Advance();
    eng::ParticleSystem* CutterParticles() const;

    int firstRoll_ = 0;  // the authored first segment, where every run starts
    eng::tween::Tween sheetSettling_;  // the sheet on its way to the segment's start
};

ENG_ENUM(soleManufacture::State, {"wait", 0}, {"work", 1}, {"change", 2}, {"win", 3})
