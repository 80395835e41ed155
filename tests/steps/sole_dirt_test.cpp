// The two sole-dirt steps on the small shop: a shoe whose sole carries a row of dirt chunks, the
// sneaker's step or the old shoe's in its slot, and a plain trigger box as the spatula.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "steps/shipped_step.h"
#include "platform/core/screen.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "steps/oldshoe/sole_dirt/sole_dirt_mso_input.h"
#include "steps/oldshoe/sole_dirt/sole_dirt_mso_mechanics.h"
#include "steps/sneaker/sole_dirt/sole_dirt_sneaker_input.h"
#include "steps/sneaker/sole_dirt/sole_dirt_sneaker_mechanics.h"
#include "tools/dirt_chunk.h"
#include "tools/oneshot.h"

namespace sole_dirt_test {

using eng::haptics::Pulse;
using eng::Vec2;
using eng::Vec3;

enum class Kind { sneaker, oldShoe };
const char* Name(Kind kind) { return kind == Kind::sneaker ? "sneaker" : "old shoe"; }

// A row of chunks 10 cm apart along the shoe's x, 30 cm above the spatula's start.
std::string Chunks(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? "," : "") + R"({"name": "Chunk)" + std::to_string(i) + R"(", "layer": 19, "position": [)" +
               std::to_string(-0.2 + 0.1 * i) + R"(, 0.4, 0], "components": [{"type": "SphereCollider", "radius": 0.01},
                  {"type": "Rigidbody", "useGravity": false}]})";
    return out;
}

// The shoe: its sole's first child holds `holder` (the chunks), and the step sits in the slot of
// its kind with the camera anchor 0.5 behind and 0.1 above the shoe, the spatula 0.5 in front of it.
std::string ShoeTemplate(Kind kind, const std::string& holder) {
    const bool sneaker = kind == Kind::sneaker;
    const std::string slots = sneaker ? R"(["#dirt"])" : R"(["#dirt", "#dirt", "#dirt", "#dirt", "#dirt", "#dirt", "#dirt", "#dirt", "#dirt", "#dirt"])";
    const std::string shoe = sneaker ? R"("type": "SneakerShoeRO", "myType": "sneakers", "soleDirtObject": "#model")"
                                     : R"("type": "maleShoeOldRO", "myType": "maleShoesOld", "soleOldObject": "#oldSole")";
    const std::string step = sneaker ? R"({"type": "SoleDirtSneakerMechanics", "intrumentStartOffsetRotation": [0, 30, 0],)"
                                       R"( "cameraMechanicsRef": "#ref", "intrumentStartOffsetPosition": [0, 0, 0.5]},)"
                                       R"( {"type": "SoleDirtSneakerInput"})"
                                     : R"({"type": "soleDirtMSOMechanics", "intrumentStartOffsetRotation": [0, 30, 0],)"
                                       R"( "cameraMechanicsRef": "#ref", "intrumentStartOffsetPosition": [0, 0, 0.5]},)"
                                       R"( {"type": "soleDirtMSOInpur"})";
    return R"({"type": "Prefab", "root": {"name": "Shoe", "components": [{)" + shoe +
           R"(, "folderModelObject": "#model", "myAllMechanics": )" + slots + R"(, "soleNewObject": "#sole"}],
      "children": [
        {"name": "Model", "id": "model", "children": [{"name": "OldSole", "id": "oldSole"}]},
        {"name": "Sole", "id": "sole", "active": )" + (sneaker ? "true" : "false") + R"(, "children": [)" + holder + R"(]},
        {"name": "SoleDirtCleaning", "id": "dirt", "components": [)" + step + R"(],
         "children": [{"name": "Ref", "id": "ref", "position": [0, 0.1, -0.5]}]}]}})";
}
std::string Holder(int chunks) {
    return R"({"name": "Dirt", "id": "holder", "active": false, "children": [)" + Chunks(chunks) + "]}";
}

class SoleDirt : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::screen::SetSize(1080, 1920);
        std::string scene = game_test::kShopScene;
        const std::string catalogue = R"("type": "gameplayManager",)";
        scene.insert(scene.find(catalogue) + catalogue.size(),
                     R"( "gameToolsPrefabs": [{"tool": "shpatelTool", "prefab": "Prefab/TestSpatula"}],)");
        WriteAsset("Scenes/Shop.json", scene);
        WriteAsset("Resources/Prefab/TestSpatula.json", R"({"type": "Prefab", "root": {"name": "Spatula", "components": [
            {"type": "shpatelTool"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "BoxCollider", "enabled": false, "isTrigger": true, "size": [0.04, 0.04, 0.04]}]}})");
    }
    // A level of the step (listed `times` times) on a shoe of `kind`.
    void UseShoe(Kind kind, const std::string& holder, int times = 1) {
        WriteAsset("Resources/Prefab/DirtShoe.json", ShoeTemplate(kind, holder));
        std::string steps;
        for (int i = 0; i < times; ++i) steps += std::string(i ? ", " : "") + "\"soleDirtCleaning\"";
        const bool sneaker = kind == Kind::sneaker;
        WriteAsset("Resources/Levels/Dirt.json",
                   std::string(R"({"type": "levelSO", "moneyAward": 10, "characterType": "male", "shoePrefab": "Prefab/DirtShoe", )") +
                       (sneaker ? R"("objectType": "sneakers", "sneakerMechanicsSequence": [)"
                                : R"("objectType": "maleShoesOld", "MSOMechanicsSequence": [)") +
                       steps + "]}");
        WriteAsset("Resources/Levels/Progression.json", R"({"type": "levelProgressionSO", "allLevels": ["Levels/Dirt"]})");
        eng::assets::ClearCache();
    }
    static RepairObject& TheShoe() { return *levelManager::Instance->myRepairObject; }
    static Mechanics& Step() { return *TheShoe().myAllMechanics.back(); }
    template <class S>
    static S& StepAs() { return *Step().gameObject().GetComponent<S>(); }

    // The step's state and fields, whichever kind it is.
    static int State(Kind kind) {
        return kind == Kind::sneaker ? static_cast<int>(StepAs<SoleDirtSneakerMechanics>().myState)
                                     : static_cast<int>(StepAs<soleDirtMSOMechanics>().myState);
    }
    static bool Working(Kind kind) { return State(kind) == 1; }
    static bool Won(Kind kind) { return State(kind) == 2; }
    static size_t ChunksLeft(Kind kind) {
        return kind == Kind::sneaker ? StepAs<SoleDirtSneakerMechanics>().ChunksLeft().size()
                                     : StepAs<soleDirtMSOMechanics>().ChunksLeft().size();
    }
    static bool Activating(Kind kind) {
        return kind == Kind::sneaker ? StepAs<SoleDirtSneakerMechanics>().IsActivating()
                                     : StepAs<soleDirtMSOMechanics>().IsActivating();
    }
    static eng::GameObject* Spatula(Kind kind) {
        return kind == Kind::sneaker ? StepAs<SoleDirtSneakerMechanics>().dirtInstrument.Get()
                                     : StepAs<soleDirtMSOMechanics>().dirtInstrument.Get();
    }
    static void Interact(Kind kind, eng::GameObject* chunk) {
        if (kind == Kind::sneaker) StepAs<SoleDirtSneakerMechanics>().InteractWithChunk(chunk);
        else StepAs<soleDirtMSOMechanics>().InteractWithChunk(chunk);
    }
    static eng::GameObject& Chunk(int i) {
        return TheShoe().transform().Find("Sole/Dirt/Chunk" + std::to_string(i))->gameObject();
    }
    static bool Thrown(int i) {
        const eng::GameObject& chunk = Chunk(i);
        return chunk.GetComponent<eng::Rigidbody>()->useGravity && chunk.GetComponent<oneshot>();
    }

    // Start, then frames until the work begins; the frames it took.
    static int StartAndWaitForWork(Kind kind) {
        uiManager::Instance->PressStartButton();
        int frames = 0;
        while (!Working(kind) && frames < 200) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    static void Pointer(eng::PointerEventKind kind, const Vec2& at) {
        eng::Engine::Get().GetInput().QueuePointer({kind, at});
    }
    // A tap switches the spatula's box on; then the spatula is carried onto the chunk.
    static void Scrape(Kind kind, int chunk) {
        if (!Activating(kind) && Spatula(kind) && !Spatula(kind)->GetComponent<eng::BoxCollider>()->Enabled()) Tap();
        if (eng::GameObject* spatula = Spatula(kind)) spatula->transform().SetPosition(Chunk(chunk).transform().Position());
        Frames(2);
    }
    static int Pulses(Pulse kind) {
        const auto& all = eng::haptics::Recorded();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [kind](const auto& p) { return p.kind == kind; }));
    }
};

// The sneaker is done once four chunks or fewer are left and throws those off at once; the old
// shoe is done at its last chunk and throws nothing. Either way: one success vibration, the
// spatula drifts off and is gone a second later, and the shoe moves on a second after the win.
TEST_F(SoleDirt, EndsWhenFewEnoughChunksAreLeft) {
    struct Case {
        Kind kind;
        int chunks;
        int scrapedToWin;
    };
    for (const Case c : {Case{Kind::sneaker, 5, 1}, Case{Kind::sneaker, 4, 1}, Case{Kind::sneaker, 7, 3},
                         Case{Kind::oldShoe, 3, 3}, Case{Kind::oldShoe, 1, 1}}) {
        SCOPED_TRACE(std::string(Name(c.kind)) + ", " + std::to_string(c.chunks) + " chunks");
        UseShoe(c.kind, Holder(c.chunks));
        LoadShop();
        ASSERT_EQ(ChunksLeft(c.kind), static_cast<size_t>(c.chunks));
        StartAndWaitForWork(c.kind);
        for (int i = 0; i < c.scrapedToWin - 1; ++i) Scrape(c.kind, i);
        EXPECT_FALSE(Won(c.kind));
        EXPECT_EQ(ChunksLeft(c.kind), static_cast<size_t>(c.chunks - c.scrapedToWin + 1));
        for (int i = c.scrapedToWin; i < c.chunks; ++i) EXPECT_FALSE(Thrown(i)) << "chunk " << i << " stays until scraped";

        const eng::Handle<eng::GameObject> spatula(Spatula(c.kind));
        Scrape(c.kind, c.scrapedToWin - 1);
        EXPECT_TRUE(Won(c.kind));
        EXPECT_EQ(ChunksLeft(c.kind), 0u);
        for (int i = c.scrapedToWin; i < c.chunks; ++i) EXPECT_TRUE(Thrown(i)) << "the rest fly off, chunk " << i;
        EXPECT_EQ(Pulses(Pulse::Success), 1);
        Frames(50);
        EXPECT_TRUE(spatula);
        EXPECT_EQ(TheShoe().seqArrNumb, 0) << "the finish waits a second";
        Frames(15);
        EXPECT_FALSE(spatula);
        EXPECT_EQ(TheShoe().seqArrNumb, 1);
        eng::haptics::ClearRecorded();
    }
}

// A chunk reported again, or a lump of layer 19 that is not in the holder, takes nothing off the
// count: the old shoe still needs its other chunk and the sneaker still has five.
TEST_F(SoleDirt, AChunkReleasedTwiceOrAStrayLumpCountsNothing) {
    struct Case {
        Kind kind;
        int chunks;
    };
    for (const Case c : {Case{Kind::sneaker, 6}, Case{Kind::oldShoe, 2}}) {
        SCOPED_TRACE(Name(c.kind));
        UseShoe(c.kind, Holder(c.chunks));
        LoadShop();
        StartAndWaitForWork(c.kind);
        Scrape(c.kind, 0);
        Interact(c.kind, &Chunk(0));
        eng::GameObject* stray = eng::CurrentScene().CreateObject("Stray");
        stray->SetLayer(dirt_chunk::kLayer);
        Interact(c.kind, stray);
        Interact(c.kind, nullptr);
        EXPECT_EQ(ChunksLeft(c.kind), static_cast<size_t>(c.chunks - 1));
        EXPECT_FALSE(Won(c.kind));
        Scrape(c.kind, c.chunks - 1);
        EXPECT_TRUE(Won(c.kind));
    }
}

// Before the work begins a press does nothing, and a finger still down when it begins does not
// carry the spatula; a new press does, switching the work on until the release (the spatula's
// pressed flag follows, through the step for the sneaker and the input itself for the old shoe).
TEST_F(SoleDirt, OnlyAPressDuringTheWorkMovesTheSpatula) {
    for (const Kind kind : {Kind::sneaker, Kind::oldShoe}) {
        SCOPED_TRACE(Name(kind));
        UseShoe(kind, Holder(6));
        LoadShop();
        const Vec2 middle(540, 960);
        uiManager::Instance->PressStartButton();
        Frames(10);
        Pointer(eng::PointerEventKind::Down, middle);
        while (!Working(kind)) Frames(1);
        eng::GameObject& spatula = *Spatula(kind);
        const Vec3 start = spatula.transform().Position();
        Pointer(eng::PointerEventKind::Move, middle + Vec2(150, 100));
        Frames(3);
        EXPECT_EQ(spatula.transform().Position(), start);
        EXPECT_FALSE(Activating(kind));
        EXPECT_FALSE(spatula.GetComponent<eng::BoxCollider>()->Enabled());
        Pointer(eng::PointerEventKind::Up, middle + Vec2(150, 100));
        Frames(1);

        Pointer(eng::PointerEventKind::Down, middle);
        Frames(1);
        Pointer(eng::PointerEventKind::Move, middle + Vec2(150, 100));
        Frames(2);
        const Vec3 moved = spatula.transform().Position() - start;
        EXPECT_GT(moved.x, 0.02f);
        EXPECT_GT(moved.y, 0.01f);
        EXPECT_NEAR(moved.z, 0, 1e-4f) << "the spatula keeps its depth";
        EXPECT_TRUE(Activating(kind));
        EXPECT_TRUE(spatula.GetComponent<shpatelTool>()->pressed);
        EXPECT_TRUE(spatula.GetComponent<eng::BoxCollider>()->Enabled());
        Pointer(eng::PointerEventKind::Up, middle + Vec2(150, 100));
        Frames(1);
        EXPECT_FALSE(Activating(kind));
        EXPECT_FALSE(spatula.GetComponent<shpatelTool>()->pressed);
        EXPECT_TRUE(spatula.GetComponent<eng::BoxCollider>()->Enabled()) << "the box stays on between strokes";
    }
}

// The old shoe's step opens in 0.6 s tweens instead of 0.5 s, makes its spatula at its own start
// angles (the sneaker's comes upright), and swaps the old sole for the new one it scrapes; the new
// sole shows again when its turn comes even if something hid it after the load.
TEST_F(SoleDirt, TheOldShoeDiffersInItsOpeningSpatulaAndSole) {
    struct Case {
        Kind kind;
        int framesToWork;
        Vec3 spatulaEuler;
    };
    for (const Case c : {Case{Kind::sneaker, 60, {0, 0, 0}}, Case{Kind::oldShoe, 72, {0, 30, 0}}}) {
        SCOPED_TRACE(Name(c.kind));
        UseShoe(c.kind, Holder(2));
        LoadShop();
        eng::GameObject& sole = *TheShoe().soleNewObject;
        const eng::GameObject& oldSole = TheShoe().transform().Find("Model/OldSole")->gameObject();
        EXPECT_TRUE(sole.ActiveInHierarchy());
        EXPECT_TRUE(Chunk(0).ActiveInHierarchy());
        EXPECT_EQ(oldSole.ActiveSelf(), c.kind == Kind::sneaker);
        if (c.kind == Kind::oldShoe) sole.SetActive(false);  // as a sole removal prepared after it does

        EXPECT_NEAR(StartAndWaitForWork(c.kind), c.framesToWork, 1);
        EXPECT_TRUE(Chunk(0).ActiveInHierarchy());
        EXPECT_GT(std::abs(glm::dot(Spatula(c.kind)->transform().Rotation(), eng::QuatFromEuler(c.spatulaEuler))), 1 - 1e-5f);
    }
}

// A level that lists the step twice: the second run has nothing left to scrape and ends at once
// instead of waiting for a contact that cannot come.
TEST_F(SoleDirt, ASecondRunWithTheDirtGoneEndsAtOnce) {
    UseShoe(Kind::sneaker, Holder(5), 2);
    LoadShop();
    EXPECT_EQ(ChunksLeft(Kind::sneaker), 5u) << "prepared twice, each chunk listed once";
    StartAndWaitForWork(Kind::sneaker);
    Scrape(Kind::sneaker, 0);
    ASSERT_TRUE(Won(Kind::sneaker));
    for (int i = 0; i < 240 && TheShoe().seqArrNumb < 2; ++i) Frames(1);
    EXPECT_EQ(TheShoe().seqArrNumb, 2);
}

// A sole without its holder, a holder without chunks or with something else in it is a load
// error that names the shoe's template and the field.
TEST_F(SoleDirt, ABrokenHolderIsALoadError) {
    struct Case {
        const char* what;
        std::string holder;
    };
    const std::string plainChild = R"({"name": "Dirt", "children": [{"name": "Pebble", "layer": 19}]})";
    for (const Case& c : {Case{"no holder", ""}, Case{"empty holder", Holder(0)}, Case{"not a chunk", plainChild}}) {
        SCOPED_TRACE(c.what);
        UseShoe(Kind::sneaker, c.holder);
        try {
            LoadShop();
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_EQ(e.File(), "Prefab/DirtShoe") << e.what();
            EXPECT_EQ(e.Field(), "soleNewObject");
        }
        eng::Engine::Get().Shutdown();
    }
}

// The shipped shoes: each sole's holder is the first child of its soleNewObject (the sneaker's is
// also its soleDirtObject) and holds at least six lumps that stay where they are once pinned, so
// none of them overlaps another and pushes it off the sole.
class ShippedSoles : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    }
};

TEST_F(ShippedSoles, CarryAtLeastSixLumpsThatStayPutWhenPinned) {
    for (const char* path : {"Prefab/Shoes/SneakerPfb", "Prefab/Shoes/OldShoePfb"}) {
        SCOPED_TRACE(path);
        const auto prefab = eng::LoadPrefab(path);
        ASSERT_TRUE(prefab && prefab->Root());
        eng::GameObject* shoe = eng::Instantiate(*prefab->Root());
        const RepairObject& repair = *shoe->GetComponent<RepairObject>();
        ASSERT_TRUE(repair.soleNewObject && repair.soleNewObject->transform().ChildCount() > 0);
        eng::GameObject& holder = repair.soleNewObject->transform().Child(0)->gameObject();
        if (const auto* sneaker = shoe->GetComponent<SneakerShoeRO>()) {
            EXPECT_EQ(sneaker->soleDirtObject.Get(), &holder);
        }
        repair.soleNewObject->SetActive(true);
        holder.SetActive(true);
        std::vector<std::pair<eng::Rigidbody*, Vec3>> lumps;
        for (const eng::Transform* child : holder.transform().Children()) {
            eng::Rigidbody* body = dirt_chunk::AttachedBody(child->gameObject());
            ASSERT_TRUE(body && child->gameObject().GetComponent<eng::Collider>()) << child->gameObject().Name();
            dirt_chunk::Pin(*body);
            lumps.emplace_back(body, child->Position());
        }
        EXPECT_GE(lumps.size(), 6u);
        Frames(60);
        for (const auto& [body, at] : lumps)
            EXPECT_LT(glm::distance(body->transform().Position(), at), 1e-3f) << body->gameObject().Name();
        eng::Engine::Get().Shutdown();
    }
}

// The old shoe's new sole carries the dirt only on a day that scrapes it: the shoe handed back
// shows its new sole, and the lumps on it would stay there after a day without scraping.
class ShippedOldSoleDirt : public steps_test::ShippedStep {};

TEST_F(ShippedOldSoleDirt, TheLumpsShowOnlyOnADayThatScrapesThem) {
    for (const auto& [level, scraped] : {std::pair{"SO/Levels/Steps/OldShoeSoleOut", false},
                                         std::pair{"SO/Levels/Steps/OldShoeSoleDirtCleaning", true}}) {
        SCOPED_TRACE(level);
        Play(level);
        const eng::GameObject& holder = Shoe().soleNewObject->transform().Child(0)->gameObject();
        EXPECT_EQ(holder.ActiveSelf(), scraped);
        TearDown();
        SetUp();
    }
}

}  // namespace sole_dirt_test
