#pragma once
// A scene for the contact tools: the haptics facade (recorded), the interface manager (whose circle
// effect is a bare object named "Circle"), and the game's camera turned a quarter round, so that
// its right axis is world -z and a tool that drifts along world x is caught.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/haptic_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/haptics.h"
#include "support/engine_fixture.h"
#include "tools/nail.h"
#include "ui/ui_manager.h"

namespace tools_test {

// Subscribes to the tools' callback lists and writes down what they report, in order.
class Reports : public eng::Component {
    ENG_TYPE(Reports, eng::Component)
public:
    std::vector<std::string> seen;
    // Run inside the raise, as a step's handler would.
    std::function<void()> onObject, onNail;

    void Object(eng::GameObject* o) {
        seen.push_back(o ? o->Name() : "none");
        if (onObject) onObject();
    }
    void Nail(nail* n) {
        seen.push_back(n->gameObject().Name());
        if (onNail) onNail();
    }
    void Catch() { seen.push_back("catch"); }
    void Ready() { seen.push_back("ready"); }
    int Count(const std::string& what) const { return static_cast<int>(std::count(seen.begin(), seen.end(), what)); }
};

inline constexpr float kDt = 1.0f / 60.0f;
inline const eng::Vec3 kCameraRight{0, 0, -1};

class ToolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::haptics::SetBackend(eng::haptics::Backend::Recorder);
        eng::haptics::ClearRecorded();
        WriteAsset("Resources/Prefab/FX/CircleParticlePfb.json", R"({"type": "Prefab", "root": {"name": "Circle"}})");
        BuildScene();
    }
    // A fresh scene for the next case of a table.
    void ResetScene() {
        eng::Engine::Get().Shutdown();
        eng::haptics::ClearRecorded();
        eng::ClearCapturedLog();
        BuildScene();
    }
    void BuildScene() {
        eng::Scene& scene = eng::CurrentScene();
        scene.CreateObject("Haptics")->AddComponent<hapticManager>();
        scene.CreateObject("UI")->AddComponent<uiManager>();
        eng::GameObject* camera = scene.CreateObject("Camera");
        camera->transform().SetEulerAngles({0, 90, 0});
        scene.CreateObject("Game")->AddComponent<gameManager>()->myCamObj = camera;
        reports = scene.CreateObject("Reports")->AddComponent<Reports>();
    }

    static eng::GameObject* Make(const std::string& name, const eng::Vec3& position, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = eng::CurrentScene().CreateObject(name, parent ? &parent->transform() : nullptr);
        o->transform().SetPosition(position);
        return o;
    }
    static eng::BoxCollider* Box(eng::GameObject* o, const eng::Vec3& size, bool trigger) {
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    static eng::Rigidbody* KinematicBody(eng::GameObject* o) {
        auto* body = o->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        return body;
    }
    // A nail as its template builds it: the nail and its renderer on the object, the contact
    // collider on a layer-20 child.
    static nail* MakeNail(const std::string& name, const eng::Vec3& position, int spikeTimes = 2,
                          eng::GameObject* hole = nullptr) {
        eng::GameObject* o = Make(name, position);
        auto* n = o->AddComponent<nail>();
        n->myRender = o->AddComponent<eng::MeshRenderer>();
        n->spikeTimes = spikeTimes;
        n->myPlace = hole;
        eng::GameObject* contact = Make(name + "Contact", position, o);
        contact->SetLayer(nail::kContactLayer);
        Box(contact, {0.015f, 0.03f, 0.015f}, true);
        return n;
    }

    static int Pulses(eng::haptics::Pulse kind) {
        const auto& all = eng::haptics::Recorded();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [kind](const auto& p) { return p.kind == kind; }));
    }
    // Where the circle effects stand, in the order they were shown.
    static std::vector<eng::Vec3> Circles() {
        std::vector<eng::Vec3> out;
        for (const eng::GameObject* root : eng::CurrentScene().Roots())
            if (root->Name() == "Circle" && !root->IsDestroyPending()) out.push_back(root->transform().Position());
        return out;
    }
    static float Distance(const eng::Vec3& a, const eng::Vec3& b) { return glm::distance(a, b); }

    Reports* reports = nullptr;
};

}  // namespace tools_test
