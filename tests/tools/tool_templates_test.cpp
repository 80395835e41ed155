// The shipped tool templates: registered in the game's tool table, wired, and working together
// (the hammer drives the nail template home, the puller grips it, the spatula throws the chunk
// template off, the bin keeps what is thrown in).
#include <functional>

#include "platform/anim/animator.h"
#include "platform/core/assets.h"
#include "platform/render/particle_system.h"
#include "repair/gameplay_manager.h"
#include "tool_fixture.h"
#include "tools/dirt_chunk.h"
#include "tools/hammer_in.h"
#include "tools/hammer_out.h"
#include "tools/particle_burst.h"
#include "tools/shpatel_tool.h"
#include "tools/trash_tool.h"

namespace tools_test {
namespace tool_templates_test {

using GT = gameplayManager::GameTools;

bool IsDescendant(const eng::GameObject* object, const eng::GameObject& of) {
    return object && object != &of && object->transform().IsChildOf(&of.transform());
}
const eng::Rigidbody* KinematicBodyOf(const eng::GameObject& o) {
    const auto* body = o.GetComponent<eng::Rigidbody>();
    return body && body->isKinematic ? body : nullptr;
}
const eng::Collider* TriggerOf(const eng::GameObject& o) {
    for (const eng::Collider* c : o.GetComponents<eng::Collider>())
        if (c->isTrigger) return c;
    return nullptr;
}
bool ClipHasEvent(const eng::AnimationClip& clip, const std::string& method) {
    for (const eng::ClipEvent& e : clip.events)
        if (e.method == method) return true;
    return false;
}

class ShippedTools : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
    }
    static eng::GameObject* Clone(const std::string& path, const eng::Vec3& position, const eng::Vec3& euler = {0, 0, 0}) {
        const auto prefab = eng::LoadPrefab(path);
        EXPECT_TRUE(prefab && prefab->Root()) << path;
        eng::GameObject* o = eng::Instantiate(*prefab->Root());
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        return o;
    }
    static bool AnyWarning() {
        for (const std::string& line : eng::CapturedLog())
            if (line.starts_with("warning")) return true;
        return false;
    }
};

// The game's tool table names a template for each contact tool, and each comes out of the tool
// factory with its parts wired: colliders, bodies, animators and the clips they play.
TEST_F(ShippedTools, TheToolTableCreatesEachContactToolWired) {
    eng::Engine::Get().LoadSceneNow("Game");
    const gameplayManager& catalogue = *gameplayManager::Instance;
    struct Case {
        GT tool;
        std::function<void(eng::GameObject&)> check;
    } cases[] = {
        {GT::shpatelTool, [](eng::GameObject& o) {
             const auto* spatula = o.GetComponent<shpatelTool>();
             ASSERT_TRUE(spatula);
             EXPECT_TRUE(IsDescendant(spatula->childObj.Get(), o));
             const auto* box = o.GetComponent<eng::BoxCollider>();
             ASSERT_TRUE(box);
             EXPECT_FALSE(box->Enabled()) << "the step enables it at the first press";
             EXPECT_TRUE(KinematicBodyOf(o));
         }},
        {GT::hammerOut, [](eng::GameObject& o) {
             auto* puller = o.GetComponent<hammerOut>();
             ASSERT_TRUE(puller && puller->pliersAnim);
             ASSERT_EQ(puller->pliersAnim->states.size(), 2u);
             for (const auto& state : puller->pliersAnim->states) EXPECT_TRUE(state.clip);
             EXPECT_GT(puller->flyTime, 0);
             EXPECT_GT(puller->workSpeed, 0);
             EXPECT_TRUE(KinematicBodyOf(o) && TriggerOf(o));
             puller->SetState(hammerOut::State::moving);
         }},
        {GT::hammerIn, [](eng::GameObject& o) {
             const auto* hammer = o.GetComponent<hammerIn>();
             ASSERT_TRUE(hammer && hammer->myAnim);
             const eng::GameObject& animated = hammer->myAnim->gameObject();
             EXPECT_EQ(animated.transform().Parent(), &o.transform());
             EXPECT_TRUE(animated.GetComponent<hammerInAnim>());
             ASSERT_EQ(hammer->myAnim->states.size(), 2u);
             const auto& loop = hammer->myAnim->states[1].clip;
             ASSERT_TRUE(loop && hammer->myAnim->states[0].clip);
             EXPECT_TRUE(loop->loop);
             EXPECT_TRUE(ClipHasEvent(*loop, "HitTime"));
             EXPECT_TRUE(ClipHasEvent(*loop, "Burst"));
             const auto* burst = animated.GetComponent<particleBurst>();
             ASSERT_TRUE(burst && burst->effectRoot);
             EXPECT_FALSE(burst->effectRoot->GetComponentsInChildren<eng::ParticleSystem>().empty());
             EXPECT_TRUE(KinematicBodyOf(o) && TriggerOf(o));
             hammer->myAnim->SetInteger("animInt", 1);
         }},
        {GT::trashTool, [](eng::GameObject& o) {
             EXPECT_TRUE(o.GetComponent<trashTool>());
             EXPECT_TRUE(KinematicBodyOf(o) && TriggerOf(o));
             int solids = 0;
             for (const eng::Collider* c : o.GetComponentsInChildren<eng::Collider>()) solids += c->isTrigger ? 0 : 1;
             EXPECT_GE(solids, 5) << "a floor and four walls";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        eng::GameObject* tool = catalogue.GenerateToolObject(c.tool, {5, 0, 5}, {0, 0, 0});
        ASSERT_TRUE(tool);
        c.check(*tool);
    }
    Frames(40);  // every clip plays: a path it names that the model lacks would warn
    EXPECT_FALSE(AnyWarning());
}

// The nail: its visible part carries the mesh collider, its layer-20 trigger is a child, and it
// has no body of its own (so a puller that holds it makes it part of itself). The chunk: an
// attached chunk as it comes.
TEST_F(ShippedTools, NailAndDirtChunkTemplatesAreWhatTheToolsLookFor) {
    eng::GameObject* n = Clone("Prefab/Tools/NAiLPfb", {0, 0, 0});
    const nail* component = n->GetComponent<nail>();
    ASSERT_TRUE(component && component->myRender);
    EXPECT_EQ(component->spikeTimes, 2);
    EXPECT_TRUE(component->myRender->gameObject().GetComponent<eng::MeshCollider>());
    EXPECT_LT(Distance(n->transform().LocalScale(), {0.025f, 0.015f, 0.025f}), 1e-6f) << "the scale the nails-out step gives";
    int contacts = 0;
    for (const eng::Transform* child : n->transform().Children())
        if (const eng::Collider* c = TriggerOf(child->gameObject()); c && child->gameObject().Layer() == nail::kContactLayer) {
            EXPECT_EQ(nail::Behind(*c), component);
            ++contacts;
        }
    EXPECT_EQ(contacts, 1);
    EXPECT_TRUE(n->GetComponentsInChildren<eng::Rigidbody>().empty());

    eng::GameObject* chunk = Clone("Prefab/Tools/DirtChunkPfb", {1, 0, 0});
    EXPECT_TRUE(dirt_chunk::AttachedBody(*chunk));
    EXPECT_TRUE(chunk->GetComponent<eng::Collider>());
    Frames(30);
    EXPECT_LT(Distance(chunk->transform().Position(), {1, 0, 0}), 1e-4f) << "it stays where it was put";
}

// Over a nail standing 3 cm out of its hole, the pressed hammer strikes twice (with a spray of
// sparks each time) and the nail is home.
TEST_F(ShippedTools, TheHammerDrivesTheNailTemplateHome) {
    eng::GameObject* hole = Make("Hole", {0, 0, 0});
    hole->transform().SetEulerAngles({180, 0, 0});  // up points into the heel
    eng::GameObject* nailObject = Clone("Prefab/Tools/NAiLPfb", {0, 0.03f, 0}, {180, 0, 0});
    nail* n = nailObject->GetComponent<nail>();
    n->myPlace = hole;
    n->OnFinishSpike.Subscribe(reports, &Reports::Nail);
    hammerIn* hammer = Clone("Prefab/Tools/HammerPfb", {0, 0.035f, 0})->GetComponent<hammerIn>();
    hammer->SetState(hammerIn::State::moving);
    hammer->StartPressed();
    size_t sparks = 0;
    const auto* puff = hammer->gameObject().GetComponentInChildren<eng::ParticleSystem>();
    for (int i = 0; i < 180 && reports->seen.empty(); ++i) {
        Frames(1);
        sparks = std::max(sparks, puff->Particles().size());
    }
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"Nail"}));
    EXPECT_EQ(Pulses(eng::haptics::Pulse::Success), 2);
    EXPECT_LT(Distance(nailObject->transform().Position(), {0, 0, 0}), 1e-5f);
    EXPECT_GT(sparks, 0u);
}

// The puller steered onto a nail flies to it and closes its jaws on it.
TEST_F(ShippedTools, ThePullerGripsTheNailTemplate) {
    eng::GameObject* nailObject = Clone("Prefab/Tools/NAiLPfb", {0, 0, 0}, {180, 0, 0});
    hammerOut* puller = Clone("Prefab/Tools/NailPullerPfb", {0.006f, 0.008f, 0}, {180, 0, 0})->GetComponent<hammerOut>();
    puller->OnHammerReady.Subscribe(reports, &Reports::Ready);
    puller->SetState(hammerOut::State::moving);
    Frames(60);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"ready"}));
    EXPECT_EQ(puller->myState, hammerOut::State::working);
    EXPECT_EQ(nailObject->transform().Parent(), &puller->transform());
    EXPECT_EQ(puller->pliersAnim->GetInteger("animInt"), 1);
}

// The spatula, its box switched on as the step does at the first press, scraped along a row of
// chunk templates knocks each off once, each with a puff of dust.
TEST_F(ShippedTools, TheSpatulaThrowsEachChunkTemplateOffOnce) {
    auto* spatula = Clone("Prefab/Tools/ShpatelPfb", {-0.2f, 0, 0})->GetComponent<shpatelTool>();
    spatula->gameObject().GetComponent<eng::BoxCollider>()->SetEnabled(true);
    spatula->OnChunkCollision.Subscribe(reports, &Reports::Object);
    std::vector<eng::Rigidbody*> chunks;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* chunk = Clone("Prefab/Tools/DirtChunkPfb", {0.05f * static_cast<float>(i), 0, -0.03f});
        chunk->SetName("Chunk" + std::to_string(i));
        chunks.push_back(chunk->GetComponent<eng::Rigidbody>());
    }
    for (int step = 0; step <= 40; ++step) {
        spatula->transform().SetPosition({-0.2f + 0.01f * static_cast<float>(step), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"Chunk0", "Chunk1", "Chunk2"}));
    for (const eng::Rigidbody* chunk : chunks) {
        EXPECT_TRUE(chunk->useGravity);
        const auto* dust = chunk->gameObject().GetComponentInChildren<eng::ParticleSystem>();
        ASSERT_TRUE(dust) << "the template carries its dust";
        EXPECT_FALSE(dust->Particles().empty()) << chunk->gameObject().Name() << " broke off without a puff";
    }
}

// Something dragged in over the rim is reported; thrown towards the middle with a body of its own,
// it falls in and stays inside.
TEST_F(ShippedTools, TheBinReportsAndKeepsWhatIsThrownIn) {
    eng::GameObject* bin = Clone("Prefab/Tools/TrashBinPfb", {0, 0, 0});
    bin->GetComponent<trashTool>()->OnTrashObject.Subscribe(reports, &Reports::Object);
    eng::GameObject* heel = Make("Heel", {-0.3f, 0.16f, 0});
    heel->SetLayer(trashTool::kTrashLayer);
    Box(heel, {0.06f, 0.025f, 0.05f}, false);
    for (int step = 0; step <= 20 && reports->seen.empty(); ++step) {
        heel->transform().SetPosition({-0.3f + 0.01f * static_cast<float>(step), 0.16f, 0});
        Frames(1);
    }
    ASSERT_EQ(reports->seen, (std::vector<std::string>{"Heel"}));
    auto* body = heel->AddComponent<eng::Rigidbody>();
    body->AddForce(glm::normalize(eng::Vec3(0.3f, 0, 0)) * 2.0f, eng::ForceMode::Impulse);
    heel->transform().SetParent(&bin->transform());
    Frames(90);
    const eng::Vec3 p = heel->transform().Position();
    EXPECT_LT(std::abs(p.x), 0.09f);
    EXPECT_LT(std::abs(p.z), 0.09f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 0.1f);
    EXPECT_EQ(reports->seen.size(), 1u);
}

}  // namespace tool_templates_test
}  // namespace tools_test
