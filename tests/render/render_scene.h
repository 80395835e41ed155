#pragma once
// The small test scene with its meshes: the scene file names materials, the meshes come from the
// builders here.
#include "platform/core/engine.h"
#include "platform/render/builders/mesh_builders.h"
#include "platform/render/mesh_renderer.h"

inline void LoadRenderTestScene() {
    eng::Engine::Get().LoadSceneNow("RenderTest");
    const auto box = eng::build::Box({1, 1, 1});
    const auto ball = eng::build::Sphere(0.5f, 32, 20);
    const auto jar = eng::build::Cylinder(0.5f, 1.0f, 32);
    for (const char* name : {"Wall", "Counter", "CounterTop", "Target"})
        eng::CurrentScene().Find(name)->GetComponent<eng::MeshFilter>()->SetSharedMesh(box);
    eng::CurrentScene().Find("Ball")->GetComponent<eng::MeshFilter>()->SetSharedMesh(ball);
    eng::CurrentScene().Find("Jar")->GetComponent<eng::MeshFilter>()->SetSharedMesh(jar);
}
