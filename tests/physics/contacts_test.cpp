/*
 * Checks which contact reactions objects receive as colliders meet, stay together and part, going
 * by the strings that the fixture's ContactLog components write. A test builds its objects, runs
 * frames of 1/60 s with Frames, and compares the collected strings, in order, with a literal list.
 * Moves, disabling and destruction are followed by Frames before the log is read, as the reactions
 * are expected within those frames. The listeners share one `events` vector, which EventsOf splits
 * by object; tests that loop over cases shut the engine down and clear that vector between cases.
 */
#include "physics_fixture.h"
#include "platform/motion/tween.h"

namespace physics_test {
namespace contacts_test {

class Contacts : public PhysicsTest {
protected:
    // A fixed trigger zone at the origin and a kinematic tool whose collider sits on a child, so
    // that the body's object and the collider's object both hear of each contact.
    void SetUpZoneAndTool(const Vec3& toolPosition) {
        zone = Make("Zone", {0, 0, 0});
        zoneBox = Box(zone, {1, 1, 1}, /*trigger=*/true);
        Log(zone);
        tool = Make("Tool", toolPosition);
        toolBody = Body(tool, /*kinematic=*/true);
        Log(tool);
        tip = Make("Tip", toolPosition, tool);
        // The zone reaches 0.5 from its centre and the tip 0.25, so along x they overlap while the
        // tool is less than 0.75 from the origin: a start at 0.2 is inside, one at -3 well
        // outside.
        tipBox = Box(tip, {0.5f, 0.5f, 0.5f});
        Log(tip);
    }
    // Keeps the order of arrival. The space added to the name makes the match cover the whole
    // first word, so an object whose name merely begins with `object` is left out.
    std::vector<std::string> EventsOf(const std::string& object) const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.starts_with(object + " ")) out.push_back(e);
        return out;
    }

    // These point into the current scene. After Engine::Shutdown they must be set again through
    // SetUpZoneAndTool before use, as the looping test below does for each case.
    GameObject *zone = nullptr, *tool = nullptr, *tip = nullptr;
    BoxCollider *zoneBox = nullptr, *tipBox = nullptr;
    Rigidbody* toolBody = nullptr;
};

TEST_F(Contacts, KinematicBodyMovedThroughATrigger) {
    SetUpZoneAndTool({-3, 0, 0});
    // Moved between frames, as a tween would carry it: overlapping at x = -0.6 ... 0.6.
    for (int k = 0; k <= 20; ++k) {
        tool->transform().SetPosition({-3 + 0.3f * static_cast<float>(k), 0, 0});
        Frames(1);
    }
    // Five positions overlap, k = 8 to 12: the first gives the enter, the other four a stay each,
    // and k = 13 at x = 0.9 the exit. Comparing whole lists also rules out a repeated enter or
    // exit.
    const auto expected = [](const std::string& self, const std::string& other) {
        std::vector<std::string> e{self + " enter " + other};
        for (int i = 0; i < 4; ++i) e.push_back(self + " stay " + other);
        e.push_back(self + " exit " + other);
        return e;
    };
    // The other side is named by the object that holds the collider, so the zone hears of Tip
    // although the body is on Tool.
    EXPECT_EQ(EventsOf("Zone"), expected("Zone", "Tip"));
    EXPECT_EQ(EventsOf("Tip"), expected("Tip", "Zone"));
    EXPECT_EQ(EventsOf("Tool"), expected("Tool", "Zone"));
}

TEST_F(Contacts, KinematicBodyCarriedByATween) {
    SetUpZoneAndTool({-3, 0, 0});
    // Six metres in one second is about 0.1 per frame. The tween needs about 60 frames, so 70
    // leave room for it to finish and for the exit to be reported.
    tween::Move(*tool, {3, 0, 0}, 1.0f, tween::Space::World, tween::Ease::Linear);
    Frames(70);
    const auto zone = EventsOf("Zone");
    // An enter, at least one stay and an exit. Stopping here on a shorter list also keeps front()
    // and back() off an empty vector. The exact number of stays is left open, unlike in the
    // stepped test above.
    ASSERT_GE(zone.size(), 3u);
    EXPECT_EQ(zone.front(), "Zone enter Tip");
    EXPECT_EQ(zone.back(), "Zone exit Tip");
    for (size_t i = 1; i + 1 < zone.size(); ++i) EXPECT_EQ(zone[i], "Zone stay Tip");
    EXPECT_EQ(tool->transform().Position(), Vec3(3, 0, 0));
}

TEST_F(Contacts, ContactUnderWayEndsWhenAColliderLeaves) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject, RemoveBody };
    // `zoneHears` is what the zone logs in the three frames after the change. Three are run so
    // that an exit repeated in a later frame would show up as an extra entry.
    struct Case {
        const char* name;
        Leave leave;
        std::vector<std::string> zoneHears;
    } cases[] = {
        {"collider disabled", Leave::DisableCollider, {"Zone exit Tip"}},
        {"object deactivated", Leave::DeactivateObject, {"Zone exit Tip"}},
        // Destruction waits for the end of the frame, so the contact lasts that frame.
        {"object destroyed", Leave::DestroyObject, {"Zone stay Tip", "Zone exit Tip"}},
        {"body removed: no body, no trigger contact", Leave::RemoveBody, {"Zone exit Tip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpZoneAndTool({0.2f, 0, 0});
        Frames(2);
        // Each way of leaving must start from a contact already under way; otherwise a missing
        // exit could simply mean that nothing had touched.
        ASSERT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone enter Tip", "Zone stay Tip"}));
        events.clear();
        switch (c.leave) {
        case Leave::DisableCollider: tipBox->SetEnabled(false); break;
        case Leave::DeactivateObject: tool->SetActive(false); break;
        case Leave::DestroyObject: Destroy(tool); break;
        case Leave::RemoveBody: tool->RemoveComponent(toolBody); break;
        }
        Frames(3);
        EXPECT_EQ(EventsOf("Zone"), c.zoneHears);
        // The next case builds objects with the same names, so the old scene has to go first.
        // Clearing after the shutdown also drops anything logged during it.
        Engine::Get().Shutdown();
        events.clear();
    }
}

// The trigger ends of a destroyed object reach its own listeners too, wherever they stand among
// its components and whichever object of the body holds the collider.
TEST_F(Contacts, DestroyedObjectHearsItsTriggerEndsWhateverTheComponentOrder) {
    struct Case {
        const char* name;
        bool listenerFirst;
        bool colliderOnChild;
    } cases[] = {
        {"listener after the collider", false, false},
        {"listener before the collider", true, false},
        {"listener before the body, collider on a child", true, true},
        {"listener after the body, collider on a child", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = Make("Zone", {0, 0, 0});
        Box(zone, {1, 1, 1}, /*trigger=*/true);
        Log(zone);
        GameObject* tool = Make("Tool", {0.2f, 0, 0});
        // Components are added in the order of these calls, so `listenerFirst` decides whether the
        // log stands before or after the body and, without a child, the collider.
        if (c.listenerFirst) Log(tool);
        Body(tool, /*kinematic=*/true);
        Box(c.colliderOnChild ? Make("Tip", {0.2f, 0, 0}, tool) : tool, {0.5f, 0.5f, 0.5f});
        if (!c.listenerFirst) Log(tool);
        Frames(2);
        events.clear();
        // The zone names the collider's object, Tip or Tool, while the tool's own log writes as
        // Tool in either layout.
        const std::string toolName = c.colliderOnChild ? "Tip" : "Tool";
        Destroy(tool);
        // A single frame must deliver both the last stay and the exit, as the object is gone after
        // it.
        Frames(1);
        EXPECT_EQ(EventsOf("Tool"), (std::vector<std::string>{"Tool stay Zone", "Tool exit Zone"}));
        EXPECT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone stay " + toolName, "Zone exit " + toolName}));
        Engine::Get().Shutdown();
        events.clear();
    }
}

// Contact calls, like per-frame calls, skip disabled components.
TEST_F(Contacts, DisabledListenersHearNothing) {
    SetUpZoneAndTool({0.2f, 0, 0});
    // Only the logs on Tool itself are switched off. The zone's full list below proves that the
    // contact took place, so Tool's silence comes from the disabled listener.
    for (ContactLog* log : tool->GetComponents<ContactLog>()) log->SetEnabled(false);
    Frames(2);
    tipBox->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(EventsOf("Tool").empty());
    EXPECT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone enter Tip", "Zone stay Tip", "Zone exit Tip"}));
}

TEST_F(Contacts, DisabledColliderComesBackWithANewContact) {
    SetUpZoneAndTool({0.2f, 0, 0});
    Frames(1);
    tipBox->SetEnabled(false);
    // Two frames, yet one exit: a disabled collider goes on reporting nothing. Once enabled again
    // it starts with an enter, not a stay, although it never moved.
    Frames(2);
    tipBox->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone enter Tip", "Zone exit Tip", "Zone enter Tip"}));
    EXPECT_EQ(EventsOf("Tip"), (std::vector<std::string>{"Tip enter Zone", "Tip exit Zone", "Tip enter Zone"}));
}

// By these cases a trigger reaction needs a trigger on either side and a body of either kind on at
// least one, while a hit needs two plain colliders and a dynamic body.
TEST_F(Contacts, WhichOverlapsCount) {
    enum class BodyKind { None, Kinematic, Dynamic };
    struct Side {
        bool trigger;
        BodyKind body;
    };
    struct Case {
        const char* name;
        Side a, b;
        const char* reaction;  // what A's object hears first, or "" for nothing
    } cases[] = {
        {"trigger and collider without bodies", {true, BodyKind::None}, {false, BodyKind::None}, ""},
        {"trigger and kinematic collider", {true, BodyKind::None}, {false, BodyKind::Kinematic}, "A enter B"},
        {"two kinematic triggers", {true, BodyKind::Kinematic}, {true, BodyKind::Kinematic}, "A enter B"},
        {"collider and kinematic collider", {false, BodyKind::None}, {false, BodyKind::Kinematic}, ""},
        {"two kinematic colliders", {false, BodyKind::Kinematic}, {false, BodyKind::Kinematic}, ""},
        {"collider and dynamic collider", {false, BodyKind::None}, {false, BodyKind::Dynamic}, "A hit B"},
        {"trigger and dynamic collider", {true, BodyKind::None}, {false, BodyKind::Dynamic}, "A enter B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&](const char* name, const Side& side, float x) {
            GameObject* o = Make(name, {x, 0, 0});
            Box(o, {1, 1, 1}, side.trigger);
            if (side.body != BodyKind::None) Body(o, side.body == BodyKind::Kinematic);
            Log(o);
        };
        // Unit boxes half a metre apart overlap by half. Gravity is off by default in Body, so a
        // dynamic B does not fall away before the contact is seen.
        make("A", c.a, 0);
        make("B", c.b, 0.5f);
        Frames(2);
        const std::string first = events.empty() ? "" : events.front();
        EXPECT_EQ(first, c.reaction);
        Engine::Get().Shutdown();
        events.clear();
    }
}

TEST_F(Contacts, FallingBodyHitsTheFloorOnce) {
    Box(Make("Floor", {0, -0.5f, 0}), {10, 1, 10});
    Log(CurrentScene().Find("Floor"));
    // The body's collider hangs one metre below it, on a child.
    GameObject* crate = Make("Crate", {0, 3, 0});
    Body(crate, /*kinematic=*/false, /*gravity=*/true);
    ContactLog* crateLog = Log(crate);
    Box(Make("Bottom", {0, 2, 0}, crate), {1, 1, 1});
    // Three seconds, while the fall takes about 0.55 s, so the crate lies on the floor for most of
    // the run and further hits would appear in the list.
    Frames(180);
    EXPECT_EQ(events, (std::vector<std::string>{"Floor hit Bottom", "Crate hit Floor"}));
    EXPECT_NEAR(glm::distance(crateLog->lastCollision.normal, Vec3(0, 1, 0)), 0, 1e-3f);
    // The child's underside starts at 2 - 0.5 = 1.5 and the floor's top is at 0, so the speed is
    // sqrt(2 * 9.81 * 1.5), about 5.4. It is positive because it is the floor's motion as seen
    // from the falling crate.
    EXPECT_NEAR(crateLog->lastCollision.relativeVelocity.y, 5.4f, 0.3f);  // fell 1.5 m
    EXPECT_EQ(crateLog->lastCollision.gameObject->Name(), "Floor");
    EXPECT_NEAR(crate->transform().Position().y, 1.5f, 0.02f);  // resting on the bottom child
}

TEST_F(Contacts, FrozenTimeChangesNothing) {
    SetUpZoneAndTool({0.2f, 0, 0});
    GameObject* ball = Make("Ball", {5, 5, 5});
    Body(ball, /*kinematic=*/false, /*gravity=*/true)->velocity = {1, 0, 0};
    ball->AddComponent<SphereCollider>();
    Engine::Get().SetTimeScale(0);
    Frames(5);
    // The tip already overlaps the zone, so running time would have logged an enter before this
    // and an exit after it.
    tipBox->SetEnabled(false);
    Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ball->transform().Position(), Vec3(5, 5, 5));
    Engine::Get().SetTimeScale(1);
    Frames(1);
    EXPECT_LT(ball->transform().Position().y, 5.0f);
}

}  // namespace contacts_test
}  // namespace physics_test
