/*
 * Simulates a particle emitter: each step ages and moves the living, drops the expired, then
 * births new ones from a rate. Particles live in world space, so moving the object affects only
 * later births. Size and colour are not stored per step but worked out from age over lifetime when
 * asked for.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace eng {

ENG_REGISTER(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("emitting", &ParticleSystem::emitting)
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("spread", &ParticleSystem::spread)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endTint", &ParticleSystem::endTint)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("texture", &ParticleSystem::texture)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const Quat rotation = t.Rotation();
    const Vec3 origin = t.Position();
    // A half angle of 180 degrees covers the whole sphere, as the cosine then ranges from -1 to 1.
    const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    Random& rng = Rng();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform over the cone's cap: cos(tilt) uniform between cos(maxTilt) and 1.
        const float cosTilt = rng.Range(std::cos(maxTilt), 1.0f);
        // Rounding could push the difference just below zero, and its square root would be NaN.
        const float sinTilt = std::sqrt(std::max(0.0f, 1 - cosTilt * cosTilt));
        const float turn = rng.Range(0.0f, glm::two_pi<float>());
        const Vec3 local(sinTilt * std::cos(turn), sinTilt * std::sin(turn), cosTilt);
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * speed;
        p.color = startColor;
        // A floor above zero keeps the age / lifetime divisions finite.
        p.lifetime = std::max(1e-3f, lifetime);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 fall(0, -9.81f * gravity * dt, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    // The expired go before births so that their places count as free under maxParticles. Newborns
    // start at age 0 and first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting) {
        emitDebt_ = 0;
        return;
    }
    // At rate 20 and dt 0.016 each step adds 0.32; the fourth reaches 1.28, births one particle
    // and keeps 0.28. Births refused by the particle cap are not owed later.
    emitDebt_ += std::max(0.0f, rate) * dt;
    const int births = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(births);
    Emit(births);
}

float ParticleSystem::SizeAt(const Particle& p) const { return Lerp(startSize, endSize, p.age / p.lifetime); }

Color ParticleSystem::ColorAt(const Particle& p) const {
    // The tint starts at white, which leaves the start colour as it is. With an end alpha of 0, a
    // particle at half its life has half its starting alpha.
    const Color tint = Lerp(Color(1, 1, 1, 1), endTint, p.age / p.lifetime);
    return {p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
}

}  // namespace eng
