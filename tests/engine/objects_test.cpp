/*
 * Exercises scene objects through a live engine: parenting and transforms, cloning of templates,
 * callback lists, asset loading and the errors of empty references. Recorder components serve as
 * probes: their handles show where references lead, their hit counts show which calls arrived, and
 * the journal keeps the creation calls. The journal is shared between tests, so the fixture
 * empties it before each one. Tests that need a template or a scene write its JSON first and then
 * load it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "test_components.h"

namespace objects_test {

using enginetest::Journal;
using enginetest::Recorder;

class Objects : public testing_support::EngineTest {
protected:
    // The journal outlives a single test, so entries left by an earlier one would spoil the count
    // of Awake calls. It is cleared after the base setup, so that the test body starts with an
    // empty one.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

// Compares each component within an absolute tolerance, because rotated values carry rounding
// errors.
void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
    auto& scene = eng::CurrentScene();
    eng::GameObject* parent = scene.CreateObject("parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    eng::GameObject* child = scene.CreateObject("child");
    child->transform().SetPosition({1, 2, 5});

    // The child is 2 away from the parent along world z. With a yaw of 90 the parent's right axis
    // points to world -z, so that is -2 along its x, and dividing by the scale 2 gives -1. The
    // local scale becomes 1 / 2 for the same reason.
    child->transform().SetParent(&parent->transform());
    ExpectNear(child->transform().Position(), {1, 2, 5});
    ExpectNear(child->transform().LocalPosition(), {-1, 0, 0});  // (0,0,2) seen in yawed, doubled axes
    ExpectNear(child->transform().LocalScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(parent->transform().Child(0), &child->transform());

    eng::GameObject* other = scene.CreateObject("other");
    // With false the local values stay and the world pose changes. The new parent sits at the
    // origin without turn or scale, so the local (-1, 0, 0) becomes the world position as well.
    child->transform().SetParent(&other->transform(), false);
    ExpectNear(child->transform().Position(), {-1, 0, 0});
    EXPECT_EQ(parent->transform().ChildCount(), 0);
}

TEST_F(Objects, TranslateMovesAlongOwnAxesAndPointsIncludeScale) {
    eng::GameObject* o = eng::CurrentScene().CreateObject("o");
    o->transform().SetEulerAngles({0, 90, 0});
    // After a yaw of 90 the object's forward axis is world x, so one step forward ends at (1, 0,
    // 0).
    o->transform().Translate({0, 0, 1});
    ExpectNear(o->transform().Position(), {1, 0, 0});
    o->transform().SetLocalScale({2, 1, 1});
    // Scale comes first, then rotation, then position: (1, 0, 0) grows to (2, 0, 0), turns to (0,
    // 0, -2) and moves to (1, 0, -2). The inverse has to undo these in the opposite order.
    const eng::Vec3 world = o->transform().TransformPoint({1, 0, 0});
    ExpectNear(world, {1, 0, -2});
    ExpectNear(o->transform().InverseTransformPoint(world), {1, 0, 0});
}

TEST_F(Objects, ClonesRemapReferencesIntoTheCopy) {
    // Paths appear in two forms, from the name of the root ("Pair/Hand") and relative to the
    // object that holds the component ("." and "./Hand"). The partner path names an object, but
    // the handle ends up at the Recorder on it.
    WriteAsset("Resources/Prefab/Pair.json", R"({
      "type": "Prefab",
      "root": {"name": "Pair", "components": [
          {"type": "Recorder", "label": "root", "partner": "Pair/Hand", "target": "Pair/Hand",
           "others": [".", "./Hand"], "onPoke": [{"object": "Pair/Hand", "method": "Hit"}]}],
        "children": [{"name": "Hand", "components": [{"type": "Recorder", "label": "hand"}]}]}
    })");
    auto prefab = eng::LoadPrefab("Prefab/Pair");
    ASSERT_TRUE(prefab);
    eng::GameObject* outside = eng::CurrentScene().CreateObject("outside");

    eng::GameObject* a = eng::Instantiate(*prefab->Root());
    eng::GameObject* b = eng::Instantiate(*prefab->Root());
    // A reference to an object outside the template stays as it is.
    b->GetComponent<Recorder>()->others.emplace_back(outside);
    // Cloned from a live object and not from the prefab, so references to b's own hand must move
    // on to c's hand. This copy is made before the first Poke below, while no hand has been hit.
    eng::GameObject* c = eng::Instantiate(*b);

    for (eng::GameObject* copy : {a, b, c}) {
        auto* root = copy->GetComponent<Recorder>();
        auto* hand = copy->transform().Child(0)->gameObject().GetComponent<Recorder>();
        EXPECT_EQ(root->partner.Get(), hand);
        EXPECT_EQ(root->target.Get(), &hand->gameObject());
        EXPECT_EQ(root->others[0].Get(), copy);
        EXPECT_EQ(root->others[1].Get(), &hand->gameObject());
        // The wired call must reach the hand of the same copy. Had it stayed bound to the source,
        // this copy's hand would still count 0.
        root->Poke();
        EXPECT_EQ(hand->hits, 1);
    }
    EXPECT_EQ(c->GetComponent<Recorder>()->others[2].Get(), outside);
    EXPECT_EQ(prefab->Root()->GetScene(), nullptr);  // the template itself never joins the scene
    // Creation calls of a clone run inside the clone call.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "root.Awake"), 3);
}

TEST_F(Objects, CallbackListsSnapshotEachRaise) {
    // Both methods change the list from inside a call made by that list. The list pointer has to
    // be set before the first raise, since they use it unchecked.
    struct Listener : Recorder {
        eng::Callbacks<>* list = nullptr;
        void Once() {
            Hit();
            list->Unsubscribe(this, &Listener::Once);
        }
        // Stays subscribed itself, so each raise adds one more Hit subscription for later raises.
        void Join() {
            Hit();
            list->Subscribe(this, &Listener::Hit);
        }
    };
    eng::Callbacks<> list;
    EXPECT_TRUE(list.Empty());
    list.Raise();  // nothing happens

    auto* once = eng::CurrentScene().CreateObject("once")->AddComponent<Listener>();
    auto* twice = eng::CurrentScene().CreateObject("twice")->AddComponent<Listener>();
    auto* joiner = eng::CurrentScene().CreateObject("joiner")->AddComponent<Listener>();
    once->list = twice->list = joiner->list = &list;
    list.Subscribe(once, &Listener::Once);
    list.Subscribe(twice, &Listener::Hit);
    list.Subscribe(twice, &Listener::Hit);  // subscribed twice: called twice
    list.Subscribe(joiner, &Listener::Join);

    list.Raise();
    EXPECT_EQ(once->hits, 1);
    EXPECT_EQ(twice->hits, 2);
    EXPECT_EQ(joiner->hits, 1);  // its new subscription waits for the next raise

    list.Unsubscribe(twice, &Listener::Hit);  // one unsubscribe removes one
    // The second raise calls twice once more, 2 + 1 = 3. The joiner gets Join again and the Hit
    // added in the first raise, 1 + 2 = 3, while the Hit added just now waits again.
    list.Raise();
    EXPECT_EQ(once->hits, 1);
    EXPECT_EQ(twice->hits, 3);
    EXPECT_EQ(joiner->hits, 3);
    // It removed itself during the first raise, so there is nothing left to remove and the result
    // is false.
    EXPECT_FALSE(list.Unsubscribe(once, &Listener::Once));
}

TEST_F(Objects, ABrokenAssetStopsNamingTheFileWhileAMissingOneIsNull) {
    WriteAsset("Resources/Loop/A.json", R"({"type": "LoopAsset", "next": "Loop/A"})");
    // No such asset type: the error names the file and the field, even where a missing asset would do.
    try {
        eng::Load<eng::DataAsset>("Loop/A");
        ADD_FAILURE() << "a broken asset loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Loop/A.json: type: unknown asset type \"LoopAsset\""));
    }
    EXPECT_EQ(eng::Load<eng::DataAsset>("Loop/Missing"), nullptr);
    EXPECT_TRUE(LogContains("no DataAsset at resource path \"Loop/Missing\""));
}

}  // namespace objects_test

namespace objects_test {

TEST_F(Objects, SceneObjectsCanBeCopiesOfTemplates) {
    // Both lamps in the scene below come from this template. LeftLamp gives no position and keeps
    // this one, while RightLamp replaces it and adds a child next to the Bulb.
    WriteAsset("Resources/Prefab/Lamp.json", R"({"type": "Prefab", "root": {"name": "Lamp", "position": [1, 2, 3],
        "components": [{"type": "Recorder", "label": "lamp", "target": "./Bulb"}],
        "children": [{"name": "Bulb", "components": [{"type": "Recorder", "label": "bulb"}]}]}})");
    WriteAsset("Scenes/Shop.json", R"({"type": "Scene", "objects": [
        {"prefab": "Prefab/Lamp", "name": "LeftLamp", "euler": [0, 90, 0]},
        {"prefab": "Prefab/Lamp", "name": "RightLamp", "position": [5, 2, 3],
         "children": [{"name": "Shade", "components": [{"type": "Recorder", "partner": "RightLamp/Bulb"}]}]}]})");
    eng::Engine::Get().LoadSceneNow("Shop");
    auto& scene = eng::CurrentScene();
    eng::GameObject* left = scene.Find("LeftLamp");
    eng::GameObject* right = scene.Find("RightLamp");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform().LocalPosition(), eng::Vec3(1, 2, 3));  // kept from the template
    EXPECT_EQ(right->transform().LocalPosition(), eng::Vec3(5, 2, 3));
    // "./Bulb" in the template must lead to the bulb of this copy, found under the copy's new
    // name.
    EXPECT_EQ(left->GetComponent<Recorder>()->target.Get(), scene.Find("LeftLamp/Bulb"));
    // The path from Shade uses the name given in the scene and a child that comes from the
    // template, so it can only be resolved once the copy is named and complete.
    EXPECT_EQ(scene.Find("RightLamp/Shade")->GetComponent<Recorder>()->partner.Get(),
              scene.Find("RightLamp/Bulb")->GetComponent<Recorder>());
}

}  // namespace objects_test

namespace objects_test {

// Reading an empty handle through -> names the object and the field that hold it, also from a routine.
class EmptyReferences : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The partner path points to Bulb, which comes later in the file, so the handle must be
        // filled even though its target is read after it. The null leaves the second entry of
        // others empty.
        WriteAsset("Scenes/Desk.json", R"({"type": "Scene", "objects": [{"name": "Desk", "children": [
            {"name": "Lamp", "components": [{"type": "Recorder", "partner": "Desk/Bulb", "others": ["Desk", null]}]},
            {"name": "Bulb", "components": [{"type": "Recorder"}]}]}]})");
        eng::Engine::Get().LoadSceneNow("Desk");
        lamp = eng::CurrentScene().Find("Desk/Lamp")->GetComponent<Recorder>();
    }
    // Catches only EmptyReference, so another exception still fails the test. The fallback text
    // makes a read that did not throw show up plainly in the comparison.
    static std::string Thrown(const std::function<void()>& read) {
        try {
            read();
        } catch (const eng::EmptyReference& e) {
            return e.what();
        }
        return "nothing thrown";
    }
    // Takes the handle by value, because the routine goes on in a later frame, when a reference to
    // the caller's variable might no longer be valid.
    static eng::Routine ReadLater(eng::Handle<Recorder> recorder) {
        co_await eng::WaitFrame();
        recorder->Hit();
    }
    Recorder* lamp = nullptr;
};

TEST_F(EmptyReferences, NameTheObjectAndTheField) {
    EXPECT_EQ(Thrown([&] { lamp->target->Name(); }), "Desk/Lamp(Recorder).target is empty (a reference to a GameObject)");
    EXPECT_EQ(Thrown([&] { lamp->others[1]->Name(); }), "Desk/Lamp(Recorder).others[1] is empty (a reference to a GameObject)");
    // This handle was filled by the scene, unlike the two above. Once its target is destroyed and
    // a frame has passed, it must report itself in the same way as one that was never set.
    eng::CurrentScene().Destroy(lamp->partner.Get());
    Frames(1);
    EXPECT_EQ(Thrown([&] { lamp->partner->Hit(); }), "Desk/Lamp(Recorder).partner is empty (a reference to a enginetest::Recorder)");
    // This handle belongs to no component, so the message has no object or field to name and only
    // its start is checked.
    const eng::Handle<eng::GameObject> local;
    EXPECT_THAT(Thrown([&] { local->Name(); }), testing::StartsWith("a reference to a GameObject is empty"));
    lamp->StartRoutine(ReadLater(lamp->partner));
    // The routine waits a frame before it reads, so the error comes up while frames run and must
    // pass out of Frames to the caller.
    EXPECT_THROW(Frames(2), eng::EmptyReference);
}

}  // namespace objects_test
