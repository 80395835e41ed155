// Engine overhead: the frame loop, cloning templates, loading scenes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace {

// Does no work but still overrides Update, so the engine has a real call to make. The handle gives
// cloned and loaded objects a reference as well as a plain value.
class EmptyBehaviour : public eng::Component {
    ENG_TYPE(EmptyBehaviour, eng::Component)
public:
    float speed = 1;
    eng::Handle<eng::GameObject> target;
    void Update() override {}
    // These names are the keys ObjectTreeJson writes into its components, so the two must change
    // together.
    static void Reflect(eng::TypeBuilder<EmptyBehaviour>& t) {
        t.Field("speed", &EmptyBehaviour::speed).Field("target", &EmptyBehaviour::target);
    }
};
ENG_REGISTER(EmptyBehaviour)

// 2,000 objects in a few shallow trees with 5,000 components whose per-frame calls do nothing.
void BM_FrameOverhead(benchmark::State& state) {
    auto& engine = eng::Engine::Get();
    auto& scene = engine.GetScene();
    int components = 0;
    for (int i = 0; i < 2000; ++i) {
        // Every tenth object becomes a root and the next nine go under it: object 20 is a root, 27
        // its child. That gives 200 trees, and since object 0 is a root, Roots() is not empty when
        // back() is first called.
        eng::Transform* parent = i % 10 == 0 ? nullptr : &scene.Roots().back()->transform();
        eng::GameObject* o = scene.CreateObject("o", parent);
        const int count = i % 2 == 0 ? 3 : 2;  // 1000 * 3 + 1000 * 2
        for (int c = 0; c < count; ++c, ++components) o->AddComponent<EmptyBehaviour>();
    }
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.counters["components"] = components;
    engine.Shutdown();
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMicrosecond);

// The count takes in the root, the rows and the leaves. With 200, the root and 19 full rows of ten
// make 191, and a last row with 8 leaves ends at exactly 200. Rows carry a target, leaves a speed
// from 0 to 8. A count of 1 or less gives the root alone.
std::string ObjectTreeJson(int count, const char* rootName) {
    // A root with `count - 1` descendants in rows of ten; each refers to the root.
    eng::Json root = {{"name", rootName}, {"components", eng::Json::array({{{"type", "EmptyBehaviour"}}})}};
    eng::Json rows = eng::Json::array();
    int made = 1;
    while (made < count) {
        eng::Json row = {{"name", "row"}, {"position", {0, made * 0.1, 0}},
                         {"components", eng::Json::array({{{"type", "EmptyBehaviour"}, {"target", "."}}})}};
        ++made;
        eng::Json children = eng::Json::array();
        for (int i = 0; i < 9 && made < count; ++i, ++made)
            children.push_back({{"name", "leaf"}, {"euler", {0, i * 10, 0}},
                                {"components", eng::Json::array({{{"type", "EmptyBehaviour"}, {"speed", i}}})}});
        row["children"] = children;
        rows.push_back(row);
    }
    root["children"] = rows;
    return eng::Json{{"type", "Prefab"}, {"root", root}}.dump();
}

// Points the asset system at a temporary folder for the life of the object. The old root is saved
// by a member initialiser, before the constructor body replaces it. The destructor also clears the
// cache, so that assets read from the folder do not stay there for later benchmarks.
struct TempAssets {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "cobbler_bench_assets";
    std::string previousRoot = eng::assets::Root();
    TempAssets() {
        std::filesystem::create_directories(root / "Resources/Prefab");
        std::filesystem::create_directories(root / "Scenes");
        eng::assets::SetRoot(root.string());
        eng::SetLogQuiet(true);
    }
    ~TempAssets() {
        eng::assets::SetRoot(previousRoot);
        eng::assets::ClearCache();
        std::filesystem::remove_all(root);
    }
};

void BM_CloneTemplate200(benchmark::State& state) {
    TempAssets temp;
    eng::files::WriteAll((temp.root / "Resources/Prefab/Big.json").string(), ObjectTreeJson(200, "Big"));
    auto prefab = eng::LoadPrefab("Prefab/Big");
    auto& engine = eng::Engine::Get();
    int clones = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.GetScene().Instantiate(*prefab->Root()));
        // At 200 objects a clone, the scene tops out at 10,000 before it is dropped. The prefab is
        // held by this function, so cloning carries on from it afterwards.
        if (++clones == 50) {  // keep the scene small so every clone costs the same
            state.PauseTiming();
            engine.Shutdown();
            clones = 0;
            state.ResumeTiming();
        }
    }
    engine.Shutdown();
    eng::assets::ClearCache();
}
BENCHMARK(BM_CloneTemplate200)->Unit(benchmark::kMicrosecond);

void BM_LoadScene1000(benchmark::State& state) {
    TempAssets temp;
    // The prefab text is parsed back to lift out its root, which becomes the scene's one top-level
    // object.
    const eng::Json prefab = eng::Json::parse(ObjectTreeJson(1000, "Shop"));
    eng::files::WriteAll((temp.root / "Scenes/Big.json").string(),
                         eng::Json{{"type", "Scene"}, {"objects", eng::Json::array({prefab["root"]})}}.dump());
    auto& engine = eng::Engine::Get();
    for (auto _ : state) {
        engine.LoadSceneNow("Big");
        engine.RunFrame(1.0f / 60);  // started: first-frame calls have run
    }
    engine.Shutdown();
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

}  // namespace
