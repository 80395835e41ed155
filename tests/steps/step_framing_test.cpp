// The views of the old shoe's bench work on the shipped game: once the camera has come to a step's
// working view, the work fills a good part of the portrait screen and neither the customer's head
// nor an arm is in sight, so the icon row never lands on a face and no arm is cut across the view.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/character.h"
#include "core/game_manager.h"
#include "core/location.h"
#include "platform/core/screen.h"
#include "steps/gestures.h"
#include "steps/oldshoe/sole_create/sole_manufacture.h"
#include "steps/shipped_step.h"

namespace {

struct View {
    const char* level;
    float minWidth, minHeight;  // of the work's screen rectangle, clipped, in screen fractions
};

std::string LevelName(const testing::TestParamInfo<View>& info) {
    const std::string path = info.param.level;
    return path.substr(path.rfind('/') + 1);
}

class OldShoeViews : public steps_test::ShippedStep, public testing::WithParamInterface<View> {
protected:
    static const soleManufacture* Station() {
        const myLocation* location = gameManager::Instance->_myLocation.Get();
        return location ? location->_soleManufacture.Get() : nullptr;
    }
    // The shoe in the step's view, or the sheet under the cutter at the cutting station.
    static const eng::GameObject* WorkInView() {
        Mechanics& step = *Shoe().CurrentStep();
        if (const soleManufacture* station = Station(); station && station->myState == soleManufacture::State::work)
            return station->listPodoshviObj.Get();
        if (!step.cameraMechanicsRef || !autoplay::CameraArrivedAt(step.cameraMechanicsRef.Get())) return nullptr;
        return &Shoe().gameObject();
    }
    static eng::UiRect Clipped(eng::UiRect r) {
        const eng::Vec2 screen(static_cast<float>(eng::screen::Width()), static_cast<float>(eng::screen::Height()));
        r.min = glm::clamp(r.min, eng::Vec2(0), screen);
        r.max = glm::clamp(r.max, eng::Vec2(0), screen);
        return r;
    }
};

TEST_P(OldShoeViews, TheWorkFillsTheScreenAndTheCustomerStaysOutOfIt) {
    const View& view = GetParam();
    Play(view.level);
    const eng::GameObject* work = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (work = WorkInView()) != nullptr; }, 8)) << "the step's view never came";
    Frames(40, steps_test::kFrame);  // the sheet settles under the cutter
    work = WorkInView();
    ASSERT_TRUE(work);

    const std::optional<eng::UiRect> seen = autoplay::ScreenBoundsOf(*work);
    ASSERT_TRUE(seen) << "the work is behind the camera";
    const eng::UiRect r = Clipped(*seen);
    const float width = (r.max.x - r.min.x) / static_cast<float>(eng::screen::Width());
    const float height = (r.max.y - r.min.y) / static_cast<float>(eng::screen::Height());
    EXPECT_GE(width, view.minWidth);
    EXPECT_GE(height, view.minHeight);

    // Nor a sleeve at the edge: an arm cut across the view reads as a mistake.
    for (const char* part : {"Figure/Body/Head", "Figure/Body/ArmL", "Figure/Body/ArmR"}) {
        const eng::Transform* found = levelManager::Instance->myCharacter->transform().Find(part);
        ASSERT_TRUE(found) << part;
        if (const std::optional<eng::UiRect> seen = autoplay::ScreenBoundsOf(found->gameObject())) {
            const eng::UiRect c = Clipped(*seen);
            EXPECT_TRUE(c.min.x >= c.max.x || c.min.y >= c.max.y)
                << part << " shows at x " << c.min.x << ".." << c.max.x << ", y " << c.min.y << ".." << c.max.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, OldShoeViews,
                         testing::Values(View{"SO/Levels/Steps/OldShoeNailsOut", 0.4f, 0.5f},
                                         View{"SO/Levels/Steps/OldShoeSoleDirtCleaning", 0.6f, 0.6f},
                                         View{"SO/Levels/Steps/OldShoeSoleOut", 0.7f, 0.2f},
                                         View{"SO/Levels/Steps/OldShoeSoleGlue", 0.55f, 0.4f},
                                         View{"SO/Levels/Steps/OldShoeSoleCreate", 0.7f, 0.45f}),
                         LevelName);

}  // namespace
