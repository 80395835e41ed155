// A finger moving fast between frames: the brushes draw the whole way it swept, break the line
// where the ray left the target or the mask jumps, and keep what is time-based time-based.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "tools/brush_fixture.h"

namespace brush_strokes_test {

using brush_test::BrushTest;

constexpr int kSide = 256;
constexpr float kRow = 128.5f;

class BrushStrokes : public BrushTest {
protected:
    // Sweeps the tool along the row from `fromX` to `toX` (pixels of a kSide mask on the fixture's
    // quad) in `seconds`, one pass a frame.
    static void Sweep(textureBrush& tool, float fromX, float toX, float seconds, float dt) {
        const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-3f));
        for (int k = 0; k <= frames; ++k) {
            const float along = std::min(1.0f, static_cast<float>(k) / static_cast<float>(frames));
            Aim(tool, fromX + (toX - fromX) * along, kRow, kSide, kSide);
            Frames(1, dt);
        }
    }
    static int Count(const textureBrush& tool, int atLeast) {
        int n = 0;
        for (const eng::Rgba8& p : tool.WorkingCopy()->Pixels8()) n += p.r >= atLeast;
        return n;
    }
    // A target of strips side by side along x, each with its own u at its left edge (v runs over
    // the whole mask): a hole between strips, or a jump of u from one to the next, is a seam. As
    // `parts`, each strip is an object of its own in the brush's layer, as the pieces of an upper are.
    struct Strip {
        float left, right, u;
    };
    std::vector<eng::GameObject*> MakeStrips(const std::vector<Strip>& strips, bool parts) {
        auto mesh = std::make_shared<eng::Mesh>();
        std::vector<eng::GameObject*> objects;
        auto place = [&] {
            mesh->RecalculateNormals();
            const Target target = MakeTarget(kSide, kSide);
            target.object->SetLayer(textureBrush::kPaintLayer);
            target.object->GetComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
            target.object->GetComponent<eng::MeshCollider>()->SetMesh(mesh);
            objects.push_back(target.object);
            mesh = std::make_shared<eng::Mesh>();
        };
        for (const Strip& s : strips) {
            const auto base = static_cast<int>(mesh->vertices.size());
            const float uRight = s.u + (s.right - s.left);
            mesh->vertices.insert(mesh->vertices.end(), {{s.left, -0.5f, 0}, {s.left, 0.5f, 0}, {s.right, 0.5f, 0}, {s.right, -0.5f, 0}});
            mesh->uv.insert(mesh->uv.end(), {{s.u, 0}, {s.u, 1}, {uRight, 1}, {uRight, 0}});
            for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
            if (parts) place();
        }
        if (!parts) place();
        return objects;
    }
};

TEST_F(BrushStrokes, AFastFingerLeavesAWholeLineCountedOnceAtAnyFrameRate) {
    for (const float dt : {1.0f / 60, 1.0f / 25, 1.0f / 15}) {
        for (const char* kind : {"paint", "foam", "cleaner"}) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(dt));
            eng::Engine::Get().Shutdown();
            const Target target = MakeTarget(kSide, kSide);
            textureBrush* tool = nullptr;
            if (std::string(kind) == "paint") tool = &MakeTool<paintTool>();
            else if (std::string(kind) == "foam") tool = &MakeTool<foamTool>();
            else tool = &MakeTool<cleanerTool>();
            tool->SetTextureObject(target.object, 1);
            tool->StartPressed();
            // 176 pixels in a fifth of a second: 59 a frame at 15 frames a second, more than a disc across.
            Sweep(*tool, 40.5f, 216.5f, 0.2f, dt);
            for (int x = 40; x <= 216; ++x) ASSERT_EQ(Red(*tool, x, 128), 255) << x;
            EXPECT_EQ(Red(*tool, 250, 128), 0);  // nothing past the end
            if (std::string(kind) == "cleaner") continue;
            // Every pixel written done is counted, each once (give or take a pixel raised from just
            // done to white by the next frame's line).
            const int done = Count(*tool, 253);
            EXPECT_GE(tool->WorkPixels(), done);
            EXPECT_LE(tool->WorkPixels(), Count(*tool, 252) + done / 100);
        }
    }
}

TEST_F(BrushStrokes, ThePolishOfASweepDependsOnTheTimeSpentNotOnTheFrameRate) {
    constexpr float kSeconds = 0.2f;  // 59 pixels a frame at 15 frames a second, more than the rings across
    for (const float dt : {1.0f / 60, 1.0f / 25, 1.0f / 15}) {
        SCOPED_TRACE(dt);
        eng::Engine::Get().Shutdown();
        const Target target = MakeTarget(kSide, kSide);
        polishTool& polisher = MakeTool<polishTool>();
        polisher.SetTextureObject(target.object, 1);
        polisher.StartPressed();
        Sweep(polisher, 40.5f, 216.5f, kSeconds, dt);
        // The first pass polishes for its own frame too, so the sweep lasts one frame longer.
        const float seconds = kSeconds + dt;
        int64_t total = 0;
        for (const eng::Rgba8& p : polisher.copyTex->Pixels8()) total += p.r;
        const double samples = 63.0 * polisher.radiusCast;
        EXPECT_NEAR(static_cast<double>(total), seconds * polisher.polishSpeed * samples * 255, 0.04 * total);
        // And none of it in beads: the middle of the line is polished all along.
        for (int x = 40; x <= 216; ++x) ASSERT_GT(Red(polisher, x, 128), 0) << x;
    }
}

TEST_F(BrushStrokes, ALineCrossesPartsButBreaksWhereTheRayLeftTheTargetOrTheMaskJumps) {
    const struct {
        const char* name;
        std::vector<Strip> strips;
        bool parts;
        std::vector<float> finger;  // world x of the tool, a frame each, a fifteenth of a second apart
        std::vector<int> painted, untouched;  // pixel columns on the row
    } cases[] = {
        // A hole from -0.15 to 0.15 (columns 90 to 166): the sweep's rays miss there.
        {"across a hole in one frame", {{-0.5f, -0.15f, 0}, {0.15f, 0.5f, 0.65f}}, false, {-0.27f, 0.28f}, {60, 100, 200}, {120, 128, 136}},
        {"a frame off the target", {{-0.5f, -0.15f, 0}, {0.15f, 0.5f, 0.65f}}, false, {-0.27f, 0, 0.28f}, {60, 200}, {100, 128}},
        // Touching strips whose u jumps by a quarter of the mask: the line stops at the seam.
        {"across a seam", {{-0.5f, 0, 0}, {0, 0.25f, 0.75f}}, false, {-0.3f, 0.2f}, {52, 120, 200, 250}, {160}},
        // Across a narrow middle part that only the rays between the two frames meet.
        {"onto the next parts, whose u goes on", {{-0.5f, -0.1f, 0}, {-0.1f, 0.1f, 0.4f}, {0.1f, 0.5f, 0.6f}}, true, {-0.3f, 0.3f}, {52, 100, 128, 160, 204}, {}},
        {"onto the next part, whose u jumps", {{-0.5f, 0, 0}, {0, 0.25f, 0.75f}}, true, {-0.3f, 0.2f}, {52, 120, 200, 250}, {160}},
        // The halves swapped: u goes from 1 back to 0 at x = 0, and the line goes on across the
        // mask's wrapped edge, not the long way through its middle.
        {"across the wrapped edge", {{-0.5f, 0, 0.5f}, {0, 0.5f, 0}}, false, {-0.3f, 0.3f}, {60, 180, 250, 0, 5, 70}, {128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine::Get().Shutdown();
        const std::vector<eng::GameObject*> parts = MakeStrips(c.strips, c.parts);
        paintTool& gun = MakeTool<paintTool>();
        gun.SetTextureObject(parts.front(), 1);
        gun.StartPressed();
        for (const float x : c.finger) {
            gun.transform().SetPosition({x, kRow / kSide - 0.5f, -1});
            Frames(1, 1.0f / 15);
        }
        for (const int x : c.painted) EXPECT_EQ(Red(gun, x, 128), 255) << x;
        for (const int x : c.untouched) EXPECT_EQ(Red(gun, x, 128), 0) << x;
        if (c.parts) {  // every part the stroke met shows the copy
            for (eng::GameObject* part : parts)
                EXPECT_EQ(part->GetComponent<eng::MeshRenderer>()->GetMaterial(0).GetTexture("_MaskTex"), gun.copyTex) << part->Name();
        }
    }
}

}  // namespace brush_strokes_test
