#pragma once
// The spatula of the sole-dirt steps: whatever attached dirt chunk it touches comes loose and is
// reported once. Which contact path runs depends on the template: a solid knock only loosens the
// chunk; a trigger touch also vibrates, spins it and ends it a second later.
#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

// The chunk's scene object.
using CollideWithChunk = eng::Callbacks<eng::GameObject*>;

class shpatelTool : public eng::Component {
    ENG_TYPE(shpatelTool, eng::Component)

    bool moveOut = false;

public:
    bool pressed = false;  // set by StartPressed/EndPressed and by the steps; the spatula never reads it
    eng::Handle<eng::GameObject> childObj;
    CollideWithChunk OnChunkCollision;

private:
    eng::physics::RaycastHit hit;

public:
    uint32_t lm = eng::physics::kAllLayers;

private:
    eng::Vec3 startPos{0};
    eng::Quat startRot{1, 0, 0, 0};

public:
    void StartPressed() { pressed = true; }
    void EndPressed() { pressed = false; }
    void MoveMeOutAndDestroy();
    void DestroyMe();
    bool MovingOut() const { return moveOut; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<shpatelTool>& t);
};
