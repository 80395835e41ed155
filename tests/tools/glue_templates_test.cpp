// The shipped glue tools, as the catalogue of the game scene makes them.
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "repair/gameplay_manager.h"
#include "support/engine_fixture.h"
#include "tools/glue/glue_tool.h"
#include "tools/glue/glue_tool2.h"

namespace glue_templates_test {

// Loads the game scene from the shipped assets and asks its gameplayManager for one tool of each
// glue kind. Both kinds go through the same check of their drawable parts; only the applicator
// goes on to the checks of its spray. The asset root is set before the scene loads, and the
// catalogue is read only after that.
class GlueTemplates : public testing_support::EngineTest {};

TEST_F(GlueTemplates, TheCatalogueMakesEachGlueToolWithItsPartsWired) {
    eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    eng::Engine::Get().LoadSceneNow("Game");
    const gameplayManager& catalogue = *gameplayManager::Instance;
    for (const auto kind : {gameplayManager::GameTools::glueTool, gameplayManager::GameTools::glueTool2}) {
        SCOPED_TRACE(static_cast<int>(kind));
        eng::GameObject* tool = catalogue.GenerateToolObject(kind, {0, 1, 0}, {0, 0, 0});
        ASSERT_NE(tool, nullptr);
        const auto renderers = tool->GetComponentsInChildren<eng::MeshRenderer>();
        EXPECT_GE(renderers.size(), 3u);
        bool glossy = false;
        for (const eng::MeshRenderer* r : renderers) {
            const eng::MeshFilter* filter = r->gameObject().GetComponent<eng::MeshFilter>();
            // The null checks run left to right before the triangles are read. A failed ASSERT
            // leaves the whole test, so a broken first kind keeps the second from being tried.
            ASSERT_TRUE(filter && filter->DrawnMesh() && !filter->DrawnMesh()->triangles.empty()) << r->gameObject().Name();
            ASSERT_TRUE(r->DrawnMaterial(0)) << r->gameObject().Name();
            // Accumulates over the renderers, so one glossy part is enough.
            glossy |= r->DrawnMaterial(0)->shader == "glossy";
        }
        EXPECT_TRUE(glossy);  // the glue itself shows on every tool
        if (kind == gameplayManager::GameTools::glueTool) {
            EXPECT_NE(tool->GetComponent<glueTool>(), nullptr);
            continue;
        }
        const glueTool2* applicator = tool->GetComponent<glueTool2>();
        ASSERT_NE(applicator, nullptr);
        const eng::GameObject* spray = applicator->myParticle.Get();
        ASSERT_NE(spray, nullptr);
        EXPECT_TRUE(spray->transform().IsChildOf(&tool->transform()));  // the clone's own spray
        ASSERT_NE(spray->GetComponent<eng::ParticleSystem>(), nullptr);
        // A fresh applicator must be silent, because spraying starts with ActivateWork.
        EXPECT_FALSE(spray->GetComponent<eng::ParticleSystem>()->emitting);
        // For a unit vector, y below -0.99 means within about 8 degrees of straight down.
        EXPECT_LT(spray->transform().Forward().y, -0.99f);  // spraying down, where the ray looks
    }
}

}  // namespace glue_templates_test
