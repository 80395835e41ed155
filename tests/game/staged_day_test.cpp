// The shipped days as a player sees them, played by the autoplay frame by frame: the step icons
// never over the customer's face, the customer's hands never in the shoe, the win page opening
// only once the shoe is back in the hand, side on; the customers' colours against the walls; and
// how the icon row slides out of the face's way.
#include <gmock/gmock.h>

#include <cmath>

#include "autoplay.h"
#include "core/character.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "core/location.h"
#include "platform/core/assets.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/services/analytics.h"
#include "platform/ui/widgets.h"
#include "repair/repair_object.h"
#include "steps/gestures.h"
#include "support/engine_fixture.h"
#include "ui/clear_of_face.h"
#include "ui/delayed_reveal.h"
#include "ui/ui_manager.h"
#include "ui/up_page_ui.h"

namespace staged_day_test {

constexpr int kDays = 16;  // the authored days: both customers, both shoes, every step

class StagedDay : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::analytics::SetOutputFile(DataPath("events.jsonl"));
    }
    void TearDown() override {
        eng::analytics::SetOutputFile("");
        EngineTest::TearDown();
    }

    // Plays the shipped days by the autoplay, calling `watch` after every frame of a loaded day;
    // whether every day was won.
    template <class Watch>
    static bool PlayDays(Watch watch) {
        app::Autoplay autoplay(kDays);
        eng::Engine::Get().AddInputSource(&autoplay);
        eng::Engine::Get().LoadSceneNow("Game");
        for (int frame = 0; frame < 60 * 60 * 20 && !autoplay.Done(); ++frame) {
            Frames(1);
            if (levelManager::Instance && levelManager::Instance->myRepairObject) watch();
        }
        eng::Engine::Get().RemoveInputSource(&autoplay);
        return autoplay.Succeeded();
    }

    static Character& Customer() { return *levelManager::Instance->myCharacter; }
    static RepairObject& Shoe() { return *levelManager::Instance->myRepairObject; }
    static bool Overlap(const eng::UiRect& a, const eng::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
};

// The face's rectangle on the screen: where its vertices show.
std::optional<eng::UiRect> FaceOnScreen(const eng::Transform& face) {
    const eng::Camera* camera = eng::Camera::Main();
    const eng::Mesh* mesh = face.gameObject().GetComponent<eng::MeshFilter>()->DrawnMesh();
    std::optional<eng::UiRect> seen;
    for (const eng::Vec3& v : mesh->vertices) {
        const eng::Vec3 p = camera->WorldToScreenPoint(face.TransformPoint(v));
        if (p.z <= camera->nearClip) return std::nullopt;  // the camera is in or beside the head
        if (!seen) seen = eng::UiRect{eng::Vec2(p), eng::Vec2(p)};
        seen->min = glm::min(seen->min, eng::Vec2(p)), seen->max = glm::max(seen->max, eng::Vec2(p));
    }
    return seen;
}

TEST_F(StagedDay, TheStepIconsAreNeverOverTheCustomersFaceAndShowWhileItIsClear) {
    int shownFrames = 0, stepsShown = 0, stepsShownInPlace = 0;
    const RepairObject* day = nullptr;
    int lastShownStep = -1;
    const bool won = PlayDays([&] {
        if (HasFailure()) return;  // one report, not one a frame
        const upPageUI& bar = *uiManager::Instance->_upPageUi;
        const eng::GameObject& row = *bar.container;
        const clearOfFace& clear = *row.GetComponent<clearOfFace>();
        if (day != &Shoe()) day = &Shoe(), lastShownStep = -1;
        if (!row.ActiveInHierarchy() || bar.Icons().empty()) return;
        const int step = Shoe().seqArrNumb;
        if (step != lastShownStep && step < Shoe().SequenceLength()) {
            // The first frame of a step: in place unless the face is there already.
            lastShownStep = step;
            ++stepsShown;
            stepsShownInPlace += clear.Retreat() == 0;
        }
        std::optional<eng::UiRect> icons;
        for (const auto& icon : bar.Icons()) {
            const eng::UiRect r = icon->GetComponent<eng::RectTransform>()->ScreenRect();
            if (!icons) icons = r;
            icons->min = glm::min(icons->min, r.min), icons->max = glm::max(icons->max, r.max);
        }
        if (icons->min.y >= static_cast<float>(eng::screen::Height())) return;  // slid away
        ++shownFrames;
        const eng::Transform* face = Customer().transform().Find(clear.facePath);
        ASSERT_TRUE(face);
        if (const auto seen = FaceOnScreen(*face)) {
            ASSERT_FALSE(Overlap(*icons, *seen)) << "step " << step << ": icons y " << icons->min.y << ".."
                                                 << icons->max.y << ", face y " << seen->min.y << ".." << seen->max.y;
        }
    });
    EXPECT_TRUE(won);
    EXPECT_GT(shownFrames, 0);
    EXPECT_GT(stepsShown, kDays);
    // At least the first step of each day starts from the counter, with the face in the middle.
    EXPECT_GE(stepsShownInPlace, kDays);
}

// A hand is through the shoe when a vertex of the shoe lies inside its fist.
TEST_F(StagedDay, TheCustomersHandsStayOutOfTheShoe) {
    int checks = 0;
    const bool won = PlayDays([&] {
        if (HasFailure()) return;
        std::vector<const eng::Transform*> fists;
        for (const char* path : {"Figure/Body/ArmL/HandL/Fist", "Figure/Body/ArmR/HandR"})
            if (const eng::Transform* f = Customer().transform().Find(path)) fists.push_back(f);
        ASSERT_EQ(fists.size(), 2u);
        for (const eng::Transform* fist : fists) {
            if (glm::distance(fist->Position(), Shoe().transform().Position()) > 0.6f) continue;
            ++checks;
            for (const eng::MeshFilter* filter : Shoe().gameObject().GetComponentsInChildren<eng::MeshFilter>()) {
                const eng::Mesh* mesh = filter->DrawnMesh();
                if (!mesh) continue;
                for (const eng::Vec3& v : mesh->vertices) {
                    // The fist is the unit sphere mesh of radius 0.5, scaled.
                    const eng::Vec3 inFist = fist->InverseTransformPoint(filter->transform().TransformPoint(v));
                    ASSERT_GT(glm::length(inFist), 0.5f * 0.97f)
                        << fist->gameObject().Name() << " in " << filter->gameObject().Name() << " of "
                        << Shoe().gameObject().Name() << " at step " << Shoe().seqArrNumb;
                }
            }
        }
    });
    EXPECT_TRUE(won);
    EXPECT_GT(checks, 0) << "the shoe is held at the start and handed back at the end";
}

TEST_F(StagedDay, TheWinPageOpensOnceTheShoeIsBackInTheHandSideOn) {
    int opened = 0;
    bool wasOpen = false, finished = false;
    const bool won = PlayDays([&] {
        const RepairObject& shoe = Shoe();
        const delayedReveal& page = *uiManager::Instance->winPageObj->GetComponent<delayedReveal>();
        if (shoe.seqArrNumb < shoe.SequenceLength()) {
            finished = wasOpen = false;
            return;
        }
        const bool open = page.Revealed() && uiManager::Instance->winPageObj->ActiveSelf();
        if (!finished) {
            finished = true;
            EXPECT_FALSE(open) << "the frame the shoe starts its flight back";
        }
        if (!open || wasOpen) return;
        wasOpen = true;
        ++opened;
        const eng::Transform& at = shoe.transform();
        EXPECT_EQ(at.Parent(), &Customer().transform());
        EXPECT_LT(glm::distance(at.LocalPosition(), shoe.winObjectOffsetPosition), 1e-4f);
        const eng::Camera& camera = *eng::Camera::Main();
        EXPECT_TRUE(autoplay::CameraArrivedAt(gameManager::Instance->_myLocation->defaultCameraObject.Get()));
        // The model's length lies along its x axis: square to the view, its side shows.
        const float endOn = std::abs(glm::dot(at.Right(), camera.transform().Forward()));
        EXPECT_LT(endOn, std::sin(glm::radians(20.0f))) << shoe.gameObject().Name();
    });
    EXPECT_TRUE(won);
    EXPECT_EQ(opened, kDays);
}

// CIE 1976 colour difference of two colours given in sRGB.
float DeltaE(const eng::Color& a, const eng::Color& b) {
    auto lab = [](const eng::Color& c) {
        auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        const float r = linear(c.r), g = linear(c.g), bl = linear(c.b);
        const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
        const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
        const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
        auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
        return eng::Vec3(116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)));
    };
    return glm::distance(lab(a), lab(b));
}

// Clearly apart: a sage shirt before the sage wainscot is about 2, the shop's teal about 28.
TEST_F(StagedDay, EveryPresetColourStandsOutFromTheWallsBehindTheCustomer) {
    std::vector<eng::Color> walls;
    for (const char* wall : {"Materials/Tex/WallCream", "Materials/Tex/WallSage"}) {
        const auto texture = eng::Load<eng::Texture>(wall);
        ASSERT_TRUE(texture) << wall;
        for (int y = 0; y < texture->Height(); ++y) walls.push_back(texture->GetPixel(0, y));
    }
    const auto presets = eng::LoadAll<colorPresetSO>("SO/Colors");
    ASSERT_GE(presets.size(), 2u);
    for (const auto& preset : presets)
        for (size_t i = 0; i < 3; ++i)
            for (const eng::Color& wall : walls)
                EXPECT_GT(DeltaE(preset->characterColors.at(i), wall), 25.0f) << preset->ResourcePath() << " colour " << i;
}

// The icon row and a face placed before a camera: how far the row slides away.
class IconRow : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteAsset("Scenes/Row.json", R"({"type": "Scene", "objects": [
          {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60}]},
          {"name": "Levels", "components": [{"type": "levelManager"}]},
          {"name": "Customer", "components": [{"type": "Character", "leftHand": "#hand"}], "children": [
            {"name": "Hand", "id": "hand"}, {"name": "Face"}]},
          {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Row", "components": [
               {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                "anchoredPosition": [0, -60], "size": [600, 170]},
               {"type": "clearOfFace", "facePath": "Face", "faceRadius": 0.2, "margin": 100}],
             "children": [{"name": "Icon", "components": [{"type": "RectTransform", "size": [200, 170]}]}]}]}]})");
        eng::Engine::Get().LoadSceneNow("Row");
        levelManager::Instance->myCharacter = eng::CurrentScene().Find("Customer")->GetComponent<Character>();
    }
    static eng::RectTransform& Row() { return *eng::CurrentScene().Find("UI/Row")->GetComponent<eng::RectTransform>(); }
    // The face at this many pixels from the screen's centre, 2 m in front of the camera (or behind it).
    static void PlaceFace(eng::Vec2 pixels, float depth = 2) {
        const eng::Camera& camera = *eng::Camera::Main();
        eng::Vec3 at = camera.ScreenToWorldPoint(eng::Vec3(eng::Vec2(540, 960) + pixels, std::abs(depth)));
        if (depth < 0) at.z = -at.z;
        eng::CurrentScene().Find("Customer/Face")->transform().SetPosition(at);
    }
};

TEST_F(IconRow, SlidesUpAsTheFaceComesUnderItAndStaysForAFaceBesideAboveOrBehind) {
    // The face's radius on the screen at 2 m: 0.2 m, 1920 px over 2 tan 30 * 2 m, about 166 px.
    // The row's own place spans y 1690..1860 and x 240..840 (its one icon 440..640). The face is
    // seen where it was the frame before, then where it is.
    const eng::Vec2 under(0, 1780 - 960), withinMargin(0, 1690 - 960 - 166 - 50), farBelow(0, -400);
    struct Case { const char* face; eng::Vec2 from, at; float depth; float retreat; };
    const Case cases[] = {
        {"far below", {0, 0}, {0, 0}, 2, 0},
        {"within the margin below", withinMargin, withinMargin, 2, 0.5f},
        {"under the row", under, under, 2, 1},
        {"beside, level with it", {440 + 166, 1780 - 960}, {440 + 166, 1780 - 960}, 2, 0},
        {"above its place, rising off the screen", {0, 2090 - 960}, {0, 2100 - 960}, 2, 0},
        {"behind the camera", under, under, -2, 0},
        // Drawn after the camera has moved on once more: as far again as in the last frame.
        {"rushing up from far below", farBelow, {0, 1690 - 960 - 166 - 300}, 2, 1},
        {"coming down onto it from above", {0, 2300 - 960}, {0, 2150 - 960}, 2, 1},
    };
    for (const Case& c : cases) {
        PlaceFace(c.from, c.depth);
        Frames(1);
        PlaceFace(c.at, c.depth);
        Frames(1);
        const clearOfFace& clear = *Row().gameObject().GetComponent<clearOfFace>();
        EXPECT_NEAR(clear.Retreat(), c.retreat, 0.02f) << c.face;
        if (c.retreat == 1) {
            EXPECT_GE(Row().ScreenRect().min.y, 1920) << c.face << ": wholly above the screen";
        }
        if (c.retreat == 0) {
            EXPECT_EQ(Row().anchoredPosition, eng::Vec2(0, -60)) << c.face << ": back in its place";
        }
    }
}

}  // namespace staged_day_test
