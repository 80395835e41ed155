// The shipped brush templates, made by the game's own tool table: each carries its brush with
// settings that work, its emitters switched off, no collider in the way of its own ray, and it
// marks a target at its first pass.
#include <gmock/gmock.h>

#include <string>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "repair/gameplay_manager.h"
#include "support/engine_fixture.h"
#include "tools/brush_fixture.h"

namespace brush_templates_test {

using GM = gameplayManager;

class ShippedBrushes : public brush_test::BrushTest {
protected:
    void SetUp() override {
        BrushTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        eng::Engine::Get().LoadSceneNow("Game");
        Frames(1);
    }
    // Far above the shop, so nothing of it comes between a tool and its target.
    static constexpr float kHeight = 50;
    static eng::GameObject* Make(GM::GameTools tool) {
        return gameplayManager::Instance->GenerateToolObject(tool, {0, kHeight, -1}, {0, 0, 0});
    }
    // A referenced object must be part of the clone, not of the template.
    static void ExpectInside(const eng::GameObject* tool, const eng::Handle<eng::GameObject>& part, const char* field) {
        ASSERT_TRUE(part) << field;
        EXPECT_TRUE(part->transform().IsChildOf(&tool->transform())) << field;
    }
    static void ExpectEmitterOff(const eng::GameObject* tool, const eng::Handle<eng::GameObject>& emitter, const char* field) {
        ExpectInside(tool, emitter, field);
        const auto* particles = emitter->GetComponentInChildren<eng::ParticleSystem>(true);
        ASSERT_TRUE(particles) << field;
        EXPECT_FALSE(particles->emitting) << field;
        EXPECT_GT(particles->rate, 0) << field;
    }
};

TEST_F(ShippedBrushes, EachLoadsFromTheToolTableAndBrushesItsTarget) {
    const struct {
        GM::GameTools tool;
        float headOffset;  // 0: no head seated on the surface
    } cases[] = {{GM::GameTools::paint_Gus, 0}, {GM::GameTools::foamTool, 0},
                 {GM::GameTools::polishTool, 0.1f}, {GM::GameTools::cleanerTool, 0.04f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        eng::GameObject* object = Make(c.tool);
        ASSERT_TRUE(object);
        auto* brush = object->GetComponent<textureBrush>();
        ASSERT_TRUE(brush);
        EXPECT_TRUE(object->GetComponentsInChildren<eng::Collider>(true).empty());  // the tool's own ray must pass

        eng::Handle<eng::GameObject> head;
        if (auto* gun = dynamic_cast<paintTool*>(brush)) {
            EXPECT_EQ(c.tool, GM::GameTools::paint_Gus);
            EXPECT_GE(gun->radiusCast, 8);
            EXPECT_LE(gun->radiusCast, 64);
            ExpectEmitterOff(object, gun->particleEffect, "particleEffect");
            head = gun->meshObj;
        } else if (auto* sponge = dynamic_cast<foamTool*>(brush)) {
            EXPECT_EQ(c.tool, GM::GameTools::foamTool);
            EXPECT_EQ(sponge->myWorkType, foamTool::workType::circlePixel);
            EXPECT_GE(sponge->circleRadius, 8);
            EXPECT_LE(sponge->circleRadius, 64);
            EXPECT_GE(sponge->blockWidth, 1);
            EXPECT_GE(sponge->blockHeight, 1);
            EXPECT_LE(sponge->blockHeight, 512);  // the smallest mask the sponge is bound to
            ExpectEmitterOff(object, sponge->foamParticleEffect, "foamParticleEffect");
            ExpectEmitterOff(object, sponge->waterParticleEffect, "waterParticleEffect");
        } else if (auto* polisher = dynamic_cast<polishTool*>(brush)) {
            EXPECT_EQ(c.tool, GM::GameTools::polishTool);
            EXPECT_GE(polisher->radiusCast, 8);
            EXPECT_LE(polisher->radiusCast, 64);
            // Each sample must gain at least one stored step even at 144 frames a second.
            EXPECT_GE(polisher->polishSpeed / 144, 0.5f / 255);
            ExpectEmitterOff(object, polisher->particleObject, "particleObject");
            head = polisher->meshObj;
        } else {
            auto* cleaner = dynamic_cast<cleanerTool*>(brush);
            ASSERT_TRUE(cleaner);
            EXPECT_EQ(c.tool, GM::GameTools::cleanerTool);
            EXPECT_GE(cleaner->radiusCast, 8);
            EXPECT_LE(cleaner->radiusCast, 64);
            ExpectEmitterOff(object, cleaner->particleObject, "particleObject");
            head = cleaner->meshObj;
        }
        if (head) {
            ExpectInside(object, head, "meshObj");
            EXPECT_TRUE(head->GetComponentInChildren<eng::MeshRenderer>());
        }

        const Target target = MakeTarget(512, 512);
        target.object->transform().SetPosition({0, kHeight, 0});
        brush->SetTextureObject(target.object, 0.5f);
        brush->StartPressed();
        Frames(1);
        EXPECT_GT(brush->WorkingCopy()->GetPixel8(256, 256).r, 0);
        if (c.headOffset > 0) {
            EXPECT_NEAR(head->transform().Position().z, -c.headOffset, 1e-4f);
        }
        brush->EndPressed();
        eng::Destroy(object);
        eng::Destroy(target.object);
        Frames(1);
    }
}

// The chosen colour tints the gun's paint cup and its mist, on this gun only.
TEST_F(ShippedBrushes, TheGunShowsThePaintColourOnItsCupAndMist) {
    eng::GameObject* object = Make(GM::GameTools::paint_Gus);
    ASSERT_TRUE(object);
    paintTool& gun = *object->GetComponent<paintTool>();
    auto* renderer = gun.meshObj->GetComponent<eng::MeshRenderer>();
    ASSERT_GE(renderer->MaterialCount(), 4u);
    const auto* mesh = gun.meshObj->GetComponent<eng::MeshFilter>()->SharedMesh().get();
    EXPECT_GE(mesh->SubMeshCount(), 4u);  // each material draws its own part
    const std::shared_ptr<eng::Material> asset = renderer->SharedMaterials()[paintTool::kPaintSlot];
    const eng::Color before = asset->color();
    const eng::Color blue(0.2f, 0.5f, 0.9f, 1);
    gun.SetSprayColor(blue);
    EXPECT_EQ(renderer->GetMaterial(paintTool::kPaintSlot).color(), blue);
    EXPECT_EQ(gun.particleEffect->GetComponentInChildren<eng::ParticleSystem>(true)->startColor, blue);
    EXPECT_EQ(asset->color(), before);
}

// The viewing scene: every tool at work on its card.
TEST_F(ShippedBrushes, TheToolBenchShowsEachToolMarkingItsCard) {
    eng::Engine::Get().LoadSceneNow("ToolBench");
    Frames(30);
    int tools = 0;
    eng::CurrentScene().ForEachComponent([&](eng::Component& c) {
        auto* brush = dynamic_cast<textureBrush*>(&c);
        if (!brush) return;
        SCOPED_TRACE(c.gameObject().Name());
        if (c.gameObject().Name() == "GunPortrait") return;  // idle, for its looks
        ++tools;
        ASSERT_TRUE(brush->WorkingCopy());
        const auto& pixels = brush->WorkingCopy()->Pixels8();
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](const eng::Rgba8& p) { return p.r > 128; }));
        bool emitting = false;
        for (auto* p : c.gameObject().GetComponentsInChildren<eng::ParticleSystem>()) emitting |= p->emitting;
        EXPECT_TRUE(emitting);
    });
    EXPECT_EQ(tools, 5);
}

// A stamp's size is paid for every pass (a disc of radius r touches (2r + 1)^2 pixels, a strip is
// allocated whole): a template asking for more than a mask can hold is refused at its load.
class BrushTemplateLimits : public testing_support::EngineTest {};

TEST_F(BrushTemplateLimits, AStampLargerThanAnyMaskIsALoadErrorNamingTheField) {
    const struct {
        const char* tool;
        const char* fields;
        const char* error;  // empty: it loads
    } cases[] = {
        {"paintTool", R"("radiusCast": 25)", ""},
        {"paintTool", R"("radiusCast": 1e10)", "radiusCast"},
        {"paintTool", R"("radiusCast": 50000)", "radiusCast"},
        {"polishTool", R"("radiusCast": 3e9)", "radiusCast"},
        {"cleanerTool", R"("radiusCast": 1e10)", "radiusCast"},
        {"foamTool", R"("circleRadius": 40, "blockWidth": 8, "blockHeight": 64)", ""},
        {"foamTool", R"("circleRadius": 2000000000)", "circleRadius"},
        {"foamTool", R"("blockWidth": 100000, "blockHeight": 100000)", "blockWidth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.fields);
        WriteAsset("Resources/Brush.json", std::string(R"({"type": "Prefab", "root": {"name": "Brush", "components": [{"type": ")") +
                                               c.tool + R"(", )" + c.fields + "}]}}");
        eng::assets::ClearCache();
        std::string error;
        try {
            eng::assets::LoadOrThrow(eng::Prefab::StaticType(), "Brush");
        } catch (const eng::LoadError& e) {
            error = e.what();
        }
        if (!*c.error) EXPECT_EQ(error, "");
        else EXPECT_THAT(error, testing::AllOf(testing::HasSubstr("Brush.json"), testing::HasSubstr(c.error)));
    }
}

}  // namespace brush_templates_test
