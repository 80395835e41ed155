#pragma once
// CPU particles drawn as camera-facing billboards. The simulation runs in the per-frame call, so
// it behaves the same with or without drawing, and it draws from eng::Rng() only.
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Texture;

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color color;
    float age = 0, lifetime = 1;
};

class ParticleSystem : public Component {
    ENG_TYPE(ParticleSystem, Component)
public:
    bool emitting = true;
    float rate = 20;          // particles per second while emitting
    float lifetime = 1;       // seconds
    float speed = 1;          // metres per second along the object's forward axis...
    float spread = 25;        // ...within a cone of this half angle, degrees
    float startSize = 0.05f;  // billboard size at birth and at death, metres
    float endSize = 0.0f;
    float gravity = 0;        // times the world's gravity
    Color startColor{1, 1, 1, 1};
    Color endTint{1, 1, 1, 0};  // multiplies the start colour at the end of a life
    int maxParticles = 500;
    std::shared_ptr<Texture> texture;  // null: a soft round dot

    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    // Births `count` particles now, emitting or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }

    const std::vector<Particle>& Particles() const { return particles_; }
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    void Update() override;
    // Advances by `dt` seconds; the per-frame call does this with the frame time.
    void Simulate(float dt);

    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    std::vector<Particle> particles_;
    float emitDebt_ = 0;  // fraction of a particle owed from earlier frames
};

}  // namespace eng
