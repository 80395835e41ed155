// The views of the bench work on the shipped game: once the camera has come to a step's working
// view, the work fills a good part of the portrait screen, and for as long as the autoplay plays the
// level's steps nothing of the customer comes into sight (so the icon row never lands on a face and
// no arm is cut across the view); where the customer is meant to be seen, behind the shoe at the
// counter, the head stays below the icon row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/character.h"
#include "core/game_manager.h"
#include "core/location.h"
#include "nail_steps_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "repair/step_pattern.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"
#include "steps/step_player.h"

namespace step_framing_test {

using steps_test::kFrame;

enum class Customer {
    away,        // neither head, body nor arm on the screen
    belowIcons,  // seen, with the whole head below the top fifth where the icon row sits
};

struct View {
    const char* level;
    float minWidth, minHeight;  // of the work's screen rectangle, clipped, in screen fractions
    Customer customer = Customer::away;
};

void PrintTo(const View& view, std::ostream* os) { *os << view.level; }

std::string LevelName(const testing::TestParamInfo<View>& info) {
    const std::string path = info.param.level;
    return path.substr(path.rfind('/') + 1);
}

eng::UiRect Clipped(eng::UiRect r) {
    const eng::Vec2 screen(static_cast<float>(eng::screen::Width()), static_cast<float>(eng::screen::Height()));
    r.min = glm::clamp(r.min, eng::Vec2(0), screen);
    r.max = glm::clamp(r.max, eng::Vec2(0), screen);
    return r;
}

class StepViews : public nail_steps_test::NailStepTest, public testing::WithParamInterface<View> {
protected:
    static const soleManufacture* Station() {
        const myLocation* location = gameManager::Instance->_myLocation.Get();
        return location ? location->_soleManufacture.Get() : nullptr;
    }
    // The shoe in the step's view, or the sheet under the cutter at the cutting station.
    static const eng::GameObject* WorkInView() {
        const Mechanics* step = Shoe().CurrentStep();
        if (!step) return nullptr;
        if (const soleManufacture* station = Station(); station && station->myState == soleManufacture::State::work)
            return station->listPodoshviObj.Get();
        if (!step->cameraMechanicsRef || !autoplay::CameraArrivedAt(step->cameraMechanicsRef.Get())) return nullptr;
        return &Shoe().gameObject();
    }
    // World boxes of the shop counter's meshes: the customer stands behind it, and what it hides
    // is not in sight.
    static std::vector<eng::Bounds> CounterBoxes() {
        std::vector<eng::Bounds> boxes;
        const eng::GameObject* counter = eng::CurrentScene().Find("Shop/Counter");
        if (!counter) return boxes;
        for (const eng::MeshFilter* filter : counter->GetComponentsInChildren<eng::MeshFilter>()) {
            const eng::Mesh* mesh = filter->DrawnMesh();
            if (!mesh || mesh->vertices.empty()) continue;
            const eng::Bounds local = mesh->ComputeBounds();
            eng::Bounds box{eng::Vec3(1e9f), eng::Vec3(-1e9f)};
            for (int corner = 0; corner < 8; ++corner) {
                const eng::Vec3 p = filter->transform().TransformPoint({corner & 1 ? local.max.x : local.min.x,
                                                                        corner & 2 ? local.max.y : local.min.y,
                                                                        corner & 4 ? local.max.z : local.min.z});
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
            boxes.push_back(box);
        }
        return boxes;
    }
    // Whether the segment from `from` to `to` passes through the box (slabs).
    static bool Crosses(const eng::Vec3& from, const eng::Vec3& to, const eng::Bounds& box) {
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float d = to[axis] - from[axis];
            if (std::abs(d) < 1e-9f) {
                if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) return false;
                continue;
            }
            float a = (box.min[axis] - from[axis]) / d, b = (box.max[axis] - from[axis]) / d;
            if (a > b) std::swap(a, b);
            enter = std::max(enter, a);
            leave = std::min(leave, b);
            if (enter > leave) return false;
        }
        return true;
    }
    // What the camera shows of an object and its descendants: the screen rectangle of the
    // vertices in sight and not behind the counter (the box of a whole mesh would count an arm
    // whose box only grazes a corner of the view, or a hand hanging behind the counter), and
    // whether a side of the screen cuts it.
    struct Sight {
        std::optional<eng::UiRect> seen;
        bool cutAtSide = false;
    };
    static Sight InSight(const eng::GameObject& object) {
        Sight sight;
        const eng::Camera* camera = eng::Camera::Main();
        if (!camera) return sight;
        const std::vector<eng::Bounds> counter = CounterBoxes();
        const eng::Vec3 eye = camera->transform().Position();
        const eng::Vec2 screen(static_cast<float>(eng::screen::Width()), static_cast<float>(eng::screen::Height()));
        bool beside = false;
        for (const eng::MeshFilter* filter : object.GetComponentsInChildren<eng::MeshFilter>()) {
            const eng::Mesh* mesh = filter->DrawnMesh();
            if (!mesh) continue;
            for (const eng::Vec3& v : mesh->vertices) {
                const eng::Vec3 world = filter->transform().TransformPoint(v);
                const eng::Vec3 s = camera->WorldToScreenPoint(world);
                const eng::Vec2 pixel(s.x, s.y);
                if (s.z <= camera->nearClip) continue;
                if (pixel.x < 0 || pixel.x > screen.x) beside = true;
                if (glm::any(glm::lessThan(pixel, eng::Vec2(0))) || glm::any(glm::greaterThan(pixel, screen))) continue;
                if (std::ranges::any_of(counter, [&](const eng::Bounds& box) { return Crosses(eye, world, box); }))
                    continue;
                if (!sight.seen) sight.seen = eng::UiRect{pixel, pixel};
                sight.seen->min = glm::min(sight.seen->min, pixel);
                sight.seen->max = glm::max(sight.seen->max, pixel);
            }
        }
        sight.cutAtSide = sight.seen && beside;
        return sight;
    }
    // What of the customer shows against the rule of the view; empty when nothing does.
    static std::string CustomerSeen(Customer rule) {
        std::ostringstream seen;
        for (const char* part : {"Figure/Body/Head", "Figure/Body/ArmL", "Figure/Body/ArmR", "Figure/Body/Torso"}) {
            const eng::Transform* found = levelManager::Instance->myCharacter->transform().Find(part);
            if (!found) return std::string(part) + " is missing";
            const Sight sight = InSight(found->gameObject());
            if (!sight.seen) continue;
            const eng::UiRect& c = *sight.seen;
            const bool head = part == std::string("Figure/Body/Head");
            if (rule == Customer::belowIcons &&
                (!head || (c.max.y <= 0.8f * static_cast<float>(eng::screen::Height()) && !sight.cutAtSide)))
                continue;
            seen << part << (sight.cutAtSide ? " cut by the side," : "") << " shows at x " << c.min.x << ".." << c.max.x
                 << ", y " << c.min.y << ".." << c.max.y << "; ";
        }
        return seen.str();
    }
};

TEST_P(StepViews, TheWorkFillsTheScreenAndTheCustomerStaysOutOfIt) {
    const View& view = GetParam();
    Play(view.level);
    ASSERT_TRUE(Shoe().CurrentStep());

    // Every step of the level played through by the autoplay; in every frame of a view the customer
    // keeps to the rule (a shoe turned in a lap, or riding with the camera, must not bring a sleeve
    // or the cap into it). The camera's moves between views are left out: a view is where the
    // camera rests, or rides on with what carries it.
    std::string customer;
    std::optional<eng::UiRect> work;  // as the first gesture in the first step's view begins
    std::pair<eng::Vec3, eng::Quat> lens;
    for (Mechanics* step = Shoe().CurrentStep(); step; step = Shoe().CurrentStep()) {
        const std::unique_ptr<autoplay::StepPlayer> player = autoplay::CreateStepPlayer(*step);
        ASSERT_TRUE(player);
        bool arrived = false;  // once come, the view may turn with the shoe
        const auto over = [&] { return Shoe().CurrentStep() != step; };
        const auto look = [&] {
            arrived = arrived || WorkInView();
            const eng::Transform& camera = step_pattern::CameraObject()->transform();
            const bool resting = camera.LocalPosition() == lens.first && camera.LocalRotation() == lens.second;
            lens = {camera.LocalPosition(), camera.LocalRotation()};
            if (customer.empty() && arrived && resting && !over()) customer = CustomerSeen(view.customer);
            return over();
        };
        for (int gesture = 0; gesture < 200 && !over(); ++gesture) {
            ASSERT_TRUE(FramesUntil([&] { return look() || player->Ready(*step); }, 10)) << "the step stopped being playable";
            for (int frame = 0; frame < 30 && !look(); ++frame) Frames(1, kFrame);  // a look, as a person takes
            if (over()) break;
            if (const eng::GameObject* inView = WorkInView(); inView && !work) {
                work = autoplay::ScreenBoundsOf(*inView);
                ASSERT_TRUE(work) << "the work is behind the camera";
            }
            if (const std::optional<autoplay::Gesture> next = player->Next(*step)) {
                float t = 0;
                for (const autoplay::Gesture::Event& e : next->events) {
                    for (; t + 1e-6f < e.at; t += kFrame) {
                        look();
                        Frames(1, kFrame);
                    }
                    Pointer(e.pointer.kind, e.pointer.position);
                }
            }
            Frames(1, kFrame);
        }
        ASSERT_TRUE(over()) << "the autoplay did not finish the step";
    }
    EXPECT_EQ(customer, "");

    ASSERT_TRUE(work) << "the step's view never came";
    const eng::UiRect r = Clipped(*work);
    EXPECT_GE((r.max.x - r.min.x) / static_cast<float>(eng::screen::Width()), view.minWidth);
    EXPECT_GE((r.max.y - r.min.y) / static_cast<float>(eng::screen::Height()), view.minHeight);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepViews,
                         testing::Values(View{"SO/Levels/Steps/OldShoeNailsOut", 0.4f, 0.5f},
                                         View{"SO/Levels/Steps/OldShoeSoleDirtCleaning", 0.6f, 0.6f},
                                         View{"SO/Levels/Steps/OldShoeSoleOut", 0.7f, 0.2f},
                                         View{"SO/Levels/Steps/OldShoeSoleGlue", 0.55f, 0.4f},
                                         View{"SO/Levels/Steps/OldShoeSoleCreate", 0.7f, 0.45f},
                                         View{"SO/Levels/Steps/OldShoePainting", 0.75f, 0.35f},
                                         View{"SO/Levels/Steps/OldShoePolishing", 0.75f, 0.35f},
                                         View{"SO/Levels/Steps/SneakerClean", 0.75f, 0.5f},
                                         View{"SO/Levels/Steps/SneakerSideSoleClean", 0.75f, 0.3f},
                                         // The tap day: the customer behind the shoe, all three taps.
                                         View{"SO/Levels/Level1", 0.5f, 0.15f, Customer::belowIcons}),
                         LevelName);

}  // namespace step_framing_test
