#pragma once
// Shared set-up for the physics tests: a clean scene per test, objects with colliders, frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"

namespace physics_test {

using namespace eng;

// Writes "<object> <event> <other object>" for each contact reaction its object receives.
class ContactLog : public Component {
public:
    std::vector<std::string>* out = nullptr;
    Collision lastCollision;

    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Add("hit", *c.collider);
    }

private:
    void Add(const char* what, const Collider& other) {
        out->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Get().SetTimeScale(1);
        Engine::Get().Shutdown();
    }

    GameObject* Make(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
        GameObject* o = CurrentScene().CreateObject(name, parent ? &parent->transform() : nullptr);
        o->transform().SetPosition(position);
        return o;
    }
    BoxCollider* Box(GameObject* o, const Vec3& size, bool trigger = false) {
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    Rigidbody* Body(GameObject* o, bool kinematic, bool gravity = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    ContactLog* Log(GameObject* o) {
        auto* log = o->AddComponent<ContactLog>();
        log->out = &events;
        return log;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Get().RunFrame(1.0f / 60);
    }

    std::vector<std::string> events;
};

// A unit cube centred on the origin, each face with uv (0,0) at its lower left and (1,1) at its
// upper right as seen from outside; `faces` limits it to the first few faces (-z, +x, +y, ...).
inline std::shared_ptr<Mesh> CubeMesh(int faces = 6) {
    struct Face {
        Vec3 normal, up;
    };
    const Face all[6] = {{{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                         {{0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 0, 1}}};
    auto mesh = std::make_shared<Mesh>();
    for (int f = 0; f < faces; ++f) {
        const Vec3 n = all[f].normal, up = all[f].up, right = glm::cross(n, up);
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // clockwise seen from outside
        for (const Vec2& c : corners) {
            mesh->vertices.push_back(0.5f * n + (c.x - 0.5f) * right + (c.y - 0.5f) * up);
            mesh->uv.push_back(c);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->triangles.push_back(base + i);
    }
    return mesh;
}

}  // namespace physics_test
