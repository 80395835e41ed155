#pragma once
// A brush and its target: a 1 x 1 m quad facing the tool (-z) whose texture coordinates run over
// the whole mask, so aiming at a pixel point is placing the tool in front of it.
#include <memory>
#include <string>

#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "support/engine_fixture.h"
#include "tools/brushes/cleaner_tool.h"
#include "tools/brushes/foam_tool.h"
#include "tools/brushes/paint_tool.h"
#include "tools/brushes/polish_tool.h"

namespace brush_test {

inline std::shared_ptr<eng::Mesh> Quad() {
    auto quad = std::make_shared<eng::Mesh>();
    quad->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    quad->RecalculateNormals();
    return quad;
}

// Records what a brush reports; a handler may unsubscribe itself or act as a step would.
class Listener : public eng::Component {
public:
    int finishes = 0;
    std::vector<float> progress;
    std::function<void()> onFinish;
    void Finish() {
        ++finishes;
        if (onFinish) onFinish();
    }
    void Progress(float value) { progress.push_back(value); }
};

class BrushTest : public testing_support::EngineTest {
protected:
    enum class Shape { mesh, box };
    struct Target {
        eng::GameObject* object;
        std::shared_ptr<eng::Material> material;  // the shared asset the renderer starts with
        std::shared_ptr<eng::Texture> mask;       // the material's own mask
    };

    Target MakeTarget(int width, int height, eng::Color fill = {0, 0, 0, 1}, Shape shape = Shape::mesh,
                      const std::string& name = "Leather", float z = 0) {
        const auto quad = Quad();
        eng::GameObject* o = eng::CurrentScene().CreateObject(name);
        o->transform().SetPosition({0, 0, z});
        o->AddComponent<eng::MeshFilter>()->SetSharedMesh(quad);
        auto material = std::make_shared<eng::Material>("maskColor");
        auto mask = std::make_shared<eng::Texture>(width, height, fill);
        material->SetTexture("_MaskTex", mask);
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
        if (shape == Shape::mesh) o->AddComponent<eng::MeshCollider>()->SetMesh(quad);
        else o->AddComponent<eng::BoxCollider>()->size = {1, 1, 0.01f};
        return {o, material, mask};
    }

    // A tool with an emitter child for each of its emitter fields.
    template <class Tool>
    Tool& MakeTool() {
        eng::GameObject* o = eng::CurrentScene().CreateObject(Tool::StaticType().name);
        auto* tool = o->AddComponent<Tool>();
        auto emitter = [&](const char* name) {
            eng::GameObject* e = eng::CurrentScene().CreateObject(name, &o->transform());
            e->AddComponent<eng::ParticleSystem>()->emitting = false;
            return e;
        };
        eng::GameObject* head = eng::CurrentScene().CreateObject("Head", &o->transform());
        if constexpr (std::is_same_v<Tool, paintTool>) {
            tool->radiusCast = 25;
            tool->particleEffect = emitter("Spray");
            tool->meshObj = head;
        } else if constexpr (std::is_same_v<Tool, foamTool>) {
            tool->circleRadius = 28;
            tool->foamParticleEffect = emitter("Suds");
            tool->waterParticleEffect = emitter("Water");
        } else if constexpr (std::is_same_v<Tool, polishTool>) {
            tool->radiusCast = 25;
            tool->polishSpeed = 0.47f;  // 2/255 a sample at 60 frames a second
            tool->particleObject = emitter("Sparkle");
            tool->meshObj = head;
        } else {
            tool->radiusCast = 22;
            tool->particleObject = emitter("Drops");
            tool->meshObj = head;
        }
        return *tool;
    }

    // 1 m in front of the quad, pointing at pixel point (px, py) of a width x height mask.
    static void Aim(eng::Component& tool, float px, float py, int width, int height) {
        tool.transform().SetPosition({px / static_cast<float>(width) - 0.5f, py / static_cast<float>(height) - 0.5f, -1});
    }
    Listener& Listen(eng::Callbacks<>& finish, eng::Callbacks<float>& progress) {
        auto* l = eng::CurrentScene().CreateObject("Step")->AddComponent<Listener>();
        finish.Subscribe(l, &Listener::Finish);
        progress.Subscribe(l, &Listener::Progress);
        return *l;
    }
    static int Red(const textureBrush& tool, int x, int y) { return tool.WorkingCopy()->GetPixel8(x, y).r; }
};

}  // namespace brush_test
