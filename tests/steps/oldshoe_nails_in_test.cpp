// The nails-in step on the shipped shoe: the heel's drop onto its place, the hammering, a hole
// already busy, a strike with no nail, and the slot's content rules.
#include <gmock/gmock.h>

#include "nail_steps_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/files.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "steps/oldshoe/nails_in/nail_in_mso_input.h"
#include "steps/oldshoe/nails_in/nail_in_mso_mechanics.h"
#include "steps/step_player.h"
#include "tools/hammer_in.h"
#include "tools/nail.h"

namespace nail_steps_test {
namespace oldshoe_nails_in_test {

using State = nailInMSOMechanics::State;
using Kind = eng::PointerEventKind;

class NailsIn : public NailStepTest {
protected:
    void SetUp() override {
        NailStepTest::SetUp();
        PlayLevel("SO/Levels/Steps/OldShoeNailsIn", [] { return Step().myState == State::heelDrop; });
    }
    static nailInMSOMechanics& Step() { return StepOfShoe<nailInMSOMechanics>(); }
    static eng::GameObject& Heel() { return *Step().myHeel; }
    static const nailInMSOInput& Input() { return *Step().gameObject().GetComponent<nailInMSOInput>(); }
    static eng::Vec3 Lift() { return {0, nailInMSOInput::kHeelLift, 0}; }
    // The heel slid onto its place; the finger stays down.
    void DropHeelOnItsPlace() {
        const eng::Vec3 at = Heel().transform().Position();
        Perform(autoplay::LevelDragWorld(at, at + Lift(), {Step().heelPlaceObj->transform().Position() + Lift()}, 0.5f,
                                         eng::Vec2(nailInMSOInput::kHeelNudge, 0)),
                /*lift=*/false);
    }
    // The new nails, in the order of their holes.
    static std::vector<nail*> NewNails() {
        std::vector<nail*> out;
        for (const auto& hole : Step().nailHoles)
            for (nail* n : eng::CurrentScene().FindComponents<nail>())
                if (n->myPlace.Get() == hole.Get()) out.push_back(n);
        return out;
    }
    static hammerIn& Hammer() { return *Step()._hammerIn; }
    static float OutOfHole(const nail& n) { return glm::distance(n.transform().Position(), n.myPlace->transform().Position()); }
    // The hammer over the nail (at the hammer's height), with the finger pressed and held.
    void HammerOver(const nail& n) {
        eng::Transform& t = Hammer().transform();
        t.SetPosition({n.transform().Position().x, t.Position().y, n.transform().Position().z});
        Pointer(Kind::Down, PixelOf(t.Position()) + eng::Vec2(150, -250));
        Frames(1, kFrame);
    }
    static void StrikeTime() { Hammer().myAnim->gameObject().SendMessage("HitTime"); }
};

// The heel let go anywhere but on its place goes back where it was picked up; dropped on its
// place it settles there, and the finger's later release leaves it settling.
TEST_F(NailsIn, TheHeelGoesBackUnlessDroppedOnItsPlaceThenSettlesForGood) {
    const eng::Vec3 waiting = Heel().transform().Position();
    Pointer(Kind::Down, {60, 60});  // bare counter
    Frames(1, kFrame);
    EXPECT_FALSE(Input().isDroping);
    Pointer(Kind::Up, {60, 60});
    Frames(1, kFrame);

    Pointer(Kind::Down, PixelOf(waiting));
    Frames(1, kFrame);
    ASSERT_TRUE(Input().isDroping);
    EXPECT_NEAR(Heel().transform().Position().y, waiting.y + nailInMSOInput::kHeelLift, 1e-4f);
    Pointer(Kind::Move, PixelOf(waiting) + eng::Vec2(150, 0));
    Frames(2);
    Pointer(Kind::Up, PixelOf(waiting) + eng::Vec2(150, 0));
    Frames(1, kFrame);
    EXPECT_LT(glm::distance(Heel().transform().Position(), waiting), 1e-5f);
    EXPECT_EQ(Step().myState, State::heelDrop);

    DropHeelOnItsPlace();
    ASSERT_TRUE(Step().blockDrop);
    Pointer(Kind::Up, {540, 300});
    Frames(31);
    const eng::Transform& place = Step().heelPlaceObj->transform();
    EXPECT_EQ(Heel().transform().Parent(), &Step().transform());
    EXPECT_LT(glm::distance(Heel().transform().LocalPosition(), place.LocalPosition()), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(Heel().transform().LocalRotation(), place.LocalRotation())), 0.99999f);
    ASSERT_TRUE(Until([] { return Step().myState == State::control; }));
    EXPECT_FALSE(Step().heelPlaceObj->ActiveSelf());
}

// Each nail stands out of its hole and needs two strikes. A finger lifted after one leaves it half
// way; pressing on finishes it. A strike with no nail under the hammer only vibrates. A nail that
// is home and reports again (struck once more) is not counted twice, not even after the last
// hole, so the step finishes once; the hammer then leaves from over the last nail and the driven
// nails are hidden at the finish.
TEST_F(NailsIn, EachHoleTakesOneNailTwoStrikesHomeAndTheStepFinishesOnce) {
    DropHeelOnItsPlace();
    Pointer(Kind::Up, {540, 300});
    ASSERT_TRUE(Until([] { return Step().myState == State::control; }));
    const std::vector<nail*> nails = NewNails();
    ASSERT_EQ(nails.size(), Step().nailHoles.size());
    for (const nail* n : nails) {
        EXPECT_EQ(n->spikeTimes, 2);
        EXPECT_NEAR(OutOfHole(*n), nailInMSOMechanics::kNewNailStandOut, 1e-5f);
    }

    HammerOver(*nails[0]);
    ASSERT_TRUE(Until([&] { return nails[0]->spikeTimes == 1; }, 2));
    Pointer(Kind::Up, {540, 300});
    Frames(60);
    EXPECT_NEAR(OutOfHole(*nails[0]), 0.5f * nailInMSOMechanics::kNewNailStandOut, 1e-5f);
    EXPECT_EQ(Hammer().myAnim->GetInteger("animInt"), 0);

    HammerOver(*nails[0]);
    ASSERT_TRUE(Until([] { return Step().allReadyNails.size() == 1; }, 2));
    Pointer(Kind::Up, {540, 300});
    Frames(1, kFrame);
    EXPECT_LT(OutOfHole(*nails[0]), 1e-5f);
    EXPECT_TRUE(Step().HoleBusy(0));
    EXPECT_EQ(nails[0]->transform().Parent(), &Step().transform());
    EXPECT_FALSE(nails[0]->myRender->gameObject().GetComponent<eng::MeshCollider>()->Enabled());

    const int fails = Pulses(eng::haptics::Pulse::Failure);
    nails[0]->GetHammerHit();  // home, and struck again
    EXPECT_EQ(Step().allReadyNails.size(), 1u);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Failure), fails + 1);

    const int strikes = Pulses(eng::haptics::Pulse::Success);
    Hammer().transform().SetPosition(Hammer().transform().Position() + eng::Vec3(0.1f, 0, 0));
    Pointer(Kind::Down, {540, 300});
    Frames(2);
    StrikeTime();
    Pointer(Kind::Up, {540, 300});
    Frames(1, kFrame);
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), strikes + 1);
    for (size_t i = 1; i < nails.size(); ++i) EXPECT_EQ(nails[i]->spikeTimes, 2);

    for (size_t i = 1; i < nails.size(); ++i) {
        HammerOver(*nails[i]);
        ASSERT_TRUE(Until([&] { return Step().allReadyNails.size() == i + 1; }, 3)) << i;
        Pointer(Kind::Up, {540, 300});
        Frames(1, kFrame);
    }
    EXPECT_EQ(Step().myState, State::fin);
    nails.back()->GetHammerHit();
    Frames(150);
    EXPECT_EQ(Count("MECHANICS Finish Mechanics NailsIn"), 1);
    for (const nail* n : nails) EXPECT_FALSE(n->gameObject().ActiveSelf());
    EXPECT_TRUE(eng::CurrentScene().FindComponents<hammerIn>().empty());
}

// The nail steps' content rules are load errors that name the field: in the slots, and in the
// shoe, which names the old nails for the nails-out slot.
TEST_F(NailStepTest, ABrokenNailStepSlotIsALoadErrorNamingTheField) {
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);  // the files' templates load from the shipped assets
    const auto nailsOutInShoe = [](eng::Json& shoe) -> eng::Json& {
        for (eng::Json& child : shoe["children"])
            if (child.value("prefab", "") == "Prefab/Steps/OldShoe/NailsOutPfb") return child["fields"]["nailOutMSOMechanics"];
        throw std::runtime_error("no nails-out slot in the shoe");
    };
    const auto heelPlaceWithout = [](size_t component) {
        return [component](eng::Json& root) {
            for (eng::Json& child : root["children"])
                if (child["name"] == "HeelPlace") child["components"].erase(component);
        };
    };
    struct Case {
        const char* file;
        std::function<void(eng::Json&)> breakIt;
        const char* field;
        const char* message;
    } cases[] = {
        {"Shoes/OldShoePfb", [&](eng::Json& shoe) { nailsOutInShoe(shoe)["allNails"] = eng::Json::array(); }, "allNails",
         "no nail"},
        {"Shoes/OldShoePfb",
         [&](eng::Json& shoe) {  // a nail without the layer-20 triggers the puller finds it by
             shoe["children"].push_back(eng::Json::parse(R"({"name": "Loose", "components": [{"type": "nail"}]})"));
             nailsOutInShoe(shoe)["allNails"] = eng::Json::array({"./Loose"});
         },
         "allNails", "no trigger"},
        {"Steps/OldShoe/NailsOutPfb", [](eng::Json& root) { root["components"][0].erase("cameraDropMechanicsRef"); },
         "cameraDropMechanicsRef", "is required"},
        {"Steps/OldShoe/NailsOutPfb", [](eng::Json& root) { root["components"][1]["lm"] = 0u; }, "lm", "no layer"},
        {"Steps/OldShoe/NailsInPfb", [](eng::Json& root) { root["components"][0]["nailHoles"] = eng::Json::array(); },
         "nailHoles", "at least one"},
        {"Steps/OldShoe/NailsInPfb", heelPlaceWithout(1), "heelPlaceObj", "kinematic body"},
        {"Steps/OldShoe/NailsInPfb", heelPlaceWithout(0), "heelPlaceObj", "trashTool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        const std::string path = std::string(COBBLER_SOURCE_ASSETS) + "/Resources/Prefab/" + c.file + ".json";
        eng::Json doc = eng::Json::parse(eng::files::ReadAll(path).value());
        c.breakIt(doc["root"]);
        eng::LoadContext ctx(c.file);
        try {
            eng::BuildObjects(eng::Json::array({doc["root"]}), ctx);
            ADD_FAILURE() << "loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_THAT(e.Field(), testing::HasSubstr(c.field));
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
        }
    }
}

}  // namespace oldshoe_nails_in_test
}  // namespace nail_steps_test
