#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "render_scene.h"

namespace screenshot_test {

// How many distinct colours, coarsely: a blank or single-colour frame has one or two.
int CoarseColourCount(const std::vector<eng::Rgba8>& pixels) {
    std::vector<bool> seen(4096, false);
    int count = 0;
    for (const eng::Rgba8& p : pixels) {
        const int key = (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4);
        if (!seen[key]) ++count, seen[key] = true;
    }
    return count;
}

// One unit square facing -z, clockwise seen from the front, towards a camera looking along +z.
std::shared_ptr<eng::Mesh> UnitQuad() {
    auto quad = std::make_shared<eng::Mesh>();
    quad->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad->normals.assign(4, eng::Vec3(0, 0, -1));
    quad->triangles = {0, 1, 2, 0, 2, 3};
    return quad;
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DisplayOptions options;
        options.offscreen = true;
        options.width = 270;
        options.height = 480;
        std::string error;
        // As the game opens it: on a thread of its own, taken here with its context.
        eng::DisplayOpening opening(options);
        display = opening.Take(error);
        ASSERT_TRUE(display) << error;
        EXPECT_FALSE(opening.Take(error)) << "taken once";
        renderer = eng::Renderer::Create({}, error);
        ASSERT_TRUE(renderer) << error;
        eng::screen::SetSize(options.width, options.height);
        eng::Engine::Get().AddSystem(eng::FramePhase::Render, renderer.get());
    }
    void TearDown() override {
        if (renderer) eng::Engine::Get().RemoveSystem(renderer.get());
        eng::Engine::Get().Shutdown();
        renderer.reset();
        display.reset();
    }
    std::unique_ptr<eng::Display> display;
    std::unique_ptr<eng::Renderer> renderer;
};

// A display whose opening is given up (a scene that failed to load meanwhile) is closed, and the
// next one opens as usual.
TEST(DisplayOpening, AnOpeningNeverTakenClosesItsDisplay) {
    { eng::DisplayOpening abandoned({.width = 32, .height = 32, .offscreen = true}); }
    std::string error;
    eng::DisplayOpening opening({.width = 32, .height = 32, .offscreen = true});
    EXPECT_TRUE(opening.Take(error)) << error;
}

TEST_F(Screenshot, TestSceneCentreShowsTheLitColour) {
    LoadRenderTestScene();
    for (int i = 0; i < 10; ++i) eng::Engine::Get().RunFrame(1.0f / 60);
    std::vector<eng::Rgba8> pixels;
    int w = 0, h = 0;
    renderer->ReadPixels(pixels, w, h);
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 480);
    EXPECT_GT(CoarseColourCount(pixels), 20);

    // The centre ray meets the front face of the coral block, which faces -z.
    const eng::Camera* camera = eng::Camera::Main();
    const eng::Ray ray = camera->ScreenPointToRay({w / 2.0f, h / 2.0f});
    const eng::Material* coral =
        eng::CurrentScene().Find("Target")->GetComponent<eng::MeshRenderer>()->DrawnMaterial(0);
    const eng::Color albedo = coral->color();
    const eng::Vec3 expected = eng::LitColor(eng::DefaultLightRig(), {albedo.r, albedo.g, albedo.b}, {0, 0, -1},
                                             -ray.direction);
    const eng::Rgba8 centre = pixels[static_cast<size_t>(h / 2) * w + w / 2];
    const float tolerance = 4.0f / 255;
    EXPECT_NEAR(centre.r / 255.0f, std::min(expected.r, 1.0f), tolerance);
    EXPECT_NEAR(centre.g / 255.0f, std::min(expected.g, 1.0f), tolerance);
    EXPECT_NEAR(centre.b / 255.0f, std::min(expected.b, 1.0f), tolerance);
}

// The overlay draws over the 3D frame whichever way its triangles wind (glyph quads and picture
// quads come from different code), also after meshes have turned face culling on.
TEST_F(Screenshot, OverlayDrawsOverMeshesInEitherWinding) {
    LoadRenderTestScene();
    // Only meshes: particles and lines would change the drawing state before the overlay.
    for (const char* name : {"Dust", "Thread"}) eng::CurrentScene().Find(name)->SetActive(false);
    const eng::Color white(1, 1, 1, 1);
    const int producer = eng::AddOverlayProducer([&](eng::OverlayList& list) {
        const eng::OverlayVertex a{{20, 20}, {0, 0}, white}, b{{120, 20}, {1, 0}, white}, c{{20, 120}, {0, 1}, white};
        list.AddTriangle(a, b, c, nullptr);  // counter-clockwise on screen
        const eng::OverlayVertex d{{150, 300}, {0, 0}, white}, e{{150, 400}, {0, 1}, white}, f{{250, 300}, {1, 0}, white};
        list.AddTriangle(d, e, f, nullptr, /*alphaOnly=*/true);  // clockwise, as a glyph
    });
    for (int i = 0; i < 3; ++i) eng::Engine::Get().RunFrame(1.0f / 60);
    eng::RemoveOverlayProducer(producer);
    std::vector<eng::Rgba8> pixels;
    int w = 0, h = 0;
    renderer->ReadPixels(pixels, w, h);
    for (auto [x, y] : {std::pair{40, 40}, std::pair{170, 320}}) {
        const eng::Rgba8 p = pixels[static_cast<size_t>(y) * w + x];
        EXPECT_EQ(p, (eng::Rgba8{255, 255, 255, 255})) << x << "," << y;
    }
}

// A mirrored mesh (a left part made from a right one) winds its triangles the other way; it must
// still show the faces that point out of it, and hide those that point away.
TEST_F(Screenshot, MirroredMeshShowsItsOutwardFaces) {
    const auto quad = UnitQuad();
    auto red = std::make_shared<eng::Material>("unlit");
    red->SetColor(eng::Color(1, 0, 0, 1));
    struct Case {
        eng::Vec3 scale;
        bool faceShows;  // its front still faces the camera after the scale
    };
    const Case cases[] = {{{1, 1, 1}, true},    {{-1, 1, 1}, true},   {{1, -2, 1}, true}, {{-1, -1, 1}, true},
                          {{1, 1, -1}, false},  {{-1, -1, -1}, false}, {{-1, 1, -1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << "," << c.scale.z);
        eng::Engine::Get().Shutdown();
        auto* camera = eng::CurrentScene().CreateObject("Camera")->AddComponent<eng::Camera>();
        camera->transform().SetPosition({0, 0, -3});
        camera->clearColor = eng::Color(0, 0, 1, 1);
        eng::GameObject* o = eng::CurrentScene().CreateObject("Quad");
        o->transform().SetLocalScale(c.scale);
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(quad);
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(red);
        eng::Engine::Get().RunFrame(1.0f / 60);
        std::vector<eng::Rgba8> pixels;
        int w = 0, h = 0;
        renderer->ReadPixels(pixels, w, h);
        const eng::Rgba8 centre = pixels[static_cast<size_t>(h / 2) * w + w / 2];
        EXPECT_EQ(centre, c.faceShows ? (eng::Rgba8{255, 0, 0, 255}) : (eng::Rgba8{0, 0, 255, 255}));
    }
}

// Without multisampling the scene's edges are smoothed after drawing, and only they: flat colour
// keeps its exact value, and the overlay, drawn after the pass, keeps its own hard edges.
TEST_F(Screenshot, EdgeSmoothingBlendsTheSceneEdgesAndLeavesFlatColourAndTheOverlay) {
    const auto quad = UnitQuad();
    auto white = std::make_shared<eng::Material>("unlit");
    white->SetColor(eng::Color(1, 1, 1, 1));
    // A white square turned 20 degrees on black, in the upper half; a white overlay triangle with a
    // slanted side in the lower half.
    auto* camera = eng::CurrentScene().CreateObject("Camera")->AddComponent<eng::Camera>();
    camera->transform().SetPosition({0, 0.6f, -3});
    camera->clearColor = eng::Color(0, 0, 0, 1);
    eng::GameObject* square = eng::CurrentScene().CreateObject("Square");
    square->transform().SetLocalEulerAngles({0, 0, 20});
    square->transform().SetPosition({0, 1.2f, 0});
    square->AddComponent<eng::MeshFilter>()->SetSharedMesh(quad);
    square->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(white);
    const eng::Color opaque(1, 1, 1, 1);
    const int producer = eng::AddOverlayProducer([&](eng::OverlayList& list) {
        list.AddTriangle({{30, 30}, {0, 0}, opaque}, {{240, 30}, {1, 0}, opaque}, {{30, 170}, {0, 1}, opaque}, nullptr);
    });
    eng::Engine::Get().RunFrame(1.0f / 60);
    eng::RemoveOverlayProducer(producer);
    std::vector<eng::Rgba8> pixels;
    int w = 0, h = 0;
    renderer->ReadPixels(pixels, w, h);
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    const auto between = [](eng::Rgba8 p) { return p.r > 16 && p.r < 240; };
    int blendedScene = 0, blendedOverlay = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (y < 200 ? blendedOverlay : blendedScene) += between(at(x, y)) ? 1 : 0;
    EXPECT_GT(blendedScene, 100) << "the square's slanted edges are blended";
    EXPECT_EQ(blendedOverlay, 0) << "the overlay is drawn after the pass";
    const eng::Rgba8 whiteInside = at(w / 2, h * 2 / 3), blackOutside = at(5, h - 5);
    EXPECT_EQ(whiteInside, (eng::Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(blackOutside, (eng::Rgba8{0, 0, 0, 255}));
}

// A frame finished in the window's own buffer reads back the same as one kept in the renderer's
// target (screenshots in the window read it there before it is shown).
TEST_F(Screenshot, AFrameFinishedInTheWindowReadsBackTheSame) {
    LoadRenderTestScene();
    std::vector<eng::Rgba8> kept, inWindow;
    int w = 0, h = 0;
    for (int i = 0; i < 3; ++i) eng::Engine::Get().RunFrame(1.0f / 60);
    renderer->ReadPixels(kept, w, h);
    renderer->FinishFramesInWindow(w, h);
    eng::Engine::Get().RunFrame(0);
    renderer->ReadPixels(inWindow, w, h);
    ASSERT_EQ(kept.size(), inWindow.size());
    size_t differing = 0;
    for (size_t i = 0; i < kept.size(); ++i) differing += kept[i] == inWindow[i] ? 0 : 1;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(CoarseColourCount(inWindow), 20);
}

// The program's own path: --headless --render writes a full-size PNG of the frame at second T.
TEST(ScreenshotProgram, HeadlessRenderWritesAFullSizePicture) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("cobbler_shot_" + std::to_string(::getpid()) + ".png")).string();
    const std::string command = std::string(COBBLER_BINARY) +
                                " --headless --render --scene RenderTest --frames 12 --screenshot-at 0.1:" + file +
                                " --data-dir " + std::filesystem::temp_directory_path().string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    const std::vector<eng::Rgba8> pixels(reinterpret_cast<eng::Rgba8*>(data), reinterpret_cast<eng::Rgba8*>(data) + w * h);
    EXPECT_GT(CoarseColourCount(pixels), 10);  // the gradient at least
    stbi_image_free(data);
    std::filesystem::remove(file);
}

}  // namespace screenshot_test
