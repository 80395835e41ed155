// Sole cutting: the sheet's speed from the swipe, the waste strips, the segments one after the
// other, and the station's content rules; on a small station and on the shipped one.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/haptic_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/anim/animator.h"
#include "platform/core/screen.h"
#include "platform/motion/path.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "steps/oldshoe/sole_create/sole_create_mechanics.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"
#include "steps/oldshoe/sole_create/sole_manufacture_input.h"
#include "support/engine_fixture.h"
#include "tools/oneshot.h"
#include "ui/ui_manager.h"

namespace oldshoe_sole_create_test {

using Kind = eng::PointerEventKind;
using State = soleManufacture::State;

// Two straight segments: the sheet slides 0.8 along -x while the cut line runs 0.8 along +x, so
// the cutter-sheet offset equals the distance cut.
constexpr const char* kStation = R"({"type": "Prefab", "root": {"name": "Station",
  "components": [{"type": "soleManufactureInput"}, {"type": "soleManufacture", "refCamera": "./View",
    "refCamera2": "./EndView", "myCutCube": "./Cutter", "myPathLine": ["./Line0", "./Line1"],
    "myPathObject": ["./Route0", "./Route1"], "allSolesparentObj": "./Carrier", "listPodoshviObj": "./Carrier/Sheet",
    "debugCubeObj": "./Marker", "rollparts": ["./Carrier/Sheet/Strip0", "./Carrier/Sheet/Strip1"],
    "testCameraParent": "./Pivot"}],
  "children": [
    {"name": "View", "position": [-0.5, 0.7, 0], "euler": [50, 90, 0]},
    {"name": "EndView", "position": [0, 1.5, 0], "euler": [90, 90, 0]},
    {"name": "Pivot", "euler": [0, 90, 0]},
    {"name": "Marker"},
    {"name": "Line0", "components": [{"type": "Path", "smooth": false, "points": [[0, 0, 0], [0.8, 0, 0]]}]},
    {"name": "Route0", "components": [{"type": "Path", "smooth": false, "points": [[0, 0, 0], [-0.8, 0, 0]]}]},
    {"name": "Line1", "components": [{"type": "Path", "smooth": false, "points": [[0, 0, 0], [0.8, 0, 0]]}]},
    {"name": "Route1", "components": [{"type": "Path", "smooth": false, "points": [[0, 0, 0], [-0.8, 0, 0]]}]},
    {"name": "Cutter", "position": [0, 0.05, 0],
     "children": [{"name": "Dust", "components": [{"type": "ParticleSystem", "emitting": false}]}]},
    {"name": "Carrier", "components": [{"type": "Animation"}], "children": [{"name": "Sheet", "children": [
      {"name": "Strip0", "components": [{"type": "MeshRenderer", "materials": ["Curl"]}]},
      {"name": "Strip1", "components": [{"type": "MeshRenderer", "materials": ["Curl"]}]}]}]}]}})";

constexpr const char* kScene = R"({"type": "Scene", "objects": [
  {"name": "Cam", "id": "cam", "components": [{"type": "Camera"}]},
  {"name": "Game", "components": [{"type": "gameManager", "myCamObj": "#cam"}]},
  {"name": "Haptics", "components": [{"type": "hapticManager"}]},
  {"prefab": "Station"}]})";

class SoleCutStation : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
        WriteAsset("Resources/Curl.json", R"({"type": "Material", "shader": "curl", "properties": {"_PointY": 1.6}})");
        WriteAsset("Resources/Station.json", kStation);
        WriteAsset("Scenes/Bench.json", kScene);
    }
    void TearDown() override {
        eng::screen::SetSize(eng::screen::kReferenceWidth, eng::screen::kReferenceHeight);
        EngineTest::TearDown();
    }

    // The station with the camera come to it and the sheet in place: the first segment is ready.
    soleManufacture& Working() {
        eng::Engine::Get().LoadSceneNow("Bench");
        Frames(1);
        soleManufacture& station = *eng::CurrentScene().Find("Station")->GetComponent<soleManufacture>();
        station.StartMechanics();
        Frames(61);  // the 1 s camera flight
        EXPECT_EQ(station.myState, State::work);
        Frames(kSettleFrames);
        return station;
    }
    static constexpr int kSettleFrames = 31;  // the sheet's 0.5 s to the segment's start
    static void Finger(Kind kind, float y) {
        eng::Engine::Get().GetInput().QueuePointer({kind, {540, y}});
        Frames(1);
    }
    static eng::GameObject& Strip(const soleManufacture& s, int i) { return *s.rollparts[static_cast<size_t>(i)]; }
    static float SheetX(const soleManufacture& s) { return s.listPodoshviObj->transform().LocalPosition().x; }
};

// Each held frame the finger's downward move sets the speed: full at a 500th of the screen's
// height, none for a still or rising finger or on a screen under 500 pixels high.
TEST_F(SoleCutStation, TheSheetGoesAsFastAsTheFingerMovesDown) {
    struct Case {
        const char* name;
        int screenHeight;
        std::vector<float> fingerY;  // pressed at the first, then one position per frame
        std::vector<float> speeds;   // after each of those frames
    };
    const Case cases[] = {
        {"first held frame, full, rising, still, beyond full", 1920, {1000, 997, 999, 999, 980},
         {0, 0.5f, 0, 0, 0.5f}},
        {"part of full", 1920, {1000, 998.5f}, {0, 0.25f}},
        {"two pixels for full on 1000", 1000, {1000, 999}, {0, 0.25f}},
        {"no speed under 500 pixels", 499, {400, 300, 200}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::screen::SetSize(540, c.screenHeight);
        soleManufacture& station = Working();
        for (size_t i = 0; i < c.fingerY.size(); ++i) {
            Finger(i == 0 ? Kind::Down : Kind::Move, c.fingerY[i]);
            EXPECT_FLOAT_EQ(station.cubeSpeed, c.speeds[i]) << "frame " << i;
        }
        // Whatever the finger does, the cutter dusts and the pulse runs while it is down.
        EXPECT_TRUE(station.isPressed);
        EXPECT_TRUE(station.myCutCube->transform().Child(0)->gameObject().GetComponent<eng::ParticleSystem>()->emitting);
        EXPECT_TRUE(hapticManager::Instance->longHaptic);
        Finger(Kind::Up, c.fingerY.back());
        EXPECT_EQ(station.cubeSpeed, 0);
        EXPECT_FALSE(station.isPressed);
        EXPECT_FALSE(hapticManager::Instance->longHaptic);
    }
}

// The strip curls with the cutter-sheet offset and drops once past 0.65, once only, and is gone
// about a second later.
TEST_F(SoleCutStation, AWasteStripDropsOncePastTheOffset) {
    struct Case {
        float offset;
        bool drops;
    };
    for (const Case c : {Case{0.64f, false}, Case{0.66f, true}}) {
        SCOPED_TRACE(c.offset);
        soleManufacture& station = Working();
        Finger(Kind::Down, 1000);  // a still finger: the sheet stays where the distance puts it
        station.distance = c.offset;
        Frames(1);
        const eng::GameObject& strip = Strip(station, 0);
        EXPECT_NEAR(SheetX(station), -c.offset, 1e-5f);
        EXPECT_NEAR(strip.GetComponent<eng::MeshRenderer>()->DrawnMaterial(0)->GetFloat("_PointY"),
                    1.6f - 3.6f * c.offset / 0.8f, 1e-4f);
        EXPECT_EQ(strip.GetComponents<eng::Rigidbody>().size(), c.drops ? 1u : 0u);
        EXPECT_EQ(strip.GetComponents<oneshot>().size(), c.drops ? 1u : 0u);
        EXPECT_FALSE(Strip(station, 1).GetComponent<eng::Rigidbody>());
        if (!c.drops) continue;
        station.distance = 0.7f;
        Frames(30);
        EXPECT_EQ(strip.GetComponents<eng::Rigidbody>().size(), 1u);
        EXPECT_EQ(strip.GetComponents<oneshot>().size(), 1u);
        EXPECT_TRUE(strip.GetComponent<eng::Rigidbody>()->useGravity);
        const eng::Handle<eng::GameObject> dropped(&strip);
        Frames(40);
        EXPECT_FALSE(dropped);
        Frames(5);  // the cut goes on without its strip
        EXPECT_EQ(station.myState, State::work);
    }
}

// At the end of a segment the sheet waits for the finger to be lifted and pressed again, however
// it keeps moving; a new press while the sheet slides back to the start moves it only once it is
// there, from the start.
TEST_F(SoleCutStation, AFingerHeldAcrossASegmentsEndWaitsForANewPress) {
    soleManufacture& station = Working();
    float y = 1900;
    Finger(Kind::Down, y);
    while (station.rollArrNumb == 0) {
        ASSERT_GT(y, -1000) << "the first segment never ended";
        Finger(Kind::Move, y -= 10);
    }
    EXPECT_EQ(station.myState, State::work);
    EXPECT_FALSE(station.isPressed);
    EXPECT_EQ(station.testCameraParent->transform().EulerAngles(), eng::Vec3(0, 90, 0));
    for (int i = 0; i < 10; ++i) Finger(Kind::Move, y -= 10);
    EXPECT_EQ(station.distance, 0);
    EXPECT_LT(SheetX(station), -0.1f) << "the sheet slides back to the start";

    Finger(Kind::Up, y);
    Finger(Kind::Down, y = 1900);
    for (int frame = 0; SheetX(station) < 0; ++frame) {
        ASSERT_LT(frame, kSettleFrames);
        const float before = SheetX(station);
        Finger(Kind::Move, y -= 10);
        EXPECT_EQ(station.distance, 0);
        EXPECT_GT(SheetX(station), before) << "the sheet keeps sliding back";
    }
    Finger(Kind::Move, y -= 10);
    Finger(Kind::Move, y -= 10);
    EXPECT_GT(station.distance, 0);
    EXPECT_NEAR(SheetX(station), -station.distance, 1e-6f);
}

// A cut line that runs straight up gives the pivot nowhere to look: it keeps its rotation.
TEST_F(SoleCutStation, ACutLineStraightAboveTheSheetLeavesThePivotAsItIs) {
    soleManufacture& station = Working();
    station.myPathLine[0]->SetPoints({{0, 0, 0}, {0, 1, 0}});
    Finger(Kind::Down, 1000);
    Finger(Kind::Move, 990);
    const eng::Quat turn = station.testCameraParent->transform().Rotation();
    EXPECT_FALSE(std::isnan(turn.x) || std::isnan(turn.y) || std::isnan(turn.z) || std::isnan(turn.w));
    EXPECT_NEAR(std::abs(glm::dot(turn, eng::QuatFromEuler({0, 90, 0}))), 1, 1e-5f);
}

// Every rule of the station is a load error naming its field.
TEST_F(SoleCutStation, ABrokenStationIsRefusedWhenItLoads) {
    struct Case {
        const char* from;
        const char* to;
        const char* field;
    };
    const Case cases[] = {
        {R"("myPathObject": ["./Route0", "./Route1"])", R"("myPathObject": ["./Route0"])", "myPathObject"},
        {R"("listPodoshviObj": "./Carrier/Sheet")", R"("listPodoshviObj": "./Carrier/Sheet/Strip0")", "listPodoshviObj"},
        {R"("components": [{"type": "ParticleSystem", "emitting": false}])", R"("components": [])", "myCutCube"},
        {R"({"name": "Strip1", "components": [{"type": "MeshRenderer", "materials": ["Curl"]}]})", R"({"name": "Strip1"})",
         "rollparts[1]"},
        {R"("testCameraParent": "./Pivot")", R"("testCameraParent": "./Pivot", "rollArrNumb": 2)", "rollArrNumb"},
        {R"("refCamera": "./View",)", "", "refCamera"},
        {R"({"type": "soleManufacture",)", R"({"type": "Animation"}, {"type": "soleManufacture",)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string broken = kStation;
        const size_t at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, std::string(c.from).size(), c.to);
        if (!*c.field) {  // the input alone on an object
            broken = R"({"type": "Prefab", "root": {"name": "Lone", "components": [{"type": "soleManufactureInput"}]}})";
        }
        WriteAsset("Resources/Broken.json", broken);
        eng::assets::ClearCache();
        try {
            eng::assets::LoadOrThrow(eng::Prefab::StaticType(), "Broken");
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_THAT(e.Field(), testing::HasSubstr(c.field));
            EXPECT_THAT(e.File(), testing::HasSubstr("Broken"));
        }
    }
}

// The shipped shop: the step hands over to the station in the shop, the segments run in order,
// each strip drops, the sole flies off and shows on the shoe, and the step finishes.
class ShippedSoleCutting : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        level_ = std::make_shared<levelSO>(*eng::Load<levelSO>("SO/Levels/Steps/OldShoeSoleCreate"));
        levelManager::PlayOnly(level_);
    }
    void TearDown() override {
        levelManager::PlayOnly(nullptr);
        EngineTest::TearDown();
    }
    static soleManufacture& Station() { return *gameManager::Instance->_myLocation->_soleManufacture; }
    static RepairObject& Shoe() { return *levelManager::Instance->myRepairObject; }
    void Play() {
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(2);
        uiManager::Instance->PressStartButton();
    }
    // Swipes of half a second from the top of the screen, as a person makes them, until `done`;
    // the segment of every segment start seen, checking that the cutter and the sheet are in
    // place at it.
    std::vector<int> SwipeUntil(const std::function<bool()>& done) {
        soleManufacture& station = Station();
        std::vector<int> segmentsStarted;
        eng::Input& input = eng::Engine::Get().GetInput();
        for (int frame = 0; frame < 60 * 30 && !done(); ++frame) {
            const int phase = frame % 40;
            const State before = station.myState;
            const int segment = station.rollArrNumb;
            if (phase == 0) input.QueuePointer({Kind::Down, {540, 1500}});
            else if (phase < 30) input.QueuePointer({Kind::Move, {540, 1500 - 30.0f * phase}});
            else if (phase == 30) input.QueuePointer({Kind::Up, {540, 600}});
            Frames(1);
            if (station.myState != State::work || (before == State::work && station.rollArrNumb == segment)) continue;
            if (done()) break;
            segmentsStarted.push_back(station.rollArrNumb);
            Frames(31);  // the sheet and the cutter come into place
            const eng::Vec3 start = station.myPathObject[static_cast<size_t>(station.rollArrNumb)]->PointAtDistance(0);
            EXPECT_NEAR(glm::distance(station.myCutCube->transform().Position(), start + eng::Vec3(0, 0.05f, 0)), 0, 1e-5f);
            EXPECT_NEAR(glm::length(station.listPodoshviObj->transform().LocalPosition()), 0, 1e-5f);
            frame = -1;
        }
        return segmentsStarted;
    }
    std::shared_ptr<levelSO> level_;
};

TEST_F(ShippedSoleCutting, SegmentsRunInOrderAndTheNewSoleShowsOnTheShoe) {
    Play();
    soleManufacture& station = Station();
    const eng::Handle<soleCreateMSOMechanics> step(Shoe().CurrentStep()->gameObject().GetComponent<soleCreateMSOMechanics>());
    ASSERT_TRUE(step);
    EXPECT_EQ(step->_soleManufacture, &station);
    const std::vector<eng::Handle<eng::GameObject>> strips(station.rollparts.begin(), station.rollparts.end());
    EXPECT_THAT(SwipeUntil([] { return Shoe().seqArrNumb == 1; }), testing::ElementsAre(0, 1));
    EXPECT_EQ(Shoe().seqArrNumb, 1) << "the step never finished";
    std::vector<std::string> states;
    for (const std::string& line : eng::CapturedLog())
        if (line.starts_with("SET SOLE STATE ")) states.push_back(line);
    EXPECT_THAT(states, testing::ElementsAre("SET SOLE STATE work arrnumb 0", "SET SOLE STATE change arrnumb 0",
                                             "SET SOLE STATE work arrnumb 1", "SET SOLE STATE change arrnumb 1",
                                             "SET SOLE STATE win arrnumb 1"));
    for (const auto& strip : strips) EXPECT_FALSE(strip) << "a strip that never dropped";
    EXPECT_TRUE(Shoe().soleNewObject->ActiveSelf());
    EXPECT_FALSE(station.allSolesparentObj->GetComponent<eng::Animation>()->Enabled());
    EXPECT_NE(gameManager::Instance->myCamObj->transform().Parent(), &station.testCameraParent->transform());
    EXPECT_FALSE(station.OnSoleCreateFinish.Count()) << "the step stays subscribed";
}

// A level may list the step twice: the second run starts again at the first segment and takes a
// new press, though the finger that cut the last segment was lifted while the first run ended.
TEST_F(ShippedSoleCutting, TheStepListedTwiceCutsBothTimes) {
    level_->MSOMechanicsSequence = {gameplayManager::MaleShoeOld::soleCreate, gameplayManager::MaleShoeOld::soleCreate};
    Play();
    const soleManufactureInput& input = *Station().gameObject().GetComponent<soleManufactureInput>();
    EXPECT_THAT(SwipeUntil([] { return Station().myState == State::win; }), testing::ElementsAre(0, 1));
    EXPECT_TRUE(input.pressed);
    eng::Engine::Get().GetInput().QueuePointer({Kind::Up, {540, 600}});
    Frames(1);
    EXPECT_THAT(SwipeUntil([] { return Shoe().seqArrNumb == 1 && Station().myState == State::work; }), testing::IsEmpty());
    EXPECT_FALSE(input.pressed);
    EXPECT_THAT(SwipeUntil([] { return Shoe().seqArrNumb == 2; }), testing::ElementsAre(1));
    EXPECT_EQ(Station().rollArrNumb, 1);
    EXPECT_EQ(Shoe().seqArrNumb, 2);
}

// The sheet slides along the mirror image of each cut line, so the cutter, standing still, cuts
// along the line drawn on the sheet; and each cut goes far enough along x for its strip to drop.
TEST_F(ShippedSoleCutting, TheSheetsRouteMirrorsEachCutLine) {
    eng::Engine::Get().LoadSceneNow("Game");
    const soleManufacture& station = Station();
    ASSERT_EQ(station.SegmentCount(), 2);
    for (int i = 0; i < station.SegmentCount(); ++i) {
        SCOPED_TRACE(i);
        const eng::Path& line = *station.myPathLine[static_cast<size_t>(i)];
        const eng::Path& route = *station.myPathObject[static_cast<size_t>(i)];
        EXPECT_NEAR(route.Length(), line.Length(), 1e-3f);
        for (float d = 0; d < line.Length(); d += 0.05f) {
            const eng::Vec3 cut = line.PointAtDistance(d) - line.PointAtDistance(0);
            const eng::Vec3 slide = route.PointAtDistance(d) - route.PointAtDistance(0);
            EXPECT_NEAR(glm::distance(slide, -cut), 0, 1e-3f) << "at " << d;
        }
        EXPECT_GT(line.PointAtDistance(line.Length()).x - line.PointAtDistance(0).x, soleManufacture::kStripDropOffset)
            << "the strip would never drop";
    }
}

// A level with the step in a scene whose location has no cutting station is refused as it loads.
TEST_F(ShippedSoleCutting, ALevelWithTheStepNeedsTheLocationsStation) {
    eng::Engine::Get().LoadSceneNow("Game");
    gameManager::Instance->_myLocation->_soleManufacture = nullptr;
    try {
        Frames(1);  // reads the save and loads the level
        ADD_FAILURE() << "loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_EQ(e.Field(), "Location(myLocation)._soleManufacture");
        EXPECT_EQ(e.File(), eng::assets::ScenePath("Game"));
    }
}

}  // namespace oldshoe_sole_create_test
