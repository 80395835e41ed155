/*
 * Checks how renderers and mesh filters divide shared assets from private copies, and how a
 * material asset reads back. Asking for GetMaterial or GetMesh gives the component a copy of its
 * own, which it draws from then on, while the shared accessors leave it on the common object. The
 * tests tell the two apart by comparing addresses and by changing one side and reading the other.
 */
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace materials_test {

class RendererMaterials : public ::testing::Test {
protected:
    void SetUp() override {
        // Both renderers start on this one red material, so a colour seen on one but not on the
        // other shows that a copy was made.
        shared = std::make_shared<eng::Material>("lit");
        shared->SetColor(eng::Color(1, 0, 0, 1));
        a = Make("A");
        b = Make("B");
    }
    void TearDown() override { eng::Engine::Get().Shutdown(); }
    eng::MeshRenderer* Make(const char* name) {
        auto* r = eng::CurrentScene().CreateObject(name)->AddComponent<eng::MeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    }
    std::shared_ptr<eng::Material> shared;
    eng::MeshRenderer* a = nullptr;
    eng::MeshRenderer* b = nullptr;
};

TEST_F(RendererMaterials, OwnCopyChangesOnlyThatRenderer) {
    a->GetMaterial().SetColor(eng::Color(0, 1, 0, 1));
    EXPECT_EQ(a->DrawnMaterial(0)->color(), eng::Color(0, 1, 0, 1));
    EXPECT_EQ(shared->color(), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(b->DrawnMaterial(0), shared.get());
    // Made once and kept.
    EXPECT_EQ(&a->GetMaterial(), a->Materials()[0].get());
    EXPECT_EQ(a->SharedMaterial(), shared);
}

TEST_F(RendererMaterials, SharedChangeReachesEveryRendererWithoutACopy) {
    // Called for its side effect alone. The copy is taken while the material is red, so b stays
    // red when the shared one turns blue.
    b->GetMaterial();  // b has its own copy from before the change
    a->SharedMaterials()[0]->SetColor(eng::Color(0, 0, 1, 1));
    EXPECT_EQ(a->DrawnMaterial(0)->color(), eng::Color(0, 0, 1, 1));
    EXPECT_EQ(b->DrawnMaterial(0)->color(), eng::Color(1, 0, 0, 1));
}

TEST_F(RendererMaterials, AssigningReplacesTheCopyAndClonesStartFromWhatIsDrawn) {
    a->GetMaterial().SetColor(eng::Color(0, 1, 0, 1));
    eng::GameObject* clone = eng::Instantiate(a->gameObject());
    auto* copy = clone->GetComponent<eng::MeshRenderer>();
    // The clone starts from a's green copy, not from the red shared material, and then turns
    // yellow without touching a.
    EXPECT_EQ(copy->DrawnMaterial(0)->color(), eng::Color(0, 1, 0, 1));
    copy->GetMaterial().SetColor(eng::Color(1, 1, 0, 1));
    EXPECT_EQ(a->DrawnMaterial(0)->color(), eng::Color(0, 1, 0, 1));

    auto other = std::make_shared<eng::Material>("unlit");
    a->SetSharedMaterial(other);
    EXPECT_EQ(a->DrawnMaterial(0), other.get());
    // Assigning dropped the green copy, so this call makes a fresh one, again distinct from the
    // material just assigned.
    EXPECT_NE(&a->GetMaterial(), other.get());
}

TEST(MeshFilter, OwnInstanceIsACopyTheSharedMeshKeeps) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    eng::MeshFilter filter;
    filter.SetSharedMesh(mesh);
    // Until GetMesh is called the filter draws the shared mesh itself; the write below lands in
    // the copy, and the shared vertex stays at zero.
    EXPECT_EQ(filter.DrawnMesh(), mesh.get());
    filter.GetMesh().vertices[0] = {5, 5, 5};
    EXPECT_EQ(&filter.GetMesh(), filter.DrawnMesh());
    EXPECT_EQ(mesh->vertices[0], eng::Vec3(0));
}

TEST(MaterialFile, PropertiesTakeTheirKindFromTheValue) {
    auto m = eng::Load<eng::Material>("RenderTest/Teal");
    // A failed load ends the test here, before the pointer is used.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, "maskShine");
    EXPECT_EQ(m->color(), eng::Color(0.20f, 0.60f, 0.62f, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Shine"), 0.8f);
    EXPECT_FALSE(m->HasProperty("_MaskTex"));
}

}  // namespace materials_test
