/*
 * Steps rigid bodies through engine frames and compares their motion with values worked out by
 * hand. A frame counts as one physics step of 1/60 s, so 60 frames are a second. Tests that run
 * several cases or runs shut the engine down between them, so each starts with an empty scene. The
 * last test builds its bodies from scene text and clones one, checking that authored values reach
 * the simulation and the copy.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/scene.h"

namespace physics_test {
namespace body_test {

class Bodies : public PhysicsTest {};

TEST_F(Bodies, GravityDragAndKinematic) {
    struct Case {
        const char* name;
        bool gravity, kinematic;
        float drag;
        float minVy, maxVy;  // vertical velocity after one second
        // The ranges leave room for the error of finite steps. Exact free fall gives -9.81 and
        // -4.905; with drag 1 the speed is -9.81 * (1 - 1/e), about -6.20, and the height about
        // -3.61.
        float minY, maxY;    // height after one second, from 0
    } cases[] = {
        {"free fall", true, false, 0, -9.82f, -9.80f, -5.1f, -4.8f},
        {"no gravity", false, false, 0, 0, 0, 0, 0},
        {"kinematic", true, true, 0, 0, 0, 0, 0},
        {"drag 1 per second", true, false, 1, -6.5f, -5.9f, -3.9f, -3.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make("Ball", {0, 0, 0});
        o->AddComponent<SphereCollider>();
        Rigidbody* rb = Body(o, c.kinematic, c.gravity);
        rb->drag = c.drag;
        Frames(60);
        EXPECT_GE(rb->velocity.y, c.minVy);
        EXPECT_LE(rb->velocity.y, c.maxVy);
        EXPECT_GE(o->transform().Position().y, c.minY);
        EXPECT_LE(o->transform().Position().y, c.maxY);
        Engine::Get().Shutdown();
    }
}

TEST_F(Bodies, ForcesAndTorques) {
    // A unit cube of 2 kg: moment of inertia m / 6 about each axis.
    enum class Push { Force, Torque };
    struct Case {
        const char* name;
        Push push;
        ForceMode mode;
        Vec3 amount;
        Vec3 velocity, angularVelocity;  // after one frame
    } cases[] = {
        {"impulse", Push::Force, ForceMode::Impulse, {1, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}},
        {"force for a frame", Push::Force, ForceMode::Force, {60, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}},
        {"angular impulse", Push::Torque, ForceMode::Impulse, {0, 1, 0}, {0, 0, 0}, {0, 3, 0}},
        {"torque for a frame", Push::Torque, ForceMode::Force, {0, 60, 0}, {0, 0, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make("Cube", {0, 0, 0});
        Box(o, {1, 1, 1});
        Rigidbody* rb = Body(o, /*kinematic=*/false);
        rb->mass = 2;
        rb->angularDrag = 0;
        if (c.push == Push::Force) rb->AddForce(c.amount, c.mode);
        else rb->AddTorque(c.amount, c.mode);
        Frames(1);
        EXPECT_NEAR(glm::distance(rb->velocity, c.velocity), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(rb->angularVelocity, c.angularVelocity), 0, 1e-3f);
        // A force that was not cleared after its step would reach a velocity of 5 by the tenth
        // frame instead of staying at 0.5.
        Frames(9);  // the push was for one step only
        EXPECT_NEAR(glm::distance(rb->velocity, c.velocity), 0, 1e-4f);
        if (c.push == Push::Torque) {
            EXPECT_GT(o->transform().Forward().x, 0.1f);  // turning towards +x
        }
        Engine::Get().Shutdown();
    }
}

TEST_F(Bodies, MovingTheTransformCarriesADynamicBody) {
    GameObject* o = Make("Cube", {0, 0, 0});
    Box(o, {1, 1, 1});
    Rigidbody* rb = Body(o, /*kinematic=*/false);
    rb->velocity = {1, 0, 0};
    Frames(1);
    o->transform().SetPosition({10, 0, 0});
    Frames(1);
    // The step takes up the new position and keeps the velocity: 10 plus one frame at speed 1. A
    // body that held on to its own earlier pose would end near 2/60.
    EXPECT_NEAR(o->transform().Position().x, 10 + 1.0f / 60, 1e-4f);
}

TEST_F(Bodies, SameRunSameResult) {
    const auto run = [this] {
        Box(Make("Floor", {0, -0.5f, 0}), {10, 1, 10});
        std::vector<GameObject*> crates;
        for (int i = 0; i < 5; ++i) {
            // Each crate starts 1.1 higher and 0.3 further along x than the last, and tilted 10
            // degrees more, so the crates do not simply land flat on one another.
            GameObject* o = Make("Crate", {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0});
            o->transform().SetEulerAngles({10.0f * static_cast<float>(i), 20, 0});
            Box(o, {1, 1, 1});
            Body(o, /*kinematic=*/false, /*gravity=*/true);
            crates.push_back(o);
        }
        Frames(120);
        std::vector<float> poses;
        for (GameObject* o : crates) {
            const Vec3 p = o->transform().Position();
            const Quat q = o->transform().Rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        Engine::Get().Shutdown();
        return poses;
    };
    // Compared without tolerance: even a difference in the last bit of one of the seven numbers
    // kept per crate fails.
    EXPECT_EQ(run(), run());
}

}  // namespace body_test
}  // namespace physics_test

namespace physics_test {
namespace body_test {

TEST_F(Bodies, AuthoredInASceneFileAndCloned) {
    LoadContext ctx("test scene");
    const Json objects = Json::parse(R"([
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Ball", "position": [0, 2, 0], "layer": 19,
         "components": [{"type": "Rigidbody", "mass": 0.5, "drag": 0.1, "useGravity": true},
                        {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]}]}
    ])");
    CurrentScene().Adopt(BuildObjects(objects, ctx));
    GameObject* ball = CurrentScene().Find("Ball");
    // Cloned before any frame has run, so the twin has to fall and settle by itself.
    GameObject* twin = Instantiate(*ball);
    twin->transform().SetPosition({3, 2, 0});
    Frames(120);
    for (GameObject* o : {ball, twin}) {
        // The collider's centre is one radius above the object's origin, so the origin is the
        // ball's lowest point, and the floor's top is at -0.5 + 0.5 = 0.
        EXPECT_NEAR(o->transform().Position().y, 0, 0.02f);  // the ball's bottom on the floor
        physics::RaycastHit hit;
        ASSERT_TRUE(physics::Raycast(o->transform().Position() + Vec3(0, 3, 0), {0, -1, 0}, hit, INFINITY,
                                     physics::LayerMask(19)));
        // The ray considers layer 19 only, so finding the twin shows that the clone kept its
        // layer, and the two checks that its collider belongs to its own object and body rather
        // than to the original's.
        EXPECT_EQ(hit.gameObject, o);
        EXPECT_EQ(hit.rigidbody, o->GetComponent<Rigidbody>());
    }
}

}  // namespace body_test
}  // namespace physics_test
