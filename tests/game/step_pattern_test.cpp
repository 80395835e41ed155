// The shared step pattern: the opening, the tool placement, the control limits, the six drags,
// the shoe turn and the delayed finish, on a small scene with a location, a camera and a shoe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "repair/drag_mapping.h"
#include "repair/pattern_step.h"
#include "repair/step_input.h"
#include "support/engine_fixture.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

namespace step_pattern_test {

using step_pattern::Bounds;
using step_pattern::Drag;
using step_pattern::Limits;
using eng::Vec2;
using eng::Vec3;

// A test step for each drag: one working state, the tool spawned at intrumentStartOffsetRotation
// and reused at (180, 0, -25). The tool-axis step centres its level limits on the shoe, the level
// drag with nudge on a table object, the others on the tool.
template <Drag D>
class patternTestMechanics : public PatternStep<patternTestMechanics<D>> {
    // StaticType for this template is defined by hand below, because each drag needs a type name
    // of its own.
    ENG_TYPE(patternTestMechanics, Mechanics)
public:
    enum class State : int32_t { wait = 0, work = 1, win = 2 };
    // The pattern reads its settings from this table at compile time. Level limits go to the level
    // drags and to the tool-axis drag, upright limits to the rest. The finish delay of 0.5 s is
    // about 30 frames, which the win test at the end counts on.
    static constexpr step_pattern::Rows kPattern{
        .changeFov = true,
        .winDelay = 0.5f,
        .tool = gameplayManager::GameTools::foamTool,
        .spawnAngles = step_pattern::SpawnAngles::startOffsetRotation,
        .reuseEuler = {180, 0, -25},
        .limits = step_pattern::IsLevel(D) || D == Drag::toolAxis ? Limits::level : Limits::upright,
    };
    // The state in which the opening ends; SetState places the tool when it is entered.
    static constexpr State kFirstWorkingState = State::work;

    // Measured along the camera anchor's axes, not the world's. With the anchor looking along
    // world -x the tool starts 0.5 further in -x; with the level drags' anchor tilted 45 degrees
    // down, the same offset becomes 0.354 down and 0.354 along +z.
    Vec3 intrumentStartOffsetPosition{0, 0, 0.5f};
    Vec3 intrumentStartOffsetRotation{0};
    bool isLimitingControl = false;
    // Half the size of the allowed area: x along the camera's right, y along its up. A border of
    // 0.2 around a tool at z = 0 allows z from -0.2 to 0.2.
    Vec2 limitBorder{0.2f, 0.1f};
    std::vector<Vec3> controlLimitsPosition;
    // The names do not say which world axis is bounded. With upright limits the x pair bounds
    // world z and the z pair world y; with level limits they bound world x and z.
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    float rotateSpeed = 6;
    eng::Handle<eng::GameObject> myInstrument;
    eng::Handle<eng::GameObject> table;
    State myState = State::wait;
    Vec3 startInstrPos{0};
    // Tells the shared pattern which field holds the tool, so Tool() returns the object stored in
    // myInstrument.
    static constexpr auto kToolField = &patternTestMechanics::myInstrument;

    void SetState(State s) {
        myState = s;
        if (s == State::work) {
            // The order matters: the start position is read off the placed tool, and most drags
            // centre their limits on that tool, so both must wait until it stands in its place.
            this->PlaceTool();
            this->RememberToolStart();
            if (isLimitingControl) this->CalculateControlLimits();
        } else if (s == State::win) {
            this->FinishLater();
        }
    }
    // Picks the object whose position is the centre of the limits. The tool-axis case takes the
    // step's parent, which is the shoe, so the step object must have a parent; the other two
    // return whatever their handle holds, so the table or the tool must be there before the limits
    // are calculated.
    eng::GameObject* ControlLimitsReference() const {
        if constexpr (D == Drag::toolAxis) return &this->transform().Parent()->gameObject();
        else if constexpr (D == Drag::levelNudge) return table.Get();
        else return this->Tool();
    }

    // Only the methods of the shared pattern are added here; this step has no reflected methods of
    // its own.
    static void Reflect(eng::TypeBuilder<patternTestMechanics>& t) { patternTestMechanics::PatternMethods(t); }
};

// Each drag instantiates a separate type with a separate static name, made from the drag's number:
// a drag with value 3 gives patternTestMechanics3. One fixed name would be shared by six different
// types.
template <Drag D>
const eng::TypeInfo& patternTestMechanics<D>::StaticType() {
    // The string is static so that the pointer from c_str() stays valid after this function
    // returns.
    static const std::string name = "patternTestMechanics" + std::to_string(static_cast<int>(D));
    return eng::BuildTypeInfo<patternTestMechanics<D>, Mechanics>(name.c_str());
}

// Its input: the fields of every drag, and hooks that write down what ran.
template <Drag D>
class patternTestInput : public StepInput<patternTestInput<D>, patternTestMechanics<D>, D> {
    ENG_TYPE(patternTestInput, eng::Component)
public:
    using Step = patternTestMechanics<D>;
    eng::Handle<Step> _step;
    bool pressed = false;
    Vec2 startTouch{0}, dragTouch{0}, raznica{0};
    // posRaz is the grab offset between the finger's point and the tool. A release has to bring it
    // and the two distances below back to zero, or the drags that move without a press would start
    // from an old grab.
    Vec3 posRaz{0}, startPos{0};
    // yControlPos keeps the tool's height at the press, and the level drag slides at that height
    // whatever height the finger's point has.
    float toInstrumDist = 0, toHamDist = 0, ZControlPos = 0, yControlPos = 0;
    Vec2 touchPos{0}, prevTouchPos{0};
    std::vector<std::string> hooks;
    static constexpr auto kStepField = &patternTestInput::_step;
    // Presses are taken only in these states. A finger that goes down while the step still waits
    // therefore never sets pressed, even if it stays down until work begins.
    static constexpr std::array kWorkingStates{Step::State::work};

    void PressHooks() { hooks.push_back("press"); }
    void ReleaseHooks() { hooks.push_back("release"); }
    // Writes down whether the hint is still showing when the hook runs, so a test can tell that
    // the hint is gone before the held hook. It needs the scene's uiManager with its tutor.
    void HeldHooks() { hooks.push_back(uiManager::Instance->_tutorUi->tutorIsActive ? "held, hint on" : "held"); }
};

// Built like the step's type: a name for each drag, held in a static string that outlives the
// call.
template <Drag D>
const eng::TypeInfo& patternTestInput<D>::StaticType() {
    static const std::string name = "patternTestInput" + std::to_string(static_cast<int>(D));
    return eng::BuildTypeInfo<patternTestInput<D>, eng::Component>(name.c_str());
}

// Counts the shoe placement's completion on a step object that has no pattern of its own.
class patternCompletionRecorder : public eng::Component {
    ENG_TYPE(patternCompletionRecorder, eng::Component)
public:
    int calls = 0;
    void StartMoveCamera() { ++calls; }
    static void Reflect(eng::TypeBuilder<patternCompletionRecorder>& t) {
        // The shoe placement reaches this method by its name, so the string has to match the name
        // the placement calls; with another name the count would stay at 0.
        t.Method("StartMoveCamera", &patternCompletionRecorder::StartMoveCamera);
    }
};
ENG_REGISTER(patternCompletionRecorder)

// The shoe ends at (-2, 0.1, 0) unturned; the step's camera anchor is then at (-0.5, 0.4, 0)
// looking along world -x (right +z, up +y), and the tool starts 0.5 in front of it, at
// (-1, 0.4, 0), in the middle of the screen.
const char* kScene = R"({"type": "Scene", "objects": [
  {"name": "Cam", "id": "cam", "position": [0, 2, -3], "euler": [10, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Location", "id": "loc", "components": [{"type": "myLocation",
     "repairPlace": ["#rp0"], "cameraPlace": ["#cp0"], "objectPlace": ["#op0"]}],
   "children": [
     {"name": "RP0", "id": "rp0", "position": [-2, 0, 0],
      "children": [{"name": "OP0", "id": "op0", "position": [0, 0.1, 0]}]},
     {"name": "CP0", "id": "cp0", "position": [-1, 1, 0], "euler": [20, 270, 0]}]},
  {"name": "Game", "components": [{"type": "gameManager", "_myLocation": "#loc", "myCamObj": "#cam"}]},
  {"name": "Levels", "components": [{"type": "levelManager", "myRepairObject": "#shoe"}]},
  {"name": "Catalogue", "components": [{"type": "gameplayManager",
     "gameToolsPrefabs": [{"tool": "foamTool", "prefab": "Prefab/Tools/TestSponge"}]}]},
  {"name": "UI", "components": [{"type": "uiManager", "tutorialsObj": "#tutor"}],
   "children": [{"name": "Tutor", "id": "tutor", "components": [{"type": "tutorUI"}]}]},
  {"name": "Table", "id": "table", "position": [-0.4, 0.0464, 0.3536]},
  {"name": "Shoe", "id": "shoe", "components": [{"type": "RepairObject"}],
   "children": [{"name": "Step", "id": "step",
     "children": [{"name": "CamRef", "id": "camRef", "position": [1.5, 0.3, 0], "euler": [0, 270, 0]}]}]}
]})";

constexpr float kEps = 1e-4f;
// Times are turned into frame counts with this length, so it has to equal the step that Frames(n)
// takes when no length is given.
constexpr float kFrame = 1.0f / 60.0f;

// Compares each axis on its own, so a failure shows which one is off and by how much.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so with this threshold rotations less than
// about half a degree apart count as equal.
bool SameRotation(const eng::Quat& a, const eng::Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

class PatternTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests give pixels for exactly this size: (540, 960) is the middle of the screen and
        // 108 pixels are 10% of its width.
        eng::screen::SetSize(1080, 1920);
        // The engine and its input are shared by all tests, so a finger left down by an earlier
        // one must be lifted before this one starts.
        eng::Engine::Get().GetInput().Reset();
        WriteAsset("Scenes/Pattern.json", kScene);
        // The path is the one the scene's catalogue gives for foamTool. The root's name, Sponge,
        // is how the tests recognise a tool cloned from this prefab.
        WriteAsset("Resources/Prefab/Tools/TestSponge.json", R"({"type": "Prefab", "root": {"name": "Sponge"}})");
    }
    void TearDown() override {
        eng::Engine::Get().GetInput().Reset();
        EngineTest::TearDown();
    }

    // A fresh scene whose step object carries the test step and input of drag D. The level
    // drags look down at 45 degrees, so that a finger moving up the screen also moves down in y.
    template <Drag D>
    static patternTestMechanics<D>& LoadStep() {
        // Some tests call this once for each of the six drags, and the runs with a finger down
        // from the opening never release it. Without the reset that finger would still be down in
        // the next scene.
        eng::Engine::Get().GetInput().Reset();
        eng::Engine::Get().LoadSceneNow("Pattern");
        eng::Scene& scene = eng::CurrentScene();
        // Replaces the anchor's turn of 270 degrees about y as well, so the level drags look along
        // world +z and down, with the camera's right along world +x.
        if constexpr (step_pattern::IsLevel(D)) scene.FindById("camRef")->transform().SetLocalEulerAngles({45, 0, 0});
        eng::GameObject& object = *scene.FindById("step");
        auto& step = *object.AddComponent<patternTestMechanics<D>>();
        step.cameraMechanicsRef = scene.FindById("camRef");
        // Only the level drag with nudge uses the table, as the centre of its limits.
        step.table = scene.FindById("table");
        object.AddComponent<patternTestInput<D>>();
        // One frame passes with the new components in the scene before a test starts using them.
        Frames(1);
        return step;
    }
    template <Drag D>
    static patternTestInput<D>& InputOf(const patternTestMechanics<D>& step) {
        // The step's type depends on D, so the template keyword is needed for the compiler to read
        // the angle bracket as the start of a template argument.
        return *step.gameObject().template GetComponent<patternTestInput<D>>();
    }
    // Runs frames until the working state has begun; false when it never does.
    template <class Step>
    static bool RunUntilWorking(Step& step) {
        // The bound of 120 frames, 2 s, keeps a broken opening from hanging the test. The loop
        // ends right after the frame in which work began, so the input may not have run in that
        // state yet; several tests therefore add one more frame.
        for (int i = 0; i < 120 && step.myState != Step::State::work; ++i) Frames(1);
        return step.myState == Step::State::work;
    }
    template <class Step>
    static bool OpenUntilWorking(Step& step) {
        step.StartMechanics();
        return RunUntilWorking(step);
    }
    // This only puts the event in the queue. Nothing reacts to it before the next Frames call, so
    // several events queued together fall into one frame.
    static void Pointer(eng::PointerEventKind kind, Vec2 at) { eng::Engine::Get().GetInput().QueuePointer({kind, at}); }
    static eng::Transform& Object(const char* id) { return eng::CurrentScene().FindById(id)->transform(); }
    static eng::Camera& SceneCamera() { return *step_pattern::SceneCamera(); }
    static Vec2 ToolPixel(const eng::GameObject& tool) {
        return Vec2(SceneCamera().WorldToScreenPoint(tool.transform().Position()));
    }
    // The world point under `pixel` at the depth of `point`: where a finger drags a tool grabbed there.
    static Vec3 FingerAt(Vec2 pixel, const Vec3& point) {
        // The straight distance from the camera serves as the depth. For a tool in the middle of
        // the screen, where every step starts, this equals the depth along the view, 0.5.
        const float depth = glm::distance(SceneCamera().transform().Position(), point);
        return SceneCamera().ScreenToWorldPoint(Vec3(pixel, depth));
    }

    // A finger pressed during the opening and still down when the working state begins, moved
    // once: where the tool is then.
    template <Drag D>
    Vec3 ToolAfterAFingerDownFromTheOpening() {
        auto& step = LoadStep<D>();
        step.StartMechanics();
        // Five frames are well inside the shoe's placement, so the press arrives long before the
        // step could take it.
        Frames(5);
        Pointer(eng::PointerEventKind::Down, {540, 960});
        EXPECT_TRUE(RunUntilWorking(step));
        Frames(1);
        // Measured from a touch start of (0, 0) this point is past half the screen on both axes,
        // 600 of 540 and 1000 of 960, so the tool-axis push is at its full 0.05 both ways.
        Pointer(eng::PointerEventKind::Move, {600, 1000});
        Frames(1);
        // The press was never taken, so any movement of the tool comes from a drag that does not
        // wait for one.
        EXPECT_FALSE(InputOf(step).pressed);
        return step.Tool()->transform().Position();
    }

    template <Drag D>
    std::vector<std::string> HooksOfAPressAndReleaseInOneFrame() {
        auto& step = LoadStep<D>();
        EXPECT_TRUE(OpenUntilWorking(step));
        Frames(1);
        // The hint is turned on first so that the held hook has something to report: it must find
        // the hint already off.
        uiManager::Instance->_tutorUi->ActivateTutor(tutorUI::tutorType::tap_move);
        const Vec2 at = ToolPixel(*step.Tool());
        // Both events wait in the queue for the single frame below, as with a tap shorter than a
        // frame.
        Pointer(eng::PointerEventKind::Down, at);
        Pointer(eng::PointerEventKind::Up, at);
        Frames(1);
        const auto& input = InputOf(step);
        EXPECT_FALSE(input.pressed);
        EXPECT_EQ(input.posRaz, Vec3(0));
        // The sum checks both distance fields at once, whichever of the two the drag fills.
        EXPECT_EQ(input.toInstrumDist + input.toHamDist, 0.0f);
        return input.hooks;
    }
};

TEST(ControlLimits, CornersLieInThePlaneThroughTheReferenceAndBoundTheAxesAcrossIt) {
    // The sine and cosine of 45 degrees: the y and z parts of the up axis of a camera looking 45
    // degrees down.
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Limits variant;
        Vec3 reference, right, up;
        Bounds expected;
        Vec3 firstCorner, lastCorner;
    };
    const Case cases[] = {
        // Upright: xMin..xMax bound world z, zMin..zMax world y, every corner at x = 1.
        {"upright, camera along -x", Limits::upright, {1, 2, 3}, {0, 0, 1}, {0, 1, 0},
         {.xMax = 3.2f, .xMin = 2.8f, .zMax = 2.1f, .zMin = 1.9f}, {1, 1.9f, 2.8f}, {1, 2.1f, 3.2f}},
        // Level: xMin..xMax bound world x, zMin..zMax world z, every corner at y = 2.
        {"level, camera 45 degrees down", Limits::level, {1, 2, 3}, {1, 0, 0}, {0, h, h},
         {.xMax = 1.2f, .xMin = 0.8f, .zMax = 3 + 0.1f * h, .zMin = 3 - 0.1f * h}, {0.8f, 2, 3 - 0.1f * h},
         {1.2f, 2, 3 + 0.1f * h}},
        // Beyond +-1000 a bound keeps its starting value: no corner z is below the starting 1000.
        {"upright, far away", Limits::upright, {0, 0, 2000}, {0, 0, 1}, {0, 1, 0},
         {.xMax = 2000.2f, .xMin = 1000, .zMax = 0.1f, .zMin = -0.1f}, {0, -0.1f, 1999.8f}, {0, 0.1f, 2000.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A corner is the reference moved by plus or minus the border along the camera's right and
        // up, then put back into the plane. With the camera 45 degrees down, 0.1 along up leaves
        // only 0.0707 in z and its y part is dropped.
        const auto limits = step_pattern::CalculateControlLimits(c.variant, c.reference, c.right, c.up, {0.2f, 0.1f});
        EXPECT_NEAR(limits.bounds.xMax, c.expected.xMax, 1e-3f);
        EXPECT_NEAR(limits.bounds.xMin, c.expected.xMin, 1e-3f);
        EXPECT_NEAR(limits.bounds.zMax, c.expected.zMax, 1e-3f);
        EXPECT_NEAR(limits.bounds.zMin, c.expected.zMin, 1e-3f);
        ASSERT_EQ(limits.corners.size(), 4u);
        // Corner 0 is on the negative side of both axes and corner 3 on the positive side of both.
        ExpectNear(limits.corners[0], c.firstCorner, 1e-3f);
        ExpectNear(limits.corners[3], c.lastCorner, 1e-3f);
        // The comparison is exact, because the reference's own coordinate must be kept for every
        // corner and not merely come close.
        for (const Vec3& corner : limits.corners)
            EXPECT_EQ(c.variant == Limits::upright ? corner.x : corner.y,
                      c.variant == Limits::upright ? c.reference.x : c.reference.y);
    }
}

// Each mapping from the finger's point (D = (1, 2, 3) unless the case says otherwise), the
// finger's screen offset on a 1080 x 1920 screen, and the start point (1, 2, 3).
TEST(DragMappings, WindowsNudgesAndLimitsOfEachDrag) {
    // Offsets are divided by half the screen, so one half reaches the full nudge: 108 of 540 is
    // 0.2, and 0.2 of the upright drag's 0.1 is 0.02.
    const Vec2 half{540, 960};
    const Vec3 start{1, 2, 3};
    const Bounds upright{.xMax = 3.2f, .xMin = 2.8f, .zMax = 2.1f, .zMin = 1.9f};
    const Bounds level{.xMax = 1.2f, .xMin = 0.8f, .zMax = 3.1f, .zMin = 2.9f};
    // A quarter turn about z points the tool's up along -x. The drag takes that turned axis and
    // rotates it again, which gives -y, so a full push to the right moves y from 2 to 1.95 and
    // leaves x alone.
    const eng::Quat flipped = eng::QuatFromEuler({0, 0, 90});
    struct Case {
        const char* name;
        Drag drag;
        Vec3 finger;
        Vec2 offset;
        // An empty value means that the drag is not limited at all, as when isLimitingControl is
        // off.
        std::optional<Bounds> limits;
        Vec3 expected;
        eng::Quat toolRotation = eng::Quat(1, 0, 0, 0);
    };
    // The last row needs both clamps. The finger at x 2, z 4 is first pulled to 1.2 and 3.1; the
    // nudge makes that 0.9 and 3.4, and the second clamp gives 0.9 and 3.1. Without the first
    // clamp x would come to 1.7 and end at 1.2.
    const Case cases[] = {
        {"upright: 10% of the width right nudges -0.02 in z", Drag::upright, start, {108, 0}, {}, {1, 2, 2.98f}},
        {"upright: half a screen right saturates at -0.1", Drag::upright, start, {540, 0}, {}, {1, 2, 2.9f}},
        {"upright: further right stays at -0.1", Drag::upright, start, {2000, 0}, {}, {1, 2, 2.9f}},
        {"upright: half a screen left +0.1", Drag::upright, start, {-540, 0}, {}, {1, 2, 3.1f}},
        {"upright: 10% of the height up nudges +0.02 in y", Drag::upright, start, {0, 192}, {}, {1, 2.02f, 3}},
        {"upright: x within 0.15 of the start", Drag::upright, {1.5f, 2, 3}, {}, {}, {1.15f, 2, 3}},
        {"upright: y and z clamped by the limits", Drag::upright, {0.7f, 2.5f, 3.5f}, {}, upright, {0.85f, 2.1f, 3.2f}},
        {"polishing: x within 0.25, no nudge", Drag::polishing, {1.5f, 2, 3}, {540, 960}, {}, {1.25f, 2, 3}},
        {"polishing: limited like the upright drag", Drag::polishing, {1, 2.5f, 3.5f}, {}, upright, {1, 2.1f, 3.2f}},
        {"scraper: x within 0.15, limited", Drag::scraper, {0.7f, 2.5f, 2.5f}, {}, upright, {0.85f, 2.1f, 2.8f}},
        {"tool axis: right pushes along the tool's up", Drag::toolAxis, start, {540, 0}, {}, {1, 2.05f, 3}},
        {"tool axis: up pushes along the tool's right", Drag::toolAxis, start, {0, 960}, {}, {1.05f, 2, 3}},
        {"tool axis: the rotation is applied to the turned axes", Drag::toolAxis, start, {540, 0}, {}, {1, 1.95f, 3},
         flipped},
        {"tool axis: height within 0.15, never limited", Drag::toolAxis, {5, 3, 5}, {}, level, {5, 2.15f, 5}},
        {"level: the height of the press, whatever the finger", Drag::level, {1, 5, 3}, {}, {}, {1, 2, 3}},
        {"level: x and z clamped by the limits", Drag::level, {2, 5, 4}, {}, level, {1.2f, 2, 3.1f}},
        {"level with nudge: up to 0.3 on each axis", Drag::levelNudge, start, {540, 960}, {}, {1.3f, 2, 2.7f}},
        {"level with nudge: limited again after the nudge", Drag::levelNudge, start, {540, 960}, level, {1.2f, 2, 2.9f}},
        {"level with nudge: limited before the nudge too", Drag::levelNudge, {2, 5, 4}, {-540, -960}, level,
         {0.9f, 2, 3.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 moved{0};
        // The six functions take different arguments: polishing and scraper have no screen offset,
        // the level drags need only the height of the start, and the tool-axis drag is given no
        // limits, so its row with limits must come out unclamped.
        switch (c.drag) {
            case Drag::upright: moved = step_pattern::UprightDrag(c.finger, c.offset, half, start, c.limits); break;
            case Drag::polishing: moved = step_pattern::PolishingDrag(c.finger, start, c.limits); break;
            case Drag::scraper: moved = step_pattern::ScraperDrag(c.finger, start, c.limits); break;
            case Drag::toolAxis:
                moved = step_pattern::ToolAxisDrag(c.finger, c.offset, half, c.toolRotation, start);
                break;
            case Drag::level: moved = step_pattern::LevelDrag(c.finger, start.y, c.limits); break;
            case Drag::levelNudge:
                moved = step_pattern::LevelNudgeDrag(c.finger, c.offset, half, start.y, c.limits);
                break;
        }
        ExpectNear(moved, c.expected);
    }
}

TEST(ShoeTurn, TurnsOnlyWhileTheToolIsAwayFromItsStartAndSmoothly) {
    struct Case {
        float z;
        float inputX;
    };
    // The input is -4 times the tool's distance from its start in z, held between -1 and 1: 0.1
    // gives -0.4, while 0.3 would give -1.2 and stops at -1.
    for (const Case& c : {Case{3.1f, -0.4f}, Case{3, 0}, Case{3.3f, -1}, Case{2.5f, 1}})
        EXPECT_NEAR(step_pattern::ShoeTurnInput(c.z, 3), c.inputX, 1e-5f) << c.z;

    eng::GameObject shoe;
    // With no input the shoe must stay exactly as it is, since this runs while the tool rests at
    // its start.
    step_pattern::RotateShoeAround(shoe.transform(), 0, 6, kFrame);
    EXPECT_TRUE(SameRotation(shoe.transform().Rotation(), eng::Quat(1, 0, 0, 0)));
    // 50 x -0.4 degrees about the shoe's up, a tenth of the way per frame at 6 per second.
    step_pattern::RotateShoeAround(shoe.transform(), -0.4f, 6, kFrame);
    EXPECT_TRUE(SameRotation(shoe.transform().Rotation(), eng::QuatFromEuler({0, -2, 0})));
    // A long frame goes the whole way, not past it.
    step_pattern::RotateShoeAround(shoe.transform(), 1, 6, 1);
    // The full 50 degrees are added to the -2 already there, which gives 48. At 6 per second a
    // whole second would be six times the way if the share were not held at 1.
    EXPECT_TRUE(SameRotation(shoe.transform().Rotation(), eng::QuatFromEuler({0, 48, 0})));
}

TEST_F(PatternTest, TheOpeningPlacesTheShoeApproachesTheCameraThenPlacesTheTool) {
    auto& step = LoadStep<Drag::upright>();
    step.isLimitingControl = true;
    step.intrumentStartOffsetRotation = {10, 20, 30};
    // The camera is hung under the repair place on purpose, so that the check for a null parent
    // further down shows that the opening detaches it.
    Object("cam").SetParent(&Object("rp0"));
    step.StartMechanics();
    EXPECT_TRUE(LogContains("MECHANICS Start Mechanics Step"));
    EXPECT_EQ(Object("shoe").Parent(), &Object("rp0"));

    // Presses during the placement and during the approach are not taken.
    Frames(10);
    // Frame 10 is inside the shoe's placement, which takes 0.5 s or about 30 frames.
    Pointer(eng::PointerEventKind::Down, {540, 960});
    Pointer(eng::PointerEventKind::Up, {540, 960});
    // By now 32 frames have passed: the shoe has arrived and the camera is on its way to the
    // step's anchor.
    Frames(22);
    ExpectNear(Object("shoe").LocalPosition(), {0, 0.1f, 0});
    Pointer(eng::PointerEventKind::Down, {540, 960});
    Frames(2);
    // No tool exists during the approach, so there is nothing a press could grab yet.
    EXPECT_EQ(step.myState, decltype(step.myState)::wait);
    EXPECT_EQ(step.Tool(), nullptr);
    EXPECT_EQ(Object("cam").Parent(), nullptr);

    ASSERT_TRUE(RunUntilWorking(step));
    ExpectNear(Object("cam").Position(), {-0.5f, 0.4f, 0});
    EXPECT_EQ(SceneCamera().fieldOfView, 50.0f);
    const eng::GameObject& tool = *step.Tool();
    EXPECT_EQ(tool.Name(), "Sponge");
    ExpectNear(tool.transform().Position(), {-1, 0.4f, 0});
    EXPECT_TRUE(SameRotation(tool.transform().Rotation(), eng::QuatFromEuler({10, 20, 30})));
    // Exact equality, because the start must be read from the placed tool and not worked out a
    // second time.
    EXPECT_EQ(step.startInstrPos, tool.transform().Position());
    // Upright limits around the tool: z within 0.2, y within 0.1.
    EXPECT_NEAR(step.xMin, -0.2f, kEps);
    EXPECT_NEAR(step.xMax, 0.2f, kEps);
    EXPECT_NEAR(step.zMin, 0.3f, kEps);
    EXPECT_NEAR(step.zMax, 0.5f, kEps);
    EXPECT_EQ(step.controlLimitsPosition.size(), 4u);
    // The finger still down from the approach drags nothing; its release is a release.
    Frames(1);
    Pointer(eng::PointerEventKind::Up, {540, 960});
    Frames(1);
    EXPECT_THAT(InputOf(step).hooks, testing::ElementsAre("release"));
    ExpectNear(tool.transform().Position(), {-1, 0.4f, 0});
}

TEST_F(PatternTest, AToolTheStepAlreadyHasIsMovedToTheStartAndTurnedNotCloned) {
    auto& step = LoadStep<Drag::upright>();
    eng::GameObject& own = *eng::CurrentScene().CreateObject("OwnSponge");
    // The field is filled before the opening, and that alone decides that the tool is reused and
    // not cloned from the catalogue.
    step.myInstrument = &own;
    ASSERT_TRUE(OpenUntilWorking(step));
    EXPECT_EQ(step.Tool(), &own);
    ExpectNear(own.transform().Position(), {-1, 0.4f, 0});
    EXPECT_TRUE(SameRotation(own.transform().Rotation(), eng::QuatFromEuler({180, 0, -25})));
    // A clone would carry the prefab's name, so finding no Sponge shows that none was made.
    EXPECT_EQ(eng::CurrentScene().Find("Sponge"), nullptr);
}

TEST_F(PatternTest, PlacementVariantsTimeTheirTweens) {
    struct Case {
        const char* name;
        step_pattern::ShoePlacement placement;
        float positionDone, rotationDone;
    };
    const Case cases[] = {
        {"every tween 0.6 s", {.positionSeconds = 0.6f, .rotationSeconds = 0.6f, .cameraSeconds = 0.6f}, 0.6f, 0.6f},
        {"the drop place: position 0.2 s, rotation 0.5 s", {.positionSeconds = 0.2f}, 0.2f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().LoadSceneNow("Pattern");
        eng::GameObject& object = *eng::CurrentScene().FindById("step");
        // A plain Mechanics without a pattern, so that the placement's completion reaches the
        // recorder and starts no camera approach.
        auto& step = *object.AddComponent<Mechanics>();
        // The turn of 40 degrees gives the rotation tween a way to go; without it the shoe would
        // look finished from the first frame.
        step.objectLocalOffsetRotation = {0, 40, 0};
        const auto& recorder = *object.AddComponent<patternCompletionRecorder>();
        step_pattern::PlaceShoe(step, step_pattern::StepAnchor(step), c.placement);
        // Whole frames for a time, plus one to spare: 0.2 s becomes 12 + 1 = 13 and 0.5 s becomes
        // 30 + 1 = 31.
        const auto at = [](float seconds) { return static_cast<int>(std::ceil(seconds / kFrame)) + 1; };
        int frame = 0;
        // Takes a frame number counted from the start of the placement and runs only the frames
        // still missing, so the checks can name absolute times.
        const auto runTo = [&](int target) {
            Frames(target - frame);
            frame = target;
        };
        const eng::Quat turned = eng::QuatFromEuler({0, 40, 0});
        const bool together = c.rotationDone == c.positionDone;
        // Four frames early the shoe and the camera must both still be moving.
        runTo(at(c.positionDone) - 4);
        EXPECT_GT(glm::distance(Object("shoe").LocalPosition(), Vec3(0, 0.1f, 0)), 1e-4f);
        EXPECT_GT(glm::distance(Object("cam").Position(), Object("cp0").Position()), 1e-4f);
        EXPECT_EQ(recorder.calls, 0);
        runTo(at(c.positionDone));
        ExpectNear(Object("shoe").LocalPosition(), {0, 0.1f, 0});
        EXPECT_EQ(SameRotation(Object("shoe").LocalRotation(), turned), together);
        // Completion belongs to the last tween to end. With the position done after 0.2 s and the
        // rotation after 0.5 s, it must not have come yet.
        EXPECT_EQ(recorder.calls, together ? 1 : 0);
        runTo(std::max(frame, at(c.rotationDone)));
        EXPECT_TRUE(SameRotation(Object("shoe").LocalRotation(), turned));
        EXPECT_EQ(recorder.calls, 1);
        ExpectNear(Object("cam").Position(), Object("cp0").Position());
    }
}

TEST_F(PatternTest, ChangeFovEndsOnItsTargetAfterItsTimeEvenWhenAlreadyThere) {
    for (const float startFov : {60.0f, 50.0f}) {
        SCOPED_TRACE(startFov);
        auto& step = LoadStep<Drag::upright>();
        SceneCamera().fieldOfView = startFov;
        // Other routines may already be running, so the end of this one is seen by the count
        // falling back to its earlier value.
        const size_t before = eng::Engine::Get().RoutineCount();
        step.StartRoutine(step_pattern::ChangeFov(startFov, 50, 0.3f));
        int frames = 0;
        bool between = false;
        while (eng::Engine::Get().RoutineCount() > before && frames < 60) {
            const float fov = SceneCamera().fieldOfView;
            // Strictly between the two ends: a start at 50 never satisfies this, and a start at 60
            // must do so at least once, so a jump straight to the target fails.
            between = between || (fov > 50 && fov < 60);
            EXPECT_LE(fov, startFov);
            EXPECT_GE(fov, 50.0f);
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(between, startFov == 60) << "the field of view moves only when it has somewhere to go";
        // 0.3 s is 18 frames, with a little room for rounding. The lower bound matters for the
        // start at 50: the routine has to take its full time even with nothing to change.
        EXPECT_GE(frames, 17);
        EXPECT_LE(frames, 20);
        EXPECT_EQ(SceneCamera().fieldOfView, 50.0f);
    }
}

// A finger already down from the opening moves only the drags that do not wait for a press,
// with what the last release left: no grab offset and no grab depth, so the finger's point is
// the camera itself, (-0.5, 0.4, 0).
TEST_F(PatternTest, AFingerDownFromTheOpeningMovesOnlyThePolishingAndToolAxisDrags) {
    const Vec3 upright{-1, 0.4f, 0};
    // The level drags' tool where it was placed: 0.5 in front of the anchor at (-0.5, 0.4, 0),
    // looking 45 degrees down along +z.
    const Vec3 level{-0.5f, 0.4f - 0.5f * std::sqrt(0.5f), 0.5f * std::sqrt(0.5f)};
    struct Case {
        const char* name;
        // A pointer to a member function lets one table hold the six instantiations of the helper.
        Vec3 (PatternTest::*run)();
        Vec3 expected;
    };
    // The first four tools stay at their start. For polishing the camera's x of -0.5 is 0.5 from
    // the start at -1 and is held to 0.25, which gives -0.75; the tool-axis drag has no such
    // window in x and lands at -0.5 plus its push of 0.05.
    const Case cases[] = {
        {"upright", &PatternTest::ToolAfterAFingerDownFromTheOpening<Drag::upright>, upright},
        {"scraper", &PatternTest::ToolAfterAFingerDownFromTheOpening<Drag::scraper>, upright},
        {"level", &PatternTest::ToolAfterAFingerDownFromTheOpening<Drag::level>, level},
        {"level with nudge", &PatternTest::ToolAfterAFingerDownFromTheOpening<Drag::levelNudge>, level},
        // x within 0.25 of the start.
        {"polishing", &PatternTest::ToolAfterAFingerDownFromTheOpening<Drag::polishing>, {-0.75f, 0.4f, 0}},
        // The offset from a touch start of (0, 0) pushes 0.05 along the tool's up and right.
        {"tool axis", &PatternTest::ToolAfterAFingerDownFromTheOpening<Drag::toolAxis>, {-0.45f, 0.45f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear((this->*c.run)(), c.expected);
    }
}

TEST_F(PatternTest, APressAndReleaseInOneFrameGrabMoveOnceAndRelease) {
    // The order shows that the grab comes first, that the tool is dragged once even in a frame
    // that also ends the touch, and that the hint is already off by then: otherwise the second
    // entry would read "held, hint on".
    const std::vector<std::string> inOrder{"press", "held", "release"};
    EXPECT_EQ(HooksOfAPressAndReleaseInOneFrame<Drag::upright>(), inOrder);
    EXPECT_EQ(HooksOfAPressAndReleaseInOneFrame<Drag::polishing>(), inOrder);
    EXPECT_EQ(HooksOfAPressAndReleaseInOneFrame<Drag::scraper>(), inOrder);
    EXPECT_EQ(HooksOfAPressAndReleaseInOneFrame<Drag::toolAxis>(), inOrder);
    EXPECT_EQ(HooksOfAPressAndReleaseInOneFrame<Drag::level>(), inOrder);
    EXPECT_EQ(HooksOfAPressAndReleaseInOneFrame<Drag::levelNudge>(), inOrder);
}

// The figures of the upright drag through the input: a finger moved 10% of the width right
// nudges the sponge 0.02 back, and the shoe turns against the sponge's move.
TEST_F(PatternTest, TheUprightDragFollowsTheFingerWithItsNudgeAndTurnsTheShoe) {
    auto& step = LoadStep<Drag::upright>();
    ASSERT_TRUE(OpenUntilWorking(step));
    eng::Transform& tool = step.Tool()->transform();
    const Vec2 press = ToolPixel(*step.Tool());
    Pointer(eng::PointerEventKind::Down, press);
    Frames(1);
    // A press alone must not shift the tool: the grab offset keeps it where it was.
    ExpectNear(tool.Position(), step.startInstrPos);
    EXPECT_TRUE(SameRotation(Object("shoe").Rotation(), eng::Quat(1, 0, 0, 0)));

    const Vec2 moved = press + Vec2(108, 0);
    Pointer(eng::PointerEventKind::Move, moved);
    Frames(1);
    const Vec3 finger = FingerAt(moved, step.startInstrPos);
    ExpectNear(tool.Position(), {finger.x, finger.y, finger.z - 0.02f});
    const float inputX = -4 * (tool.Position().z - step.startInstrPos.z);
    // At depth 0.5 with a field of view of 50 degrees, 108 pixels span about 0.026 in z. Less the
    // nudge of 0.02, the tool moves about 0.006 to the right, so the turn input is small and
    // negative.
    EXPECT_LT(inputX, 0);
    EXPECT_TRUE(SameRotation(Object("shoe").Rotation(), eng::QuatFromEuler({0, 50 * inputX * kFrame * 6, 0})));
}

TEST_F(PatternTest, TheLevelDragSlidesAtTheHeightOfThePressWithinItsLimits) {
    auto& step = LoadStep<Drag::level>();
    step.isLimitingControl = true;
    // Narrower than the default on purpose: at depth 0.5 half the screen's width spans only about
    // 0.13, so a finger could never reach a border of 0.2 and the clamp in x would go untested.
    step.limitBorder = {0.05f, 0.02f};
    ASSERT_TRUE(OpenUntilWorking(step));
    eng::Transform& tool = step.Tool()->transform();
    const Vec2 press = ToolPixel(*step.Tool());
    Pointer(eng::PointerEventKind::Down, press);
    Frames(1);
    EXPECT_EQ(InputOf(step).yControlPos, step.startInstrPos.y);

    // About 0.012 in x and 0.007 in both y and z, inside the limits of 0.05 and 0.014, so only the
    // fixed height can make the tool differ from the finger's point.
    const Vec2 small = press + Vec2(50, 40);
    Pointer(eng::PointerEventKind::Move, small);
    Frames(1);
    const Vec3 finger = FingerAt(small, step.startInstrPos);
    ASSERT_GT(std::abs(finger.y - step.startInstrPos.y), 0.005f) << "the finger's point changes height";
    ExpectNear(tool.Position(), {finger.x, step.startInstrPos.y, finger.z});

    // The top right corner of the screen is past both limits, so the tool must stop at the far
    // corner of the allowed area.
    Pointer(eng::PointerEventKind::Move, {1080, 1920});
    Frames(1);
    ExpectNear(tool.Position(), {step.xMax, step.startInstrPos.y, step.zMax});
}

// The level drag with nudge takes its offset from the press (x is not nudged by a move to the
// right) and is clamped to the table's limits again after the nudge.
TEST_F(PatternTest, TheLevelDragWithNudgeIsLimitedAgainAfterTheNudge) {
    auto& step = LoadStep<Drag::levelNudge>();
    step.isLimitingControl = true;
    ASSERT_TRUE(OpenUntilWorking(step));
    const Vec3 table = Object("table").Position();
    // The table stands 0.1 further along x than the tool, so these bounds could not come from
    // limits centred on the tool.
    EXPECT_NEAR(step.xMin, table.x - 0.2f, kEps);
    EXPECT_NEAR(step.xMax, table.x + 0.2f, kEps);
    eng::Transform& tool = step.Tool()->transform();
    const Vec2 press = ToolPixel(*step.Tool());
    Pointer(eng::PointerEventKind::Down, press);
    Frames(1);
    ExpectNear(tool.Position(), step.startInstrPos);

    // Half a screen to the right moves the finger's point about 0.13 in x, which stays inside the
    // limits, while the nudge takes the full 0.3 off z.
    const Vec2 right = press + Vec2(540, 0);
    Pointer(eng::PointerEventKind::Move, right);
    Frames(1);
    const Vec3 finger = FingerAt(right, step.startInstrPos);
    ASSERT_LT(finger.z - 0.3f, step.zMin) << "the nudge alone would leave the limits";
    ExpectNear(tool.Position(), {finger.x, step.startInstrPos.y, step.zMin});
}

// The tool-axis drag's level limits are centred on the shoe and computed, but the drag never
// applies them: the cleaner stays a whole unit away from the shoe's x and follows the finger in z.
TEST_F(PatternTest, TheToolAxisDragComputesItsLimitsAroundTheShoeButDoesNotApplyThem) {
    auto& step = LoadStep<Drag::toolAxis>();
    step.isLimitingControl = true;
    ASSERT_TRUE(OpenUntilWorking(step));
    // Here the camera's right is world z and its up is world y. Level limits drop the y part, so
    // the border widens only z and both x bounds fall on the shoe's -2.
    EXPECT_NEAR(step.xMin, -2, kEps);
    EXPECT_NEAR(step.xMax, -2, kEps);
    EXPECT_NEAR(step.zMax, 0.2f, kEps);
    const Vec2 press = ToolPixel(*step.Tool());
    Pointer(eng::PointerEventKind::Down, press);
    Frames(1);
    const Vec2 right = press + Vec2(540, 0);
    Pointer(eng::PointerEventKind::Move, right);
    Frames(1);
    const Vec3 finger = FingerAt(right, step.startInstrPos);
    // Half a screen right pushes 0.05 along the tool's up; nothing pulls x to the limits' -2.
    ExpectNear(step.Tool()->transform().Position(), {finger.x, finger.y + 0.05f, finger.z});
    // The view runs along world x, so a finger moving across the screen keeps the tool's x; were
    // the limits applied, x would jump to -2.
    EXPECT_NEAR(finger.x, -1, kEps);
}

TEST_F(PatternTest, TheWinStateFinishesTheStepAfterItsDelay) {
    auto& step = LoadStep<Drag::upright>();
    // Only a log entry equal to the whole line counts; the last word is the step object's name.
    const auto finishes = [] {
        const auto& log = eng::CapturedLog();
        return std::count(log.begin(), log.end(), std::string("MECHANICS Finish Mechanics Step"));
    };
    // The state is set directly, without the opening, since the finish depends only on entering
    // win.
    step.SetState(decltype(step.myState)::win);
    // 27 frames are 0.45 s, just short of the delay; the next 4 bring it to about 0.52 s.
    Frames(27);
    EXPECT_EQ(finishes(), 0);
    Frames(4);
    EXPECT_EQ(finishes(), 1);
    // Another second shows that the step finishes once and not again.
    Frames(60);
    EXPECT_EQ(finishes(), 1);
}

}  // namespace step_pattern_test
