// The gestures and the eyes the step players share.
#include <gmock/gmock.h>

#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "steps/gestures.h"
#include "support/engine_fixture.h"

namespace {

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
        const float travelled = e.pointer.position.x + e.pointer.position.y;
        EXPECT_NEAR(travelled, 1200 * e.at, 1e-2f) << e.at;
    }
}

TEST(Gestures, StrokesSweepTheWholeRectangleInOnePress) {
    const autoplay::ScreenRect area{{100, 300}, {500, 900}};
    const Gesture strokes = autoplay::Strokes(area, 4, 2.0f);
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
    EXPECT_FALSE(watch.Still(&anchor));
    EXPECT_FALSE(watch.Still(camera_));  // another object
    EXPECT_FALSE(watch.Still(nullptr));
}

// A slide moves the finger by what carries a thing held at its distance from a camera looking down
// at a slant onto the target in the horizontal plane, with or without a push per upward pixel;
// a slide that would take the finger off the screen is not made.
TEST_F(Eyes, SlideTheHeldThingOntoItsTarget) {
    camera_->transform().SetPosition({0.2f, 1.5f, -0.4f});
    camera_->transform().SetEulerAngles({48, 15, 0});
    const eng::Camera& lens = *camera_->GetComponent<eng::Camera>();
    const eng::Vec3 held{0.25f, 1.1f, 0.15f}, to{0.17f, 1.1f, 0.23f};
    for (const float nudge : {0.0f, 0.2f}) {
        SCOPED_TRACE(nudge);
        const eng::Vec2 press = *autoplay::ScreenPointOf(held) + eng::Vec2(120, -200);  // the finger beside it
        const std::optional<autoplay::Gesture> slide = autoplay::SlideHeld(press, held, to, 0.5f, nudge);
        ASSERT_TRUE(slide);
        EXPECT_EQ(slide->events.front().pointer.position, press);
        // What a level drag makes of it: the finger's point at the grab depth, less the grab offset.
        const float depth = glm::distance(camera_->transform().Position(), held);
        const auto finger = [&](const eng::Vec2& p) { return lens.ScreenToWorldPoint(eng::Vec3(p, depth)); };
        const eng::Vec2 end = slide->events.back().pointer.position;
        const eng::Vec3 there = finger(end) - (finger(press) - held) + eng::Vec3(nudge * (end.y - press.y) / 960, 0, 0);
        EXPECT_NEAR(there.x, to.x, 1e-4f);
        EXPECT_NEAR(there.z, to.z, 1e-4f);
    }
    EXPECT_FALSE(autoplay::SlideHeld({540, 960}, held, held + eng::Vec3(0, 0, 3), 0.5f));
}

}  // namespace
