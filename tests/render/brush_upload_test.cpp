// A brushed mask on screen: sending only the rectangles the passes changed (down the mip chain)
// must show the same pixels as sending the whole mask.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/renderer.h"
#include "tools/brush_fixture.h"

namespace brush_upload_test {

class BrushOnScreen : public brush_test::BrushTest {
protected:
    void SetUp() override {
        BrushTest::SetUp();
        eng::DisplayOptions options;
        options.offscreen = true;
        options.width = 270;
        options.height = 480;
        std::string error;
        display_ = eng::Display::Open(options, error);
        ASSERT_TRUE(display_) << error;
        renderer_ = eng::Renderer::Create({}, error);
        ASSERT_TRUE(renderer_) << error;
        eng::screen::SetSize(options.width, options.height);
    }
    void TearDown() override {
        eng::Engine::Get().Shutdown();
        renderer_.reset();
        display_.reset();
        BrushTest::TearDown();
    }
    std::vector<eng::Rgba8> Draw() {
        renderer_->Step(0);
        std::vector<eng::Rgba8> pixels;
        int w = 0, h = 0;
        renderer_->ReadPixels(pixels, w, h);
        return pixels;
    }
    std::unique_ptr<eng::Display> display_;
    std::unique_ptr<eng::Renderer> renderer_;
};

TEST_F(BrushOnScreen, RegionUploadsShowWhatAWholeUploadShows) {
    const int w = 300, h = 200;  // not powers of two, and drawn small enough to use the mip chain
    eng::GameObject* camera = eng::CurrentScene().CreateObject("Camera");
    camera->AddComponent<eng::Camera>();
    camera->transform().SetPosition({0, 0, -4.2f});
    const Target target = MakeTarget(w, h);
    target.material->SetColor("_Color", {0.3f, 0.2f, 0.1f, 1});
    target.material->SetColor("_ColorB", {0.9f, 0.5f, 0.2f, 1});
    paintTool& gun = MakeTool<paintTool>();
    gun.SetTextureObject(target.object, 1);
    gun.StartPressed();
    Aim(gun, 60.5f, 150.5f, w, h);
    Frames(1);
    const std::vector<eng::Rgba8> first = Draw();  // the copy's first upload: all of it

    for (auto [px, py] : {std::pair{200.5f, 80.5f}, std::pair{3.5f, 2.5f}}) {  // inside, then across the corner
        gun.EndPressed();  // a new touch: a disc of its own, no line from the last one
        gun.StartPressed();
        Aim(gun, px, py, w, h);
        Frames(1);
        int64_t sent = 0;
        for (const eng::PixelRect& r : gun.copyTex->PendingRegions()) sent += r.Area();
        ASSERT_EQ(sent, 49 * 49);  // the disc's square, in one piece or four
        Draw();
    }
    const std::vector<eng::Rgba8> regions = Draw();
    EXPECT_NE(regions, first);

    auto whole = std::make_shared<eng::Texture>(w, h);
    whole->SetPixels8(gun.copyTex->Pixels8());
    target.object->GetComponent<eng::MeshRenderer>()->GetMaterial(0).SetTexture("_MaskTex", whole);
    EXPECT_EQ(Draw(), regions);
}

}  // namespace brush_upload_test
