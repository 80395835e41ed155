#pragma once
// A glue layer as the steps use one: a 40 x 40 grid of local units (a vertex every 2 units, 441 in
// all), local z out of the surface, turned so that z points up, scaled to 0.4 m across, on layer 24.
#include <gtest/gtest.h>

#include "geometry/glue_mesh.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace glue_test {

inline constexpr int kCells = 20;
inline constexpr int kVertices = (kCells + 1) * (kCells + 1);

struct GlueLayer {
    eng::GameObject* object = nullptr;
    glueMesh* glue = nullptr;

    explicit GlueLayer(float radius = 9, float coef = 1, float winCoef = 0.5f) {
        object = eng::CurrentScene().CreateObject("Glue");
        object->SetLayer(24);
        object->transform().SetPosition({1, 2, 3});
        object->transform().SetEulerAngles({-90, 0, 0});
        object->transform().SetLocalScale(eng::Vec3(0.01f));
        object->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::build::Grid({40, 40}, kCells, kCells));
        object->AddComponent<eng::MeshRenderer>();
        object->AddComponent<eng::MeshCollider>();
        glue = object->AddComponent<glueMesh>();
        glue->radius = radius;
        glue->coef = coef;
        glue->winCoef = winCoef;
    }
    // A contact given in the layer's own units.
    void Touch(const eng::Vec3& local) const { glue->MoveTrisDist(object->transform().TransformPoint(local)); }
    const eng::Mesh& Mesh() const { return *glue->myMesh; }
    // Vertices standing at their raised height.
    int FullyLifted() const {
        int n = 0;
        for (size_t i = 0; i < glue->allVerticles.size(); ++i)
            n += glue->allVerticles[i].z == glue->startVerticles[i].z;
        return n;
    }
    // Vertices that moved from the sunk shape.
    int Moved() const {
        int n = 0;
        for (size_t i = 0; i < glue->allVerticles.size(); ++i)
            n += glue->allVerticles[i] != eng::Lerp(glue->startVerticles[i], glue->endVerticles[i], glue->coef);
        return n;
    }
};

}  // namespace glue_test
