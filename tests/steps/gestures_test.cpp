// The gestures and the eyes the step players share.
#include <gmock/gmock.h>

#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "repair/drag_mapping.h"
#include "steps/gestures.h"
#include "support/engine_fixture.h"

namespace gestures_test {

using autoplay::Gesture;
using Kind = eng::PointerEventKind;

TEST(Gestures, EachPressesFirstAndLiftsAtItsEnd) {
    const eng::Vec2 a{100, 200}, b{700, 200};
    struct Case {
        const char* name;
        Gesture gesture;
        float seconds;
        eng::Vec2 down, up;
    };
    // The one-point drag has a path of no length: it must still press, last its 0.4 s and lift,
    // all at the same point.
    const Case cases[] = {
        {"tap", autoplay::Tap(a), autoplay::kTapSeconds, a, a},
        {"hold", autoplay::Hold(a, 1.5f), 1.5f, a, a},
        {"drag", autoplay::Drag({a, b, {700, 800}}, 0.6f), 0.6f, a, {700, 800}},
        {"swipe", autoplay::Swipe(a, b), autoplay::kSwipeSeconds, a, b},
        {"one-point drag", autoplay::Drag({a}, 0.4f), 0.4f, a, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& events = c.gesture.events;
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.front().pointer.kind, Kind::Down);
        EXPECT_EQ(events.front().pointer.position, c.down);
        EXPECT_EQ(events.back().pointer.kind, Kind::Up);
        EXPECT_EQ(events.back().pointer.position, c.up);
        EXPECT_FLOAT_EQ(c.gesture.Duration(), c.seconds);
        // Only the events between the press and the lift: with just those two the loop body never
        // runs.
        for (size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].pointer.kind, Kind::Move);
            EXPECT_LE(events[i - 1].at, events[i].at);
        }
    }
}

TEST(Gestures, ADragMovesAtAnEvenSpeedAlongItsPath) {
    // An L of 600 + 600 pixels in 1 s: at half time the finger is at the corner.
    const Gesture drag = autoplay::Drag({{0, 0}, {600, 0}, {600, 600}}, 1.0f);
    for (const auto& e : drag.events) {
        // The path goes along x first and then along y, so x + y is the distance covered: at 0.75
        // s the finger is at (600, 300), and 900 is 1200 * 0.75.
        const float travelled = e.pointer.position.x + e.pointer.position.y;
        EXPECT_NEAR(travelled, 1200 * e.at, 1e-2f) << e.at;
    }
}

TEST(Gestures, StrokesSweepTheWholeRectangleInOnePress) {
    const autoplay::ScreenRect area{{100, 300}, {500, 900}};
    const Gesture strokes = autoplay::Strokes(area, 4, 2.0f);
    // Both start far beyond the area, each on the wrong side, so the first event replaces them.
    eng::Vec2 low{1e9f}, high{-1e9f};
    int presses = 0;
    for (const auto& e : strokes.events) {
        low = glm::min(low, e.pointer.position);
        high = glm::max(high, e.pointer.position);
        presses += e.pointer.kind == Kind::Down;
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(low, area.min);
    EXPECT_EQ(high, area.max);
    EXPECT_FLOAT_EQ(strokes.events.front().pointer.position.y, area.max.y);  // from the top down
}

class Eyes : public testing_support::EngineTest {
protected:
    // The tests' pixel numbers rest on this 1080 x 1920 screen and on a camera left at its
    // defaults: at the origin, looking along +z.
    void SetUp() override {
        EngineTest::SetUp();
        eng::screen::SetSize(1080, 1920);
        camera_ = eng::CurrentScene().CreateObject("Camera");
        camera_->AddComponent<eng::Camera>();
    }
    eng::GameObject* camera_ = nullptr;
};

TEST_F(Eyes, SeeWhatIsInFrontAndOnTheScreenOnly) {
    struct Case {
        eng::Vec3 world;
        bool seen;
    };
    // In turn: straight ahead, behind, far to the side (at 2 m the view reaches about 0.65 m
    // either way), and straight ahead but too near the camera.
    for (const Case& c : {Case{{0, 0, 2}, true}, {{0, 0, -2}, false}, {{50, 0, 2}, false}, {{0, 0, 0.01f}, false}}) {
        const auto pixel = autoplay::ScreenPointOf(c.world);
        EXPECT_EQ(pixel.has_value(), c.seen) << c.world.x << " " << c.world.z;
        EXPECT_EQ(autoplay::TapWorld(c.world).has_value(), c.seen);
    }
    EXPECT_EQ(*autoplay::ScreenPointOf({0, 0, 2}), eng::Vec2(540, 960));
    EXPECT_FALSE(autoplay::DragWorld({{0, 0, 2}, {0, 0, -2}}, 0.5f));  // one point behind the camera
}

TEST_F(Eyes, BoundAnObjectsMeshesOnTheScreenChildrenIncluded) {
    auto square = std::make_shared<eng::Mesh>();
    // Two opposite corners are enough to bound a 1 m square; nothing is drawn, so it has no
    // triangles.
    square->vertices = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    eng::GameObject& shoe = *eng::CurrentScene().CreateObject("Shoe");
    eng::GameObject& part = *eng::CurrentScene().CreateObject("Part", &shoe.transform());
    part.transform().SetPosition({0.5f, 0, 2});
    part.AddComponent<eng::MeshFilter>()->SetSharedMesh(square);
    EXPECT_FALSE(autoplay::ScreenBoundsOf(*camera_));  // no meshes

    const auto bounds = autoplay::ScreenBoundsOf(shoe);
    ASSERT_TRUE(bounds);
    // At 2 m a 60-degree view is 2.31 m high: one metre is 1920 / 2.31 pixels.
    const float pixelsPerMetre = 1920 / (2 * 2 * std::tan(glm::radians(30.0f)));
    // The part is about 831 pixels wide and centred at 540 + 416 = 956, so its right edge lies
    // near 1371, past the 1080-pixel screen. Bounds cut off at the screen's edge would have their
    // centre at 810 and fail.
    EXPECT_NEAR(bounds->Center().x, 540 + 0.5f * pixelsPerMetre, 0.5f);
    EXPECT_NEAR(bounds->Center().y, 960, 0.5f);
    EXPECT_NEAR(bounds->Size().y, pixelsPerMetre, 0.5f);
}

TEST_F(Eyes, TellWhenTheCameraHasArrivedAndWhenThingsStandStill) {
    eng::GameObject& anchor = *eng::CurrentScene().CreateObject("Anchor");
    anchor.transform().SetPosition({1, 2, 3});
    anchor.transform().SetEulerAngles({10, 20, 0});
    EXPECT_FALSE(autoplay::CameraArrivedAt(&anchor));
    camera_->transform().SetPosition({1, 2, 3});
    EXPECT_FALSE(autoplay::CameraArrivedAt(&anchor));  // there, but still turning
    camera_->transform().SetEulerAngles({10, 20, 0});
    EXPECT_TRUE(autoplay::CameraArrivedAt(&anchor));
    EXPECT_FALSE(autoplay::CameraArrivedAt(nullptr));

    autoplay::StillWatch watch;
    EXPECT_FALSE(watch.Still(&anchor));  // a first look knows nothing yet
    EXPECT_TRUE(watch.Still(&anchor));
    anchor.transform().SetPosition({1, 2, 3.01f});
    // The watch compares with its last look, and 1 cm along z already counts as movement.
    EXPECT_FALSE(watch.Still(&anchor));
    // The last look was at the anchor, so the camera counts as a first look although it has not
    // moved since.
    EXPECT_FALSE(watch.Still(camera_));  // another object
    EXPECT_FALSE(watch.Still(nullptr));
}

TEST_F(Eyes, PlanALevelDragThatCarriesTheHeldThingOverItsTargets) {
    // Looking down along world x, as the sole-drop views do: screen right is world -z.
    camera_->transform().SetPosition({0, 1.3f, 0});
    camera_->transform().SetEulerAngles({55, 90, 0});
    const eng::Camera& camera = *camera_->GetComponent<eng::Camera>();
    const eng::Vec3 held{0.2f, 1.0f, 0.02f};
    const std::vector<eng::Vec3> targets{{0.32f, 1.0f, -0.03f}, {0.1f, 1.0f, 0.05f}};
    // No nudge; the level drag with nudge; a push along world x alone, as the nail steps' heel drag has.
    for (const eng::Vec2 nudge : {eng::Vec2(0), eng::Vec2(step_pattern::kLevelNudge), eng::Vec2(0.2f, 0)}) {
        // Folds both parts of the nudge into one number, so that a failure tells which of the
        // three it was.
        SCOPED_TRACE(nudge.x + 10 * nudge.y);
        const auto drag = autoplay::LevelDragWorld(held, held, targets, 1.0f, nudge);
        ASSERT_TRUE(drag);
        // The drag as the input plays it: the grab's depth and offset, the level plane, the nudge.
        const eng::Vec2 press = drag->events.front().pointer.position;
        const float depth = glm::distance(camera.transform().Position(), held);
        // The offset from the held thing to the point under the finger at the press. Subtracted
        // from later finger points, it makes the carry start exactly at the held thing instead of
        // jumping to the finger.
        const eng::Vec3 grab = camera.ScreenToWorldPoint(eng::Vec3(press, depth)) - held;
        const auto carried = [&](const eng::Vec2& pixel) {
            const eng::Vec3 finger = camera.ScreenToWorldPoint(eng::Vec3(pixel, depth)) - grab;
            // The y part tells the level nudge from the other two. Those put the finger's point at
            // the held height and then add a push along world x, worked out from how far the
            // finger has moved up the screen since the press.
            if (nudge.y != 0)
                return step_pattern::LevelNudgeDrag(finger, pixel - press, step_pattern::HalfScreen(), held.y, std::nullopt);
            const float push = step_pattern::NudgeFromUp(pixel.y - press.y, step_pattern::HalfScreen().y, nudge.x);
            return step_pattern::LevelDrag(finger, held.y, std::nullopt) + eng::Vec3(push, 0, 0);
        };
        // At the press the finger has not moved yet, so no push may show.
        EXPECT_LT(glm::distance(carried(press), held), 1e-4f);
        // On the way it passes over the first target, and it ends over the last.
        float nearest = 1e9f;
        for (const auto& e : drag->events) nearest = std::min(nearest, glm::distance(carried(e.pointer.position), targets[0]));
        EXPECT_LT(nearest, 5e-3f);  // the finger reports once a frame
        // The lift falls on the path's end itself, so the last target gets a tighter limit than
        // the first, which may be passed between two events.
        EXPECT_LT(glm::distance(carried(drag->events.back().pointer.position), targets[1]), 1e-3f);
    }
}

}  // namespace gestures_test
