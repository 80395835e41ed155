// The spatula and the dirt chunks it knocks loose.
#include <set>

#include "tool_fixture.h"
#include "tools/dirt_chunk.h"
#include "tools/oneshot.h"
#include "tools/shpatel_tool.h"

namespace tools_test {
namespace shpatel_test {

using eng::haptics::Pulse;

class Spatula : public ToolTest {
protected:
    // A kinematic spatula whose box is a trigger or solid, reporting to `reports`.
    shpatelTool* MakeSpatula(bool trigger, const eng::Vec3& position = {-0.5f, 0, 0}) {
        eng::GameObject* o = Make("Spatula", position);
        KinematicBody(o);
        Box(o, {0.04f, 0.03f, 0.03f}, trigger);
        auto* spatula = o->AddComponent<shpatelTool>();
        spatula->OnChunkCollision.Subscribe(reports, &Reports::Object);
        return spatula;
    }
    static eng::Rigidbody* MakeChunk(const std::string& name, const eng::Vec3& position) {
        eng::GameObject* o = Make(name, position);
        o->SetLayer(dirt_chunk::kLayer);
        o->AddComponent<eng::SphereCollider>()->radius = 0.01f;
        auto* body = o->AddComponent<eng::Rigidbody>();
        dirt_chunk::Pin(*body);
        return body;
    }
    // Carries the spatula along x from `from` to `to` in steps of 1 cm, a frame each.
    static void Sweep(shpatelTool& spatula, float from, float to) {
        const int steps = static_cast<int>(std::abs(to - from) / 0.01f);
        for (int i = 0; i <= steps; ++i) {
            spatula.transform().SetPosition({from + (to - from) * static_cast<float>(i) / static_cast<float>(steps), 0, 0});
            Frames(1);
        }
    }
};

// A trigger touch throws the chunk off (vibration, light and damped, spinning, gone a second
// later); a solid knock only makes it light. Either way the chunk is reported once, however long
// the spatula stays on it or comes back; what is not an attached chunk is never reported.
TEST_F(Spatula, AttachedChunkComesLooseOnceByEitherContactPath) {
    struct Case {
        bool trigger;
        int lightPulses;
        float mass, drag;
        bool endsItself;
    };
    for (const Case c : {Case{true, 1, 1, 3, true}, Case{false, 0, 0.1f, 0.1f, false}}) {
        SCOPED_TRACE(c.trigger ? "trigger" : "solid");
        shpatelTool* spatula = MakeSpatula(c.trigger);
        eng::Rigidbody* chunk = MakeChunk("Chunk", {0, 0, 0});
        // Pinned by its template as a kinematic body: only a trigger touch reaches it then.
        chunk->isKinematic = c.trigger;
        eng::GameObject* pebble = Make("Pebble", {0.1f, 0, 0});  // a body without gravity, but not dirt
        pebble->AddComponent<eng::SphereCollider>()->radius = 0.01f;
        dirt_chunk::Pin(*pebble->AddComponent<eng::Rigidbody>());
        eng::Rigidbody* loose = MakeChunk("Loose", {0.2f, 0, 0});
        loose->useGravity = true;  // already released by someone else

        const eng::Handle<eng::GameObject> chunkObject(&chunk->gameObject());
        Sweep(*spatula, -0.1f, 0.0f);
        Frames(10);  // resting on it
        EXPECT_EQ(reports->seen, (std::vector<std::string>{"Chunk"}));
        EXPECT_EQ(Pulses(Pulse::Light), c.lightPulses);
        EXPECT_FLOAT_EQ(chunk->mass, c.mass);
        EXPECT_FLOAT_EQ(chunk->drag, c.drag);
        EXPECT_FLOAT_EQ(chunk->angularDrag, c.drag);
        EXPECT_TRUE(chunk->useGravity);
        EXPECT_FALSE(chunk->isKinematic);
        EXPECT_LT(chunk->transform().Position().y, -0.05f) << "it falls";
        EXPECT_EQ(chunk->gameObject().GetComponent<oneshot>() != nullptr, c.endsItself);
        EXPECT_EQ(LogContains("SHPATEL COLLISION Chunk"), !c.trigger);

        Sweep(*spatula, 0.0f, 0.3f);  // over the pebble and the loose chunk, and back over the first
        Sweep(*spatula, 0.3f, -0.1f);
        EXPECT_EQ(reports->seen, (std::vector<std::string>{"Chunk"}));
        EXPECT_TRUE(dirt_chunk::AttachedBody(*pebble) == nullptr);
        Frames(60);
        EXPECT_EQ(!chunkObject, c.endsItself) << "a thrown chunk is gone a little more than a second later";
        ResetScene();
    }
}

// Each chunk of a row is reported once, in the order the spatula meets it, even when two of the
// spatula's colliders touch it in the same step.
TEST_F(Spatula, EveryChunkOfARowIsReportedOnce) {
    for (const int count : {4, 5}) {
        SCOPED_TRACE(count);
        shpatelTool* spatula = MakeSpatula(/*trigger=*/true);
        Box(Make("Heel", {-0.5f, 0, 0.01f}, &spatula->gameObject()), {0.04f, 0.03f, 0.03f}, true);
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            expected.push_back("Chunk" + std::to_string(i));
            MakeChunk(expected.back(), {0.05f * static_cast<float>(i), 0, 0});
        }
        Sweep(*spatula, -0.1f, 0.3f);
        Sweep(*spatula, 0.3f, -0.1f);
        EXPECT_EQ(reports->seen, expected);
        ResetScene();
    }
}

// The spin of a thrown chunk is (a, b, 30 c) with a, b and c each -1 or 0: never positive, the
// third axis thirty times the others, all eight combinations turning up.
TEST_F(Spatula, ThrownChunksSpinByOneOfEightTorques) {
    eng::Rng().Seed(11);
    std::vector<eng::Rigidbody*> chunks;
    for (int i = 0; i < 64; ++i) chunks.push_back(MakeChunk("Chunk", {static_cast<float>(i), 0, 0}));
    for (eng::Rigidbody* chunk : chunks) dirt_chunk::ThrowOff(*chunk);
    Frames(1);
    std::set<int> seen;
    for (const eng::Rigidbody* chunk : chunks) {
        const eng::Vec3 w = chunk->angularVelocity;
        int matched = -1;
        for (int pattern = 0; pattern < 8; ++pattern) {
            const eng::Vec3 torque(-(pattern & 1), -((pattern >> 1) & 1), -30 * ((pattern >> 2) & 1));
            const bool still = glm::length(w) < 1e-3f;
            if (pattern == 0 ? still : !still && glm::distance(glm::normalize(w), glm::normalize(torque)) < 1e-3f) matched = pattern;
        }
        EXPECT_GE(matched, 0) << w.x << " " << w.y << " " << w.z;
        seen.insert(matched);
    }
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace shpatel_test
}  // namespace tools_test
