#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"
#include "tools/oneshot.h"

namespace oneshot_test {

class Oneshot : public testing_support::EngineTest {};

// The object lives until its timer has passed the delay, then goes; with particle emission set,
// only the emitter stops, and keeps being stopped.
TEST_F(Oneshot, EndsItsObjectOrItsParticlesAfterTheDelay) {
    struct Case {
        bool particleEmission;
        bool objectGone;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.particleEmission);
        eng::GameObject* o = eng::CurrentScene().CreateObject("effect");
        auto* particles = o->AddComponent<eng::ParticleSystem>();
        auto* life = o->AddComponent<oneshot>();
        life->particleEmission = c.particleEmission;
        life->deathDelay = 0.5f;
        const eng::Handle<eng::GameObject> handle(o);
        Frames(29, 1.0f / 60);  // 0.48 s: not past the delay yet
        EXPECT_TRUE(handle);
        EXPECT_TRUE(particles->emitting);
        Frames(2, 1.0f / 60);
        EXPECT_EQ(!handle, c.objectGone);
        if (c.objectGone) continue;
        EXPECT_FALSE(particles->emitting);
        particles->emitting = true;
        Frames(1);
        EXPECT_FALSE(particles->emitting);
        eng::Destroy(o);
        Frames(1);
    }
}

}  // namespace oneshot_test
