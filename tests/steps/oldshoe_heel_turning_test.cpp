// The heel lathe on the shipped shop: when a release wins (early, within the margin, below the
// target, past the thinnest shape), the carriage coming in and going back, the morph of the
// shipped heel meshes, the finished heel's way onto the shoe, presses it must ignore, a second
// run, the autoplay's release, and the load errors of a lathe whose parts do not fit.
#include <gmock/gmock.h>

#include <cmath>

#include "autoplay.h"
#include "core/game_manager.h"
#include "core/haptic_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/anim/animator.h"
#include "platform/core/assets.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "repair/repair_object.h"
#include "steps/oldshoe/heel_turning/heel_manufacture.h"
#include "steps/oldshoe/heel_turning/heel_parent_m.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace oldshoe_heel_turning_test {

using Carriage = heelParentM::State;
using Lathe = heelManufacture::State;
using MaleShoeOld = gameplayManager::MaleShoeOld;

constexpr float kDt = 1.0f / 60.0f;

class HeelLathe : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::analytics::SetOutputFile(DataPath("events.jsonl"));
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
    }
    void TearDown() override {
        levelManager::PlayOnly(nullptr);
        eng::analytics::SetOutputFile("");
        EngineTest::TearDown();
    }

    // The shop with the heel level (of these steps) loaded, its start page up.
    void Load(std::vector<MaleShoeOld> steps) {
        auto level = std::make_shared<levelSO>(*eng::Load<levelSO>("SO/Levels/Steps/OldShoeHeelTurning"));
        level->MSOMechanicsSequence = std::move(steps);
        levelManager::PlayOnly(level);
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(1);
    }
    // Start pressed; by default until the camera has come to the lathe and it works.
    void Open(std::vector<MaleShoeOld> steps = {MaleShoeOld::heelTurning}, bool untilWorking = true) {
        Load(std::move(steps));
        uiManager::Instance->PressStartButton();
        Frames(1);
        if (untilWorking) {
            ASSERT_TRUE(RunUntil([&] { return Station().myState == Lathe::work; }, 120));
        }
    }

    static heelManufacture& Station() { return *gameManager::Instance->_myLocation->_heelManufacture; }
    static heelParentM& Arm() { return *Station()._heelParentM; }
    static RepairObject& Shoe() { return *levelManager::Instance->myRepairObject; }
    static eng::Vec3 ArmAt() { return Arm().transform().Position(); }
    static bool Shavings() { return Station().particleEffect->GetComponent<eng::ParticleSystem>()->emitting; }
    static eng::Color Marker() {
        return Station().heelInsideObj->GetComponent<eng::MeshRenderer>()->DrawnMaterial(0)->GetColor("_Color");
    }

    static void Pointer(eng::PointerEventKind kind) {
        eng::Engine::Get().GetInput().QueuePointer({kind, {540, 900}});
        Frames(1);
    }
    static void Press() { Pointer(eng::PointerEventKind::Down); }
    static void Release() { Pointer(eng::PointerEventKind::Up); }
    // Frames until `done` says yes (checked after each frame), at most `limit`; whether it did.
    template <class Done>
    static bool RunUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    // Holds the finger down until the heel has come down to `size` (or, below 0, for that many
    // seconds after it reached 0), then lifts it.
    static void TurnTo(float size) {
        Press();
        if (size >= 0) {
            ASSERT_TRUE(RunUntil([&] { return Station().myCoef <= size; }, 600));
        } else {
            ASSERT_TRUE(RunUntil([] { return Station().myCoef <= 0; }, 600));
            Frames(static_cast<int>(-size / kDt));
        }
        Release();
    }
    static size_t PulsesOf(eng::haptics::Pulse kind) {
        size_t n = 0;
        for (const auto& p : eng::haptics::Recorded()) n += p.kind == kind;
        return n;
    }
};

TEST_F(HeelLathe, AReleaseWinsWithinTheMarginAboveTheTargetOrAnywhereBelowIt) {
    struct Case {
        const char* name;
        float releaseAbove;  // size over the target at the release; nothing below -1: past the thinnest
        bool wins;
    };
    const Case cases[] = {
        {"far above the target", 0.4f, false},
        {"just outside the margin", 0.12f, false},
        {"inside the margin", 0.06f, true},
        {"below the target", -0.08f, true},
        {"past the thinnest shape", -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const float target = Arm().targetCoef;
        ASSERT_GT(target, 0.1f) << "the shipped target leaves room below it";
        if (c.releaseAbove < -1) {
            // Held a second past the thinnest shape: the size rests at 0, dipping below for one frame at most.
            Press();
            int framesBelowZero = 0;
            ASSERT_TRUE(RunUntil([&] {
                framesBelowZero = Arm().myWidthCoef < 0 ? framesBelowZero + 1 : 0;
                EXPECT_LE(framesBelowZero, 1);
                EXPECT_GE(Arm().myWidthCoef, -Arm().turningSpeed * kDt * 1.01f);
                return Station().myCoef == 0 && Arm().myWidthCoef == 0;
            }, 600));
            Frames(60);
            EXPECT_EQ(Station().myCoef, 0);
            Release();
        } else {
            TurnTo(target + c.releaseAbove);
        }
        const float released = Station().myCoef;
        EXPECT_EQ(Station().myState == Lathe::win, c.wins) << "released at " << released;
        EXPECT_EQ(Arm().myState, Carriage::onStart);
        Frames(15);  // the carriage is back at rest in 0.2 s
        EXPECT_NEAR(glm::distance(ArmAt(), Arm().starPos), 0, 1e-4f);
        if (c.wins) continue;
        // The size stays where it was, and the next press goes on from it.
        EXPECT_EQ(Station().myCoef, released);
        Press();
        ASSERT_TRUE(RunUntil([] { return Arm().myState == Carriage::turning; }, 30));
        Frames(2);
        EXPECT_LT(Station().myCoef, released);
        EXPECT_GT(Station().myCoef, released - 0.05f);
        Release();
    }
}

TEST_F(HeelLathe, TheCarriageComesInToTheHeelsSurfaceWhileHeldAndGoesBackOnRelease) {
    Open();
    const eng::Vec3 rest = ArmAt();
    EXPECT_EQ(rest, Arm().starPos);
    EXPECT_EQ(Arm().myState, Carriage::onStart);
    EXPECT_FALSE(Shavings());

    // A release during the approach cancels it: no turning without a held finger.
    Press();
    Frames(3);
    Release();
    Frames(30);
    EXPECT_EQ(Arm().myState, Carriage::onStart);
    EXPECT_EQ(Station().myCoef, 1);
    EXPECT_FALSE(Shavings());
    EXPECT_FALSE(hapticManager::Instance->longHaptic);

    Press();
    EXPECT_EQ(Arm().myState, Carriage::moveTo);
    ASSERT_TRUE(RunUntil([] { return Arm().myState == Carriage::turning; }, 14)) << "in 0.2 s";
    EXPECT_TRUE(Shavings());
    EXPECT_TRUE(hapticManager::Instance->longHaptic);
    EXPECT_FLOAT_EQ(hapticManager::Instance->Period(), 0.2f);
    // While turning, the blade stays on the heel's surface as it comes in: the heel's radius,
    // measured on its drawn mesh, is the carriage's distance from the axis.
    const eng::Vec3 axis = Station().turningPlane->transform().Position();
    float lastDistance = 1;
    for (int i = 0; i < 4; ++i) {
        Frames(20);
        const eng::Mesh& heel = *Station().myWorkHeel->GetComponent<eng::MeshFilter>()->DrawnMesh();
        float radius = 0;
        for (const eng::Vec3& v : heel.vertices)
            if (std::abs(v.y) < 1e-4f) radius = std::max(radius, std::hypot(v.x, v.z));  // the middle ring
        const float distance = ArmAt().x - axis.x;
        EXPECT_NEAR(distance, radius, 0.0015f) << "frame " << (i + 1) * 20;
        EXPECT_LT(distance, lastDistance);
        lastDistance = distance;
        EXPECT_NEAR(ArmAt().y, axis.y, 1e-5f);
        EXPECT_NEAR(ArmAt().z, axis.z, 1e-5f);
    }
    Release();
    EXPECT_FALSE(Shavings());
    EXPECT_FALSE(hapticManager::Instance->longHaptic);
    Frames(13);
    EXPECT_NEAR(glm::distance(ArmAt(), rest), 0, 1e-4f);
}

TEST_F(HeelLathe, TheHeelMorphsBetweenTheShippedBlankAndThinnestShapeAndTheMarkerShowsHowClose) {
    Open();
    const auto blank = eng::Load<eng::Mesh>("Meshes/Stations/HeelLathe/HeelBlank");
    const auto thin = eng::Load<eng::Mesh>("Meshes/Stations/HeelLathe/HeelThin");
    const eng::Mesh& heel = *Station().myWorkHeel->GetComponent<eng::MeshFilter>()->DrawnMesh();
    ASSERT_EQ(heel.vertices.size(), blank->vertices.size());
    EXPECT_EQ(heel.vertices, blank->vertices);
    const eng::Color red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f};
    EXPECT_EQ(Marker(), eng::Lerp(red, green, Arm().targetCoef));
    // A target high enough for the heel to go 0.3 below it, so that the marker turns red again.
    Arm().targetCoef = 0.45f;
    struct Size {
        float size;
        eng::Color marker;
    };
    const Size sizes[] = {{0.7f, eng::Lerp(red, green, 0.75f)}, {0.45f, green}, {0.3f, eng::Lerp(red, green, 0.5f)}, {0.15f, red}};
    Press();
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.size);
        ASSERT_TRUE(RunUntil([&] { return Station().myCoef <= s.size; }, 600));
        const float drawnAt = Station().myCoef;
        for (size_t i = 0; i < heel.vertices.size(); ++i)
            ASSERT_NEAR(glm::distance(heel.vertices[i], eng::Lerp(thin->vertices[i], blank->vertices[i], drawnAt)), 0, 1e-5f) << i;
        for (const eng::Vec3& n : heel.normals) ASSERT_NEAR(glm::length(n), 1, 1e-4f);
        const eng::Color m = Marker();
        const float slack = Arm().turningSpeed * kDt / 0.3f + 1e-4f;  // a frame's turning
        EXPECT_NEAR(m.r, s.marker.r, slack);
        EXPECT_NEAR(m.g, s.marker.g, slack);
        EXPECT_EQ(m.b, 0);
        EXPECT_EQ(m.a, 0.5f);
    }
    Release();
    // The shipped meshes stay as authored.
    EXPECT_EQ(blank->vertices, eng::Load<eng::Mesh>("Meshes/Stations/HeelLathe/HeelBlank")->vertices);
}

TEST_F(HeelLathe, TheFinishedHeelIsShownThenFliesOntoTheShoeAsTheStepEnds) {
    Open();
    TurnTo(Arm().targetCoef + 0.02f);
    ASSERT_EQ(Station().myState, Lathe::win);
    EXPECT_FALSE(Station().heelInsideObj->ActiveSelf());
    EXPECT_FALSE(uiManager::Instance->progressBarObj->ActiveSelf());
    EXPECT_EQ(PulsesOf(eng::haptics::Pulse::Success), 1u);
    eng::GameObject& heel = *Station().myWorkHeel;
    const eng::Transform& camera = gameManager::Instance->myCamObj->transform();
    Frames(13);  // shown to the camera in 0.2 s
    EXPECT_NEAR(glm::distance(heel.transform().Position(), camera.Position() + camera.Forward() * 0.4f), 0, 1e-4f);

    eng::GameObject& newHeel = *Shoe().heelNewObject;
    ASSERT_TRUE(RunUntil([&] { return heel.transform().Parent() == &newHeel.transform(); }, 60));
    EXPECT_EQ(Shoe().seqArrNumb, 1) << "the step ends while the heel is still on its way";
    EXPECT_TRUE(newHeel.ActiveSelf());
    EXPECT_FALSE(heel.GetComponent<eng::Animation>()->Enabled());
    for (const eng::MeshRenderer* stock : newHeel.GetComponentsInChildren<eng::MeshRenderer>(true))
        EXPECT_EQ(stock->Enabled(), &stock->gameObject() == &heel) << stock->gameObject().Name();
    Frames(50);  // 0.8 s into its place on the shoe
    EXPECT_NEAR(glm::distance(heel.transform().LocalPosition(), Station().heelOnShoePosition), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(heel.transform().LocalRotation(), eng::QuatFromEuler(Station().heelOnShoeEuler))), 1, 1e-5f);
}

TEST_F(HeelLathe, PressesBeforeTheLatheIsInViewAndAfterTheWinAreIgnored) {
    Open({MaleShoeOld::heelTurning}, false);
    Press();
    Frames(20);
    Release();
    ASSERT_TRUE(RunUntil([] { return Station().myState == Lathe::work; }, 120));
    Frames(20);
    EXPECT_EQ(Station().myCoef, 1);
    EXPECT_EQ(Arm().myState, Carriage::onStart);

    TurnTo(Arm().targetCoef);
    ASSERT_EQ(Station().myState, Lathe::win);
    const float won = Station().myCoef;
    Press();
    Frames(20);
    EXPECT_EQ(Arm().myState, Carriage::onStart);
    EXPECT_EQ(Station().myCoef, won);
    Release();
}

// The carriage takes its size as 1 only on its first active frame: a second run must not start
// from the last heel's size (and win at the first release).
TEST_F(HeelLathe, AStepListedTwiceTurnsAFreshBlankTheSecondTime) {
    Open({MaleShoeOld::heelTurning, MaleShoeOld::heelTurning});
    TurnTo(Arm().targetCoef);
    ASSERT_TRUE(RunUntil([] { return Shoe().seqArrNumb == 1; }, 60));
    ASSERT_TRUE(RunUntil([] { return Station().myState == Lathe::work; }, 120));
    const eng::GameObject& heel = *Station().myWorkHeel;
    EXPECT_EQ(heel.transform().Parent()->gameObject().Name(), "Spindle") << "back on the lathe";
    EXPECT_TRUE(Station().heelInsideObj->ActiveSelf());
    EXPECT_EQ(heel.GetComponent<eng::MeshFilter>()->DrawnMesh()->vertices,
              eng::Load<eng::Mesh>("Meshes/Stations/HeelLathe/HeelBlank")->vertices);
    TurnTo(0.9f);
    EXPECT_EQ(Station().myState, Lathe::work);
    TurnTo(Arm().targetCoef);
    EXPECT_EQ(Station().myState, Lathe::win);
    EXPECT_TRUE(RunUntil([] { return Shoe().seqArrNumb == 2; }, 60));
}

// A level with the step in a scene whose location has no lathe is refused as it loads, rather
// than a day whose step never ends.
TEST_F(HeelLathe, ALevelWithTheStepNeedsTheLocationsLathe) {
    levelManager::PlayOnly(std::make_shared<levelSO>(*eng::Load<levelSO>("SO/Levels/Steps/OldShoeHeelTurning")));
    eng::Engine::Get().LoadSceneNow("Game");
    gameManager::Instance->_myLocation->_heelManufacture = nullptr;
    try {
        Frames(1);  // reads the save and loads the level
        ADD_FAILURE() << "loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_EQ(e.Field(), "Location(myLocation)._heelManufacture");
        EXPECT_EQ(e.File(), eng::assets::ScenePath("Game"));
    }
}

TEST_F(HeelLathe, TheAutoplayLiftsTheFingerOnceTheMarkerHasTurnedGreen) {
    app::Autoplay autoplay(1);
    eng::Engine::Get().AddInputSource(&autoplay);
    Load({MaleShoeOld::heelTurning});
    const bool won = RunUntil([] { return Station().myState == Lathe::win; }, 60 * 30);
    eng::Engine::Get().RemoveInputSource(&autoplay);
    ASSERT_TRUE(won);
    // Not held on to the end of its longest hold: lifted a moment after the marker went green.
    const float target = Arm().targetCoef;
    EXPECT_LT(Station().myCoef, target + 0.1f);
    EXPECT_GT(Station().myCoef, target - 0.1f);
}

// A lathe of small parts, as a template: its heel ends must list the heel's vertices in its order.
class HeelLatheContent : public testing_support::EngineTest {
protected:
    std::string LoadLathe(const std::string& thinMesh, const std::string& particles = R"("./Shavings")") {
        WriteAsset("Resources/Heels/Blank.json", R"({"type": "Mesh", "builder": "lathe", "sides": 12,
            "profile": [[0, 0], [0.04, 0], [0.04, 0.03], [0, 0.03]]})");
        WriteAsset("Resources/Heels/Thin.json", R"({"type": "Mesh", "builder": "lathe", "sides": 12,
            "profile": [[0, 0], [0.03, 0], [0.032, 0.03], [0, 0.03]]})");
        WriteAsset("Resources/Heels/Fewer.json", R"({"type": "Mesh", "builder": "lathe", "sides": 8,
            "profile": [[0, 0], [0.03, 0], [0.032, 0.03], [0, 0.03]]})");
        WriteAsset("Resources/Lathe.json", R"({"type": "Prefab", "root": {"name": "Lathe", "components": [
            {"type": "heelManufacture", "refCameraObj": "./View", "heelParentObj": "./Carriage", "myWorkHeel": "./Heel",
             "maxHeelObj": "./Blank", "minHeelObj": "./Thin", "heelInsideObj": "./Marker", "_heelParentM": "./Carriage",
             "turningPlane": "./Work", "particleEffect": )" + particles + R"(}],
          "children": [
            {"name": "View"}, {"name": "Work"}, {"name": "Carriage", "components": [{"type": "heelParentM"}]},
            {"name": "Shavings", "components": [{"type": "ParticleSystem"}]},
            {"name": "Heel", "components": [{"type": "MeshFilter", "mesh": "Heels/Blank"}]},
            {"name": "Blank", "components": [{"type": "MeshFilter", "mesh": "Heels/Blank"}]},
            {"name": "Thin", "components": [{"type": "MeshFilter", "mesh": ")" + thinMesh + R"("}]},
            {"name": "Marker", "components": [{"type": "MeshFilter", "mesh": "Heels/Blank"},
              {"type": "MeshRenderer", "materials": ["Heels/Look"]}]}]}})");
        WriteAsset("Resources/Heels/Look.json", R"({"type": "Material", "shader": "transparent"})");
        try {
            eng::assets::LoadOrThrow(eng::Prefab::StaticType(), "Lathe");
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(HeelLatheContent, HeelEndsOfAnotherVertexOrderAndMissingPartsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* name;
        std::string thin, particles, error;
    };
    const Case cases[] = {
        {"fitting", "Heels/Thin", R"("./Shavings")", ""},
        {"fewer vertices", "Heels/Fewer", R"("./Shavings")", "(heelManufacture).minHeelObj: object \"Thin\": its mesh has"},
        {"no shavings", "Heels/Thin", R"("./View")", "(heelManufacture).particleEffect: needs an object with a ParticleSystem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::assets::ClearCache();
        const std::string error = LoadLathe(c.thin, c.particles);
        if (c.error.empty()) EXPECT_EQ(error, "");
        else EXPECT_THAT(error, testing::AllOf(testing::HasSubstr("Lathe.json"), testing::HasSubstr(c.error)));
    }
}

}  // namespace oldshoe_heel_turning_test
