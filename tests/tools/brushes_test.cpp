// The four mask brushes: what they copy and show, what they stamp, what they count and report
// from inside a pass, and how they leave.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "tools/brush_fixture.h"

namespace brushes_test {

using brush_test::BrushTest;
using brush_test::Listener;
using eng::Color;

constexpr int kSide = 128;

// Each tool by name, made as the fixture makes it, with its two lists.
struct AnyTool {
    textureBrush* tool;
    eng::Callbacks<>* finish;
    eng::Callbacks<float>* progress;
};

class Brushes : public BrushTest {
protected:
    AnyTool Make(const std::string& kind) {
        if (kind == "paint") {
            paintTool& t = MakeTool<paintTool>();
            return {&t, &t.OnFinishPaint, &t.OnProgressChange};
        }
        if (kind == "foam") {
            foamTool& t = MakeTool<foamTool>();
            return {&t, &t.OnFinishFoam, &t.OnProgressChange};
        }
        if (kind == "polish") {
            polishTool& t = MakeTool<polishTool>();
            return {&t, &t.OnFinishPolish, &t.OnProgressChange};
        }
        cleanerTool& t = MakeTool<cleanerTool>();
        return {&t, &t.OnFinishCleaner, &t.OnProgressChange};
    }
    static eng::Material& Shown(const Target& target) {
        return target.object->GetComponent<eng::MeshRenderer>()->GetMaterial(0);
    }
};

TEST_F(Brushes, TheWorkingCopyIsNeverTheMaterialsOwnMask) {
    const struct {
        const char* kind;
        int layer;
        bool startsBlack, shownAtBind, uploadedAtBind;
    } cases[] = {
        {"paint", 21, false, false, false},
        {"foam", 21, true, true, true},
        {"polish", 23, false, false, false},
        {"cleaner", 23, false, false, true},
    };
    const Color grey(0.4f, 0.4f, 0.4f, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(kSide, kSide, grey);
        const AnyTool any = Make(c.kind);
        any.tool->SetTextureObject(target.object, 1);
        const auto& copy = any.tool->WorkingCopy();
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, target.mask);
        EXPECT_EQ(target.object->Layer(), c.layer);
        const eng::Rgba8 black{0, 0, 0, 255};
        EXPECT_EQ(copy->GetPixel8(5, 7), c.startsBlack ? black : target.mask->GetPixel8(5, 7));
        EXPECT_EQ(Shown(target).GetTexture("_MaskTex") == copy, c.shownAtBind);
        EXPECT_EQ(copy->PendingRegion().Empty(), !c.uploadedAtBind);

        Aim(*any.tool, 64.5f, 64.5f, kSide, kSide);
        any.tool->StartPressed();
        Frames(1);
        EXPECT_EQ(Shown(target).GetTexture("_MaskTex"), copy);
        EXPECT_NE(copy->GetPixel8(64, 64), target.mask->GetPixel8(64, 64));
        // Neither the mask nor the shared material ever changes: the next shoe starts clean.
        EXPECT_EQ(target.mask->GetPixel8(64, 64), eng::ToRgba8(grey));
        EXPECT_EQ(target.material->GetTexture("_MaskTex"), target.mask);
    }
}

// Red written by one pass at pixel offsets from the hit's pixel, aimed at its centre.
TEST_F(Brushes, SoftDiscsRiseToTheirEdgesAndStopStrictlyInsideTheirRadius) {
    const struct {
        const char* kind;
        std::vector<std::tuple<int, int, int>> probes;  // dx, dy, red
    } cases[] = {
        // Radius 25, edge 20 to 30: cut at the rim before the edge ends.
        {"paint", {{0, 0, 255}, {20, 0, 255}, {24, 0, 166}, {-24, 0, 140}, {17, 17, 170}, {18, 18, 0}, {0, -25, 0}, {25, 0, 0}}},
        // Radius 28, edge from 30: every pixel reached is white.
        {"foam", {{27, 0, 255}, {-27, 0, 255}, {19, 19, 255}, {-19, -19, 255}, {20, 20, 0}, {0, 28, 0}}},
        // Radius 22, edge 10 to 25.
        {"cleaner", {{10, 0, 255}, {15, 0, 178}, {21, 0, 76}, {-21, 0, 59}, {15, 15, 76}, {16, 16, 0}, {0, 22, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(kSide, kSide);
        const AnyTool any = Make(c.kind);
        any.tool->SetTextureObject(target.object, 1);
        Aim(*any.tool, 64.5f, 64.5f, kSide, kSide);
        any.tool->StartPressed();
        Frames(1);
        for (const auto& [dx, dy, red] : c.probes) EXPECT_EQ(Red(*any.tool, 64 + dx, 64 + dy), red) << dx << "," << dy;
    }
}

// One pixel left to brush on a white mask: what a pass writes there, and whether it counts.
TEST_F(Brushes, AWriteCountsWhenItReachesPointNineNineAndARestampNeverCountsTwice) {
    const struct {
        const char* name;
        float fx, fy;  // where in the centre pixel the gun aims
        int dx, dy;    // the pixel's offset from the centre pixel
        uint8_t before;
        int passes;
        int counted, red;
    } cases[] = {
        {"fully inside", 0.5f, 0.5f, 0, 0, 0, 1, 1, 255},
        {"just reaching 0.99", 0.25f, 0.75f, 6, 20, 0, 1, 1, 253},
        {"just short of 0.99", 0.25f, 0.75f, 19, 8, 0, 1, 0, 252},
        {"0.992 raised to 1 counts again", 0.5f, 0.5f, 0, 0, 253, 1, 1, 255},
        {"already white is not written", 0.5f, 0.5f, 0, 0, 255, 1, 0, 255},
        {"a second pass at the same point", 0.5f, 0.5f, 0, 0, 0, 2, 1, 255},
        {"stored below what was written, passed again", 0.9072f, 0.5f, 21, 0, 0, 3, 1, 252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(kSide, kSide, {1, 1, 1, 1});
        target.mask->SetPixel8(64 + c.dx, 64 + c.dy, {c.before, c.before, c.before, 255});
        paintTool& gun = MakeTool<paintTool>();
        gun.SetTextureObject(target.object, 1);
        Aim(gun, 64 + c.fx, 64 + c.fy, kSide, kSide);
        gun.StartPressed();
        Frames(c.passes);
        EXPECT_EQ(gun.workPixels, c.counted);
        EXPECT_EQ(Red(gun, 64 + c.dx, 64 + c.dy), c.red);
    }
}

TEST_F(Brushes, ProgressFollowsEveryWriteAndRepeatsAfterThoseThatDoNotCount) {
    const Target target = MakeTarget(kSide, kSide);
    paintTool& gun = MakeTool<paintTool>();
    gun.SetTextureObject(target.object, 0.5f);
    const Listener& step = Listen(gun.OnFinishPaint, gun.OnProgressChange);
    Aim(gun, 64.5f, 64.5f, kSide, kSide);
    gun.StartPressed();
    Frames(1);
    int written = 0;
    for (const eng::Rgba8& p : gun.copyTex->Pixels8()) written += p.r > 0;
    ASSERT_EQ(static_cast<int>(step.progress.size()), written);
    EXPECT_TRUE(std::is_sorted(step.progress.begin(), step.progress.end()));
    EXPECT_EQ(step.progress.front(), 0);  // the disc starts at its faint left edge
    EXPECT_FLOAT_EQ(step.progress.back(), gun.workPixels / (0.5f * kSide * kSide));
    EXPECT_EQ(step.finishes, 0);
}

// The finish comes from inside the pass, at every write once the target is reached, until the
// handler unsubscribes; the pass goes on around it.
TEST_F(Brushes, TheFinishIsRaisedInsideThePassUntilTheHandlerUnsubscribes) {
    const Target target = MakeTarget(kSide, kSide);
    paintTool& gun = MakeTool<paintTool>();
    gun.SetTextureObject(target.object, 100.0f / (kSide * kSide));  // done at the 100th white pixel
    Listener& step = Listen(gun.OnFinishPaint, gun.OnProgressChange);
    Listener& other = Listen(gun.OnFinishPaint, gun.OnProgressChange);
    int countAtFinish = -1;
    step.onFinish = [&] {
        countAtFinish = gun.workPixels;
        gun.OnFinishPaint.Unsubscribe(&step, &Listener::Finish);
        gun.OnProgressChange.Unsubscribe(&step, &Listener::Progress);
    };
    Aim(gun, 64.5f, 64.5f, kSide, kSide);
    gun.StartPressed();
    Frames(1);
    EXPECT_EQ(step.finishes, 1);
    EXPECT_EQ(countAtFinish, 100);
    EXPECT_GT(gun.workPixels, 100);  // the rest of the disc was still counted
    EXPECT_GT(other.finishes, 1);    // raised at each later write
    EXPECT_EQ(other.progress.size(), step.progress.size());  // nothing but finishes after the target
}

// As the steps finish: the bound mask filled white from inside the pass. It is the copy, even in
// the first pass, and the pass end sends all of it.
TEST_F(Brushes, AHandlerThatFillsTheBoundMaskFillsTheCopy) {
    const Target target = MakeTarget(kSide, kSide);
    paintTool& gun = MakeTool<paintTool>();
    gun.SetTextureObject(target.object, 0);
    Listener& step = Listen(gun.OnFinishPaint, gun.OnProgressChange);
    step.onFinish = [&] {
        gun.OnFinishPaint.Unsubscribe(&step, &Listener::Finish);
        Shown(target).GetTexture("_MaskTex")->SetPixels(std::vector<Color>(kSide * kSide, Color(1, 1, 1, 1)));
    };
    Aim(gun, 64.5f, 64.5f, kSide, kSide);
    gun.StartPressed();
    Frames(1);
    EXPECT_EQ(step.finishes, 1);
    EXPECT_EQ(Shown(target).GetTexture("_MaskTex"), gun.copyTex);
    EXPECT_EQ(gun.copyTex->GetPixel8(0, 0).r, 255);
    const eng::PixelRect& sent = gun.copyTex->PendingRegion();
    EXPECT_EQ(sent.width * sent.height, kSide * kSide);
    EXPECT_EQ(target.mask->GetPixel8(0, 0).r, 0);
}

TEST_F(Brushes, AWinFractionOfZeroFinishesAtTheFirstWriteAndTheCleanerNeverReports) {
    const struct {
        const char* kind;
        int framesToFinish;  // 0: never
        int countAtFinish;
    } cases[] = {
        {"paint", 1, 0},
        {"foam", 1, 1},  // its disc is white to the rim, so the first write counts
        {"polish", 3, 1},  // its centre reaches white after 3 frames of 63 samples of 2/255
        {"cleaner", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(kSide, kSide);
        const AnyTool any = Make(c.kind);
        any.tool->SetTextureObject(target.object, 0);
        Listener& step = Listen(*any.finish, *any.progress);
        int frameOfFinish = 0, countAtFinish = -1;
        step.onFinish = [&] {
            frameOfFinish = static_cast<int>(eng::Engine::Get().FrameCount()) + 1;
            countAtFinish = any.tool->WorkPixels();
            any.finish->Unsubscribe(&step, &Listener::Finish);
        };
        Aim(*any.tool, 64.5f, 64.5f, kSide, kSide);
        any.tool->StartPressed();
        const int64_t first = eng::Engine::Get().FrameCount();
        Frames(6);
        EXPECT_EQ(step.finishes, c.framesToFinish ? 1 : 0);
        EXPECT_EQ(frameOfFinish ? frameOfFinish - first : 0, c.framesToFinish);
        if (c.framesToFinish) {
            EXPECT_EQ(countAtFinish, c.countAtFinish);
        }
        if (std::string(c.kind) == "cleaner") {
            EXPECT_TRUE(step.progress.empty());
            EXPECT_EQ(any.tool->WorkPixels(), 0);
        }
    }
}

TEST_F(Brushes, APassUploadsOnlyWhatItChangedAndDiscsWrapAtTheEdge) {
    const int w = 300, h = 200;  // not powers of two
    const Target target = MakeTarget(w, h);
    paintTool& gun = MakeTool<paintTool>();
    gun.SetTextureObject(target.object, 1);
    gun.StartPressed();
    Aim(gun, 50.5f, 100.5f, w, h);
    Frames(1);  // the first upload of a copy is all of it
    gun.copyTex->ClearPendingRegion();

    // Each spot is a touch of its own, so each pass stamps one disc.
    auto touch = [&](float px, float py) {
        gun.EndPressed();
        gun.StartPressed();
        Aim(gun, px, py, w, h);
    };
    touch(150.5f, 100.5f);
    Frames(1);
    const eng::PixelRect inner = gun.copyTex->PendingRegion();
    EXPECT_EQ(std::tie(inner.x, inner.y, inner.width, inner.height), std::make_tuple(126, 76, 49, 49));

    // Across the corner: the disc goes on at the opposite edges, and goes up as its four pieces.
    gun.copyTex->ClearPendingRegion();
    touch(2.5f, 3.5f);
    Frames(1);
    const std::vector<eng::PixelRect> pieces = gun.copyTex->PendingRegions();
    ASSERT_EQ(pieces.size(), 4u);
    int64_t sent = 0;
    for (const eng::PixelRect& r : pieces) sent += r.Area();
    EXPECT_EQ(sent, 49 * 49);
    for (auto [x, y] : {std::pair{280, 3}, std::pair{2, 181}, std::pair{285, 190}, std::pair{26, 3}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_GT(Red(gun, x, y), 0);
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const eng::PixelRect& r) { return r.Contains({x, y, 1, 1}); }));
    }
    EXPECT_EQ(Red(gun, 280, 3), 191);  // 22.5 pixels from the hit, across the edge
}

TEST_F(Brushes, ThePolisherAccumulatesRingSamplesRoundedHalfToEvenAndClampsAtTheEdge) {
    const struct {
        const char* name;
        int width, height;
        float px, py;
        int frames;
        std::vector<std::tuple<int, int, int>> probes;  // x, y, red
        int counted;
    } cases[] = {
        // Ring 0 puts all its 63 samples on the centre; ring 24's sample at angle 0 is alone on its pixel.
        {"one frame", 256, 256, 100.5f, 100.5f, 1, {{100, 100, 126}, {101, 100, 22}, {124, 100, 2}, {125, 100, 0}}, 0},
        {"two frames", 256, 256, 100.5f, 100.5f, 2, {{100, 100, 252}, {101, 100, 44}}, 0},
        {"the centre fills and counts once", 256, 256, 100.5f, 100.5f, 6, {{100, 100, 255}}, 1},
        // Ring 19 at angle 0.4 sums to exactly 4098.5 in single precision: it goes to the even 4098,
        // which ring 18 also reaches.
        {"a half goes to the even pixel", 4160, 64, 4081.5f, 20.5f, 1, {{4098, 27, 4}, {4099, 27, 0}}, 0},
        // The rings do not wrap: what falls off the left edge lands on column 0.
        {"clamped at the edge", 300, 200, 1.5f, 100.5f, 1, {{0, 100, 66}, {299, 100, 0}, {0, 120, 12}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(c.width, c.height);
        polishTool& polisher = MakeTool<polishTool>();
        polisher.SetTextureObject(target.object, 1);
        Aim(polisher, c.px, c.py, c.width, c.height);
        polisher.StartPressed();
        Frames(c.frames);
        for (const auto& [x, y, red] : c.probes) EXPECT_EQ(Red(polisher, x, y), red) << x << "," << y;
        EXPECT_EQ(polisher.workPixels, c.counted);
    }
}

TEST_F(Brushes, FoamColumnStripsAndTheShaderPointMode) {
    const int w = 64, h = 32;
    const struct {
        const char* name;
        foamTool::workType mode;
        float px, py;
        int passes;
        std::vector<std::tuple<int, int, int>> probes;  // x, y, red
        int counted;
    } cases[] = {
        {"a strip from the bottom row", foamTool::workType::arrayPixel, 10.5f, 5.5f, 3,
         {{10, 0, 255}, {13, 15, 255}, {14, 0, 0}, {10, 16, 0}}, 1},
        // Above the strip the tested pixel stays black, so every pass counts another strip.
        {"tested above the strip", foamTool::workType::arrayPixel, 20.5f, 20.5f, 3, {{20, 0, 255}, {20, 20, 0}}, 3},
        {"narrowed at the right edge", foamTool::workType::arrayPixel, 62.5f, 5.5f, 1,
         {{62, 0, 255}, {63, 15, 255}, {0, 0, 0}}, 1},
        {"shader point writes nothing", foamTool::workType::shaderPoint, 10.5f, 5.5f, 3, {{10, 5, 0}, {10, 0, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(w, h);
        foamTool& sponge = MakeTool<foamTool>();
        sponge.myWorkType = c.mode;
        sponge.blockWidth = 4;
        sponge.blockHeight = 16;
        sponge.SetTextureObject(target.object, 0.5f);
        EXPECT_EQ(sponge.startPixels, w);  // columns, not pixels
        EXPECT_EQ(sponge.whiteCols.size(), 64u);
        const Listener& step = Listen(sponge.OnFinishFoam, sponge.OnProgressChange);
        Aim(sponge, c.px, c.py, w, h);
        sponge.StartPressed(false);
        Frames(c.passes);
        for (const auto& [x, y, red] : c.probes) EXPECT_EQ(Red(sponge, x, y), red) << x << "," << y;
        EXPECT_EQ(sponge.workPixels, c.counted);
        ASSERT_EQ(static_cast<int>(step.progress.size()), c.counted);
        if (c.counted) {
            EXPECT_FLOAT_EQ(step.progress.back(), c.counted / (0.5f * w));
        }
        EXPECT_EQ(target.object->GetComponent<eng::MeshRenderer>()->GetMaterial(0).GetTexture("_MaskTex"), sponge.copyTex);
    }
}

TEST_F(Brushes, OnlyAMeshColliderWithARendererInTheBrushLayerIsBrushed) {
    enum class Fault { none, otherLayer, boxCollider, noRenderer, blockedByOtherLayer, sameLayerInFront, unbound, noMask };
    const struct {
        const char* name;
        Fault fault;
        bool brushed;
    } cases[] = {
        {"the bound target", Fault::none, true},
        {"moved to another layer", Fault::otherLayer, false},
        {"a box collider", Fault::boxCollider, false},
        {"no renderer", Fault::noRenderer, false},
        {"something nearer in another layer", Fault::blockedByOtherLayer, false},
        {"pressed before binding", Fault::unbound, false},
        {"a target without a mask", Fault::noMask, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().Shutdown();
        eng::ClearCapturedLog();
        const Target target = MakeTarget(kSide, kSide, {0, 0, 0, 1}, c.fault == Fault::boxCollider ? Shape::box : Shape::mesh);
        paintTool& gun = MakeTool<paintTool>();
        if (c.fault == Fault::noRenderer) eng::Destroy(target.object->GetComponent<eng::MeshRenderer>());
        if (c.fault == Fault::noMask) Shown(target).SetTexture("_MaskTex", nullptr);
        if (c.fault == Fault::blockedByOtherLayer) MakeTarget(kSide, kSide, {0, 0, 0, 1}, Shape::mesh, "Lace", -0.5f);
        Frames(1);  // a removed renderer is gone
        if (c.fault != Fault::unbound && c.fault != Fault::noRenderer) gun.SetTextureObject(target.object, 1);
        if (c.fault == Fault::noRenderer) gun.copyTex = std::make_shared<eng::Texture>(kSide, kSide, Color(0, 0, 0, 1));
        if (c.fault == Fault::otherLayer) target.object->SetLayer(5);
        Aim(gun, 64.5f, 64.5f, kSide, kSide);
        gun.StartPressed();
        Frames(1);
        EXPECT_EQ(gun.copyTex && Red(gun, 64, 64) == 255, c.brushed);
        EXPECT_EQ(gun.workPixels > 0, c.brushed);
        if (c.fault == Fault::unbound || c.fault == Fault::noMask) {
            EXPECT_TRUE(LogContains("paintTool"));
        }
    }

    // Another object of the layer in front takes the stroke, and the copy with it.
    eng::Engine::Get().Shutdown();
    const Target bound = MakeTarget(kSide, kSide);
    const Target front = MakeTarget(kSide, kSide, {0, 0, 0, 1}, Shape::mesh, "Tongue", -0.5f);
    front.object->SetLayer(21);
    paintTool& gun = MakeTool<paintTool>();
    gun.SetTextureObject(bound.object, 1);
    Aim(gun, 64.5f, 64.5f, kSide, kSide);
    gun.StartPressed();
    Frames(1);
    EXPECT_EQ(Shown(front).GetTexture("_MaskTex"), gun.copyTex);
    EXPECT_EQ(Shown(bound).GetTexture("_MaskTex"), bound.mask);
}

TEST_F(Brushes, APressSwitchesItsEmitterAndTheHeadRidesOnTheSurface) {
    const struct {
        const char* kind;
        const char* emitter;
        float headOffset;  // 0: the head stays where it is
    } cases[] = {
        {"paint", "Spray", 0},
        {"foam", "Suds", 0},
        {"foam water", "Water", 0},
        {"polish", "Sparkle", 0.1f},
        {"cleaner", "Drops", 0.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(kSide, kSide);
        target.object->transform().SetEulerAngles({0, 20, 0});  // the surface is not square to the ray
        const std::string kind = c.kind;
        const AnyTool any = Make(kind.substr(0, kind.find(' ')));
        any.tool->SetTextureObject(target.object, 1);
        any.tool->transform().SetPosition({0.1f, 0.05f, -1});
        auto* foam = dynamic_cast<foamTool*>(any.tool);
        auto press = [&](bool on) {
            if (foam) on ? foam->StartPressed(kind == "foam water") : foam->EndPressed(kind == "foam water");
            else on ? any.tool->StartPressed() : any.tool->EndPressed();
        };
        const auto emitting = [&](const char* name) {
            return any.tool->transform().Find(name)->gameObject().GetComponent<eng::ParticleSystem>()->emitting;
        };
        eng::Transform* head = any.tool->transform().Find("Head");
        const eng::Vec3 headBefore = head->Position();
        press(true);
        EXPECT_TRUE(emitting(c.emitter));
        if (foam) {
            EXPECT_FALSE(emitting(kind == "foam water" ? "Suds" : "Water"));
        }
        Frames(1);
        eng::physics::RaycastHit hit;
        ASSERT_TRUE(eng::physics::Raycast(any.tool->transform().Position(), any.tool->transform().Forward(), hit));
        const eng::Vec3 expected = c.headOffset > 0 ? hit.point - any.tool->transform().Forward() * c.headOffset : headBefore;
        EXPECT_LT(glm::distance(head->Position(), expected), 1e-5f);
        press(false);
        EXPECT_FALSE(emitting(c.emitter));
        EXPECT_FALSE(any.tool->IsPressed());
    }

    // The cleaner's Init seats its head once, before any press; a target of another layer does not.
    eng::Engine::Get().Shutdown();
    const Target sole = MakeTarget(kSide, kSide);
    cleanerTool& cleaner = MakeTool<cleanerTool>();
    cleaner.transform().SetPosition({0, 0, -1});
    eng::Transform& head = *cleaner.transform().Find("Head");
    cleaner.Init();
    EXPECT_EQ(head.Position(), eng::Vec3(0, 0, -1));  // the sole is not in layer 23 until bound
    cleaner.SetTextureObject(sole.object, 0);
    cleaner.Init();
    EXPECT_LT(glm::distance(head.Position(), eng::Vec3(0, 0, -0.04f)), 1e-5f);
    EXPECT_EQ(cleaner.workPixels, 0);
}

TEST_F(Brushes, ASentOffToolDriftsAlongTheCameraStillWorkingAndIsGoneASecondLater) {
    eng::GameObject* camera = eng::CurrentScene().CreateObject("Camera");
    camera->transform().SetEulerAngles({0, 0, 30});
    auto* game = eng::CurrentScene().CreateObject("Game")->AddComponent<gameManager>();
    game->myCamObj = camera;
    const Target target = MakeTarget(kSide, kSide);
    paintTool& gun = MakeTool<paintTool>();
    gun.transform().SetEulerAngles({0, 0, 90});  // the drift is taken in the tool's own axes
    gun.SetTextureObject(target.object, 1);
    Listener& step = Listen(gun.OnFinishPaint, gun.OnProgressChange);
    Aim(gun, 64.5f, 64.5f, kSide, kSide);
    const eng::Vec3 start = gun.transform().Position();
    const eng::Handle<eng::GameObject> object = &gun.gameObject();
    gun.StartPressed();
    gun.MoveMeOutAndDestroy();
    EXPECT_TRUE(gun.IsMovingOut());
    Frames(30, 1.0f / 60);
    // The camera's right taken in the tool's own axes: the tool's rotation applied to it.
    const eng::Vec3 drift = gun.transform().TransformDirection(camera->transform().Right()) * 0.5f;
    EXPECT_GT(drift.y, 0.4f);
    EXPECT_LT(glm::distance(gun.transform().Position(), start + drift), 1e-4f);
    EXPECT_GT(gun.workPixels, 0);  // pressed, so still painting on the way out
    Frames(29);
    EXPECT_TRUE(object);
    Frames(2);
    EXPECT_FALSE(object);
    const size_t reports = step.progress.size();
    Frames(2);
    EXPECT_EQ(step.progress.size(), reports);
}

TEST_F(Brushes, AToolDestroyedByAHandlerFinishesItsPassAndGoes) {
    const Target target = MakeTarget(kSide, kSide);
    foamTool& sponge = MakeTool<foamTool>();
    sponge.SetTextureObject(target.object, 0);
    Listener& step = Listen(sponge.OnFinishFoam, sponge.OnProgressChange);
    const eng::Handle<eng::GameObject> object = &sponge.gameObject();
    step.onFinish = [&] {
        sponge.OnFinishFoam.Unsubscribe(&step, &Listener::Finish);
        sponge.ResetEvents();
        sponge.DestroyMe();
    };
    Aim(sponge, 64.5f, 64.5f, kSide, kSide);
    sponge.StartPressed(false);
    const std::shared_ptr<eng::Texture> copy = sponge.copyTex;
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(step.finishes, 1);
    EXPECT_TRUE(step.progress.empty());  // the lists were emptied at the first write
    EXPECT_EQ(copy->GetPixel8(64 + 27, 64).r, 255);  // the disc was stamped to its end
    Frames(2);
}

}  // namespace brushes_test
