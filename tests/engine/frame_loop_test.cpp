/*
 * Steps the engine frame by frame and checks which calls reach components, and in what order.
 * Recorder components write their calls as "label.call" lines into one shared Journal, which tests
 * clear just before the part they want to look at. A Recorder takes its label from the static
 * nextLabel, so that is set before each one is added. Frames(n) advances the clock by a sixtieth
 * of a second per frame, which is how delays turn into frame counts. Tests that go through a table
 * of cases shut the engine down before each case, so that no object or pending call carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/motion/tween.h"
#include "support/engine_fixture.h"
#include "test_components.h"

namespace frame_loop_test {

using enginetest::Journal;
using enginetest::Recorder;

// Clears the shared Journal for each test and owns the optional phase probes, which the engine
// knows only by raw pointer.
class FrameLoop : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    void TearDown() override {
        // The probes must be unregistered while they still exist; otherwise the engine would keep
        // pointers to systems that die with the fixture.
        for (auto& p : probes_) eng::Engine::Get().RemoveSystem(p.get());
        EngineTest::TearDown();
    }
    void AddProbes() {
        using eng::FramePhase;
        // One probe per phase that components do not show by themselves. Their journal lines mark
        // where the component calls fall between them.
        const std::pair<FramePhase, const char*> phases[] = {
            {FramePhase::Physics, "physics"}, {FramePhase::Animation, "animators"},
            {FramePhase::Tweens, "tweens"}, {FramePhase::Render, "drawing"}};
        for (auto [phase, name] : phases) {
            probes_.push_back(std::make_unique<enginetest::PhaseProbe>(name));
            // The engine gets the address of the probe itself, which stays put when the vector
            // grows, since the vector holds only owning pointers.
            eng::Engine::Get().AddSystem(phase, probes_.back().get());
        }
    }
    Recorder* Spawn(const std::string& label) {
        Recorder::nextLabel = label;
        return eng::CurrentScene().CreateObject(label)->AddComponent<Recorder>();
    }
    std::vector<std::unique_ptr<eng::FrameSystem>> probes_;
};

// Suspends at once and writes its line when resumed, so the line shows where in the next frame
// waiting routines continue.
eng::Routine WaitOnce(Recorder* r) {
    co_await eng::WaitFrame();
    Journal().push_back(r->label + ".routine");
}

TEST_F(FrameLoop, RunsThePhasesInOrder) {
    AddProbes();
    Recorder* a = Spawn("a");
    // Uses up the first frame, so that the Start call does not show in the sequence checked below.
    Frames(1);  // a.Start, a.Update
    a->StartRoutine(WaitOnce(a));
    // A delay of zero does not call at once: the call waits for the next frame and comes after the
    // updates and routines.
    a->Invoke("Hit", 0);
    Journal().clear();
    Frames(1);
    const std::vector<std::string> expected = {"physics", "a.Update", "a.routine", "a.Hit",
                                               "animators", "tweens", "drawing"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(FrameLoop, CreationAndFirstFrameCallsFollowCreationOrder) {
    Recorder* a = Spawn("a");
    eng::GameObject* sleeper = eng::CurrentScene().CreateObject("b");
    sleeper->SetActive(false);
    Recorder::nextLabel = "b";
    sleeper->AddComponent<Recorder>();  // on an inactive object: no creation call yet
    Recorder* c = Spawn("c");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "c.Awake"}));
    (void)a;
    (void)c;
    Journal().clear();
    Frames(1);
    // All Start calls come before the first Update, not start and update object by object.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "c.Start", "a.Update", "c.Update"}));
    Journal().clear();
    sleeper->SetActive(true);  // the creation call comes when first activated
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Awake"}));
    Frames(1);
    // Although b woke last, its update comes between a and c: the place in the order was fixed at
    // creation. It also gets its Start in the first frame after activation.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Awake", "b.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(FrameLoop, ComponentsOfInactiveObjectsGetNoCalls) {
    Recorder* a = Spawn("a");
    eng::GameObject* child = eng::CurrentScene().CreateObject("child", &a->transform());
    Recorder::nextLabel = "child";
    child->AddComponent<Recorder>();
    Frames(1);
    a->gameObject().SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays on; it is hidden only through its parent. The two flags must not
    // be mixed up, or the child would not return with the parent.
    EXPECT_TRUE(child->ActiveSelf());
    Journal().clear();
    Frames(2);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(FrameLoop, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder* a = Spawn("a");
    Recorder* b = Spawn("b");
    eng::Callbacks<> list;
    // Sets up every way the dying object might still be reached: a subscription, a delayed call
    // and handles to both the component and its object.
    list.Subscribe(b, &Recorder::Hit);
    b->Invoke("Hit", 0.1f);
    const eng::Handle<Recorder> handle(b);
    const eng::Handle<eng::GameObject> objectHandle(&b->gameObject());
    eng::Destroy(&b->gameObject());
    EXPECT_TRUE(handle);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(handle.Get(), nullptr);
    // Drops the lines b wrote while being destroyed, so that any line of b found later is a call
    // that came too late.
    Journal().clear();
    list.Raise();  // the destroyed subscriber is skipped
    // Ten frames are about 0.17 s, well past the 0.1 s delay.
    Frames(10);    // and its delayed call is dropped
    // rfind with position 0 matches only at the start of the line, so this is a test for the
    // prefix "b.".
    for (const auto& line : Journal()) EXPECT_EQ(line.rfind("b.", 0), std::string::npos) << line;
    EXPECT_EQ(eng::CurrentScene().Find("b"), nullptr);
    EXPECT_EQ(eng::CurrentScene().Find("a"), &a->gameObject());
}

TEST_F(FrameLoop, DestroyingAParentTakesItsChildren) {
    Recorder* a = Spawn("a");
    eng::GameObject* child = eng::CurrentScene().CreateObject("child", &a->transform());
    Recorder::nextLabel = "child";
    child->AddComponent<Recorder>();
    const eng::Handle<eng::GameObject> childHandle(child);
    eng::Destroy(&a->gameObject());
    Frames(1);
    EXPECT_FALSE(childHandle);
    // The scene must be empty: parent and child go in the same frame, though only the parent was
    // passed to Destroy.
    EXPECT_EQ(eng::CurrentScene().ObjectCount(), 0u);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "child.OnDestroy"), Journal().end());
}

// Goodbye calls that add to the dying object (a component, a child) must not leave anything
// behind pointing at it.
class LastWords final : public eng::Component {
public:
    // Adds one component to the dying object and one new child with a component of its own, the
    // two cases a teardown that had listed its victims beforehand would miss.
    void OnDestroy() override {
        Recorder::nextLabel = "late";
        gameObject().AddComponent<Recorder>();
        Recorder::nextLabel = "late";
        eng::CurrentScene().CreateObject("debris", &transform())->AddComponent<Recorder>();
    }
};

TEST_F(FrameLoop, WhatGoodbyeCallsAddToADyingObjectGoesWithIt) {
    eng::GameObject* parent = eng::CurrentScene().CreateObject("parent");
    eng::GameObject* child = eng::CurrentScene().CreateObject("child", &parent->transform());
    child->AddComponent<LastWords>();
    eng::Destroy(parent);
    Frames(1);
    EXPECT_EQ(eng::CurrentScene().ObjectCount(), 0u);
    EXPECT_EQ(eng::CurrentScene().ComponentCount(), 0u);
    // Both late Recorders must get their own goodbye call and not just disappear.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "late.OnDestroy"), 2);
    // Would touch freed objects if an update list still held one of them.
    Frames(1);  // nothing left to update
}

// A goodbye call may move a child out of the dying object to keep it; the child then lives on
// where it was put. A child that moves itself out in its own goodbye call has said goodbye: it goes,
// and leaves nothing behind in its new parent.
class Rescuer final : public eng::Component {
public:
    // Chooses which of the two goodbye calls does the moving, since they come at different points
    // of the teardown.
    enum class When { OnDisable, OnDestroy } when = When::OnDisable;
    eng::Handle<eng::GameObject> rescued;
    eng::Handle<eng::GameObject> shelf;  // empty: the scene root
    void OnDisable() override {
        if (when == When::OnDisable) Rescue();
    }
    void OnDestroy() override {
        if (when == When::OnDestroy) Rescue();
    }

private:
    void Rescue() {
        // An empty or dead handle means there is nothing to move. A null parent puts the object at
        // the scene root.
        if (eng::GameObject* o = rescued.Get()) o->transform().SetParent(shelf ? &shelf->transform() : nullptr);
    }
};

TEST_F(FrameLoop, GoodbyeCallsMayMoveAChildOutOfTheDyingObject) {
    enum class Who { Parent, Child };
    struct Case {
        const char* name;
        Who mover;
        Rescuer::When when;
        bool toShelf;
        bool grandchild;  // the one moved sits one level deeper
        bool survives;
    };
    const Case cases[] = {
        {"parent's OnDisable moves the child to a shelf", Who::Parent, Rescuer::When::OnDisable, true, false, true},
        {"parent's OnDestroy moves the child to the root", Who::Parent, Rescuer::When::OnDestroy, false, false, true},
        {"parent's OnDestroy moves a grandchild to a shelf", Who::Parent, Rescuer::When::OnDestroy, true, true, true},
        {"child's own OnDestroy moves it to a shelf", Who::Child, Rescuer::When::OnDestroy, true, false, false},
        {"child's own OnDisable moves it to the root", Who::Child, Rescuer::When::OnDisable, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs an empty scene, because the object and root counts below are exact.
        eng::Engine::Get().Shutdown();
        Journal().clear();
        eng::Scene& scene = eng::CurrentScene();
        eng::GameObject* shelf = scene.CreateObject("shelf");
        eng::GameObject* parent = scene.CreateObject("parent");
        eng::GameObject* middle = scene.CreateObject("middle", &parent->transform());
        // The middle object exists in every case and dies with the parent. Only the grandchild
        // case hangs the moved object under it.
        eng::GameObject* moved = scene.CreateObject("moved", &(c.grandchild ? middle : parent)->transform());
        Recorder::nextLabel = "moved";
        moved->AddComponent<Recorder>();
        // The component sits either on the dying parent or on the moved object itself, which
        // decides whether the child lives on.
        auto* rescuer = (c.mover == Who::Parent ? parent : moved)->AddComponent<Rescuer>();
        rescuer->when = c.when;
        rescuer->rescued = moved;
        if (c.toShelf) rescuer->shelf = shelf;
        const eng::Handle<eng::GameObject> handle(moved);
        eng::Destroy(parent);
        Frames(1);
        const auto& roots = scene.Roots();
        EXPECT_EQ(static_cast<bool>(handle), c.survives);
        EXPECT_EQ(shelf->transform().ChildCount(), c.survives && c.toShelf ? 1 : 0);
        // The shelf is always left. A rescued object makes two; parent and middle are gone in
        // either case.
        EXPECT_EQ(scene.ObjectCount(), c.survives ? 2u : 1u);
        // A rescued object adds a root only when it went to the scene root; on the shelf it is a
        // child.
        EXPECT_EQ(roots.size(), c.survives && !c.toShelf ? 2u : 1u);
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "moved.OnDestroy"), c.survives ? 0 : 1);
        // The handle is empty when the object died, so these checks run only for survivors.
        if (eng::GameObject* rescued = handle.Get()) {
            const eng::Transform* parentNow = rescued->transform().Parent();
            EXPECT_EQ(parentNow, c.toShelf ? &shelf->transform() : nullptr);
            EXPECT_TRUE(rescued->ActiveInHierarchy());
            Frames(1);
            // The last line shows that the rescued object still gets updates in the frame after
            // its old parent is gone.
            EXPECT_EQ(Journal().back(), "moved.Update");
        }
    }
    eng::Engine::Get().Shutdown();  // the next clear meets only live objects
    EXPECT_EQ(eng::CurrentScene().ObjectCount(), 0u);
}

// Cancelling takes effect at once, even for a call due in the same frame as the one cancelling.
TEST_F(FrameLoop, CancellingADelayedCallStopsOneDueInTheSameFrame) {
    struct Case {
        const char* name;
        bool cancelSelf;
        float victimDelay;
    };
    const Case cases[] = {
        {"another component, same time", false, 0.5f},
        {"another component, later in the frame", false, 0.505f},
        {"its own other call", true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().Shutdown();
        Journal().clear();
        Recorder* canceller = Spawn("a");
        // In the self case the canceller is its own victim, so it drops another pending call of
        // its own while one is running.
        Recorder* victim = c.cancelSelf ? canceller : Spawn("b");
        canceller->partner = victim;
        // Scheduled before the victim's call, so with equal delays the cancelling call is the
        // earlier of the two.
        canceller->Invoke("CancelPartner", 0.5f);
        victim->Invoke("Hit", c.victimDelay);
        // Forty frames are about 0.67 s, beyond every delay in the table, so a call that was not
        // cancelled would have come.
        Frames(40);
        EXPECT_EQ(victim->hits, 0);
        // Proves that the cancelling call did run; without it, zero hits could simply mean that
        // nothing was called.
        EXPECT_NE(std::find(Journal().begin(), Journal().end(), "a.CancelPartner"), Journal().end());
    }
}

// What something scheduled or subscribed still reaches on a hidden component (a hidden tool still
// destroys itself when its delayed call comes); per-frame calls do not reach it.
TEST_F(FrameLoop, ScheduledAndSubscribedCallsReachHiddenComponents) {
    for (bool inactiveObject : {true, false}) {
        SCOPED_TRACE(inactiveObject ? "inactive object" : "disabled component");
        eng::Engine::Get().Shutdown();
        Recorder* r = Spawn("r");
        // Lets the component have its first frame while it is still visible, so it is hidden only
        // after it has started.
        Frames(1);
        eng::Callbacks<> list;
        list.Subscribe(r, &Recorder::Hit);
        eng::WiredCallbacks wired;
        wired.calls.push_back({&r->gameObject(), "Hit"});
        r->Invoke("Hit", 0.1f);
        eng::tween::Move(r->gameObject(), {1, 0, 0}, 0.1f).OnComplete(&r->gameObject(), "Hit");
        // Hidden only after everything is scheduled and subscribed, and in two ways, because an
        // inactive object and a disabled component are separate states.
        if (inactiveObject) r->gameObject().SetActive(false);
        else r->SetEnabled(false);
        Journal().clear();
        list.Raise();
        wired.Raise();
        r->gameObject().SendMessage("Hit");
        r->CallMethod("Hit");
        // Twelve frames are 0.2 s, enough for the delayed call and the tween, both of which take
        // 0.1 s.
        Frames(12);
        EXPECT_EQ(r->hits, 6);  // the four above, the delayed call and the tween's completion
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Update"), 0);
    }
}

// Delayed calls and routines run on scaled time: with a time scale of 2 they come twice as fast,
// with 0 never, while waits of one frame still resume.
TEST_F(FrameLoop, DelayedCallsAndRoutinesFollowTheTimeScale) {
    struct Case {
        float scale;
        int framesUntilCall;  // -1: never within the run
    };
    // One second is 60 frames at normal speed and 30 at double speed. At scale 0 scaled time
    // stands still, so the call never falls due.
    const Case cases[] = {{1.0f, 60}, {2.0f, 30}, {0.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        eng::Engine::Get().Shutdown();
        Journal().clear();
        eng::Engine::Get().SetTimeScale(c.scale);
        Recorder* r = Spawn("r");
        r->Invoke("Hit", 1.0f);
        int framesWaited = 0, frameResumes = 0;
        bool secondsDone = false;
        // The flag comes in as a pointer argument because arguments are copied into the coroutine.
        // A captured variable would belong to the lambda object instead.
        auto waitSecond = [](bool* done) -> eng::Routine {
            co_await eng::WaitSeconds(1.0f);
            *done = true;
        };
        auto everyFrame = [](int* resumes) -> eng::Routine {
            // Never returns by itself; it counts resumes for as long as its component lives.
            for (;;) {
                co_await eng::WaitFrame();
                ++*resumes;
            }
        };
        r->StartRoutine(waitSecond(&secondsDone));
        r->StartRoutine(everyFrame(&frameResumes));
        int calledAt = -1;
        // Ninety frames are 1.5 s, long enough for the slowest expected call at frame 60 and for a
        // fair look at the case that never comes.
        for (int frame = 1; frame <= 90; ++frame) {
            Frames(1);
            // Keeps only the first frame with a hit. If none comes, calledAt stays -1, which is
            // the table's value for never.
            if (calledAt < 0 && r->hits > 0) calledAt = frame;
            if (calledAt < 0) framesWaited = frame;
        }
        EXPECT_EQ(calledAt, c.framesUntilCall);
        EXPECT_EQ(secondsDone, c.framesUntilCall > 0);
        // One resume per frame at every scale, including 0: waiting for a frame counts frames and
        // not time.
        EXPECT_EQ(frameResumes, 90);
        (void)framesWaited;
    }
    // The scale belongs to the engine and not to the scene, so it is set back to normal for
    // whatever runs next.
    eng::Engine::Get().SetTimeScale(1);
}

TEST_F(FrameLoop, UnknownMethodsAreWarningsNotCrashes) {
    Recorder* r = Spawn("r");
    // A direct call reports the missing method through its return value.
    EXPECT_FALSE(r->CallMethod("NoSuchMethod"));
    // The delayed call is accepted here under its unknown name and falls due after 0.5 s, within
    // the 60 frames run below.
    r->Invoke("NoSuchMethod", 0.5f);
    r->gameObject().SendMessage("AlsoMissing");
    Frames(60);
    EXPECT_TRUE(LogContains("NoSuchMethod"));
    EXPECT_TRUE(LogContains("AlsoMissing"));
}

TEST_F(FrameLoop, ComponentsCanBeAddedAndRemovedAtRunTime) {
    eng::GameObject* o = eng::CurrentScene().CreateObject("o");
    Recorder::nextLabel = "added";
    Recorder* r = o->AddComponent<Recorder>();
    Frames(1);
    o->RemoveComponent(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // gone for lookups at once
    Frames(1);
    // The component list is checked after another frame, since removal hides the component from
    // lookups first and clears it away with the frame.
    EXPECT_TRUE(o->Components().empty());
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "added.OnDestroy"), Journal().end());
}

}  // namespace frame_loop_test
