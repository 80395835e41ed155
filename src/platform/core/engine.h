#pragma once
// The frame loop and the services every part reaches: time, input, the random source, the active
// scene, delayed calls and routines.
//
// One frame: input, time, first-frame calls, physics and contacts, per-frame calls, routines,
// delayed calls, animators, tweens, destruction, drawing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace eng {

enum class FramePhase { Physics, Animation, Tweens, Render, Count };

// A part of the engine that advances once per frame at a fixed place in the loop.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(float deltaTime) = 0;
    // Before the scene's objects are destroyed for a reload or at shutdown.
    virtual void OnSceneUnload() {}
    // Before the goodbye calls of objects that go at the end of a frame (a subtree), while all
    // their components are still there to hear what that ends.
    virtual void OnDestroying(const std::vector<GameObject*>& objects) {}
};

class Engine {
public:
    static Engine& Get();
    Engine();
    ~Engine();

    Scene& GetScene() { return *scene_; }
    Input& GetInput() { return input_; }
    Random& Rng() { return random_; }

    // Time of the current frame: scaled frame time, unscaled, scaled time since the program began
    // (a scene reload does not reset it).
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }
    // Frames completed so far; inside a frame, that frame's index (from 0).
    int64_t FrameCount() const { return frameCount_; }
    bool InFrame() const { return inFrame_; }
    // The index of the first frame that starts after this moment.
    int64_t NextFrameIndex() const { return inFrame_ ? frameCount_ + 1 : frameCount_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    void AddSystem(FramePhase phase, FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    // Tells every system that `objects` are about to go (the scene calls this).
    void NotifyDestroying(const std::vector<GameObject*>& objects);
    void AddInputSource(InputSource* source) { inputSources_.push_back(source); }
    void RemoveInputSource(InputSource* source);

    // Runs one frame; `realDeltaTime` is scaled by the time scale.
    void RunFrame(float realDeltaTime);

    // Loads assets/Scenes/<name>.json now, replacing the scene. Throws LoadError.
    void LoadSceneNow(const std::string& name);
    // Reloads at the end of the current frame (the game's "load the active scene again").
    void RequestSceneLoad(const std::string& name);
    const std::string& ActiveSceneName() const { return sceneName_; }
    bool SceneLoadPending() const { return !pendingScene_.empty(); }
    // Destroys the scene and everything scheduled (shutdown, tests).
    void Shutdown();

    // Delayed calls by method name, and routines; both belong to a component.
    void ScheduleCall(Component* target, std::string method, float seconds);
    void CancelCalls(const Component* target, std::string_view method);
    bool HasCall(const Component* target, std::string_view method) const;
    void AddRoutine(Component* owner, Routine::HandleType routine);
    void StopRoutines(const Component* owner);
    size_t RoutineCount() const { return routines_.size(); }

private:
    struct DelayedCall {
        Handle<Component> target;
        std::string method;
        double due;
        uint64_t order;
    };
    struct RunningRoutine {
        Handle<Component> owner;
        Routine::HandleType handle;
        double due = 0;         // for waits in seconds
        int64_t readyFrame = 0;  // for waits of a frame
        bool stopped = false;    // finished or stopped; destroyed after the routine phase
    };
    void ResumeRoutines();
    void RunDelayedCalls();
    void ArmRoutine(RunningRoutine& r);
    void UnloadScene();

    std::unique_ptr<Scene> scene_;
    Input input_;
    Random random_;
    std::vector<InputSource*> inputSources_;
    std::vector<FrameSystem*> systems_[static_cast<int>(FramePhase::Count)];
    std::string sceneName_, pendingScene_;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0;
    int64_t frameCount_ = 0;
    bool inFrame_ = false;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> dueNow_;  // taken out of calls_ to run in this frame
    uint64_t nextCallOrder_ = 0;
    std::vector<RunningRoutine> routines_;
};

// Shorthands for game code.
inline Scene& CurrentScene() { return Engine::Get().GetScene(); }
inline float DeltaTime() { return Engine::Get().DeltaTime(); }
inline Random& Rng() { return Engine::Get().Rng(); }
inline const Input& GetInput() { return Engine::Get().GetInput(); }
inline GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr) {
    return CurrentScene().Instantiate(source, parent);
}
inline void Destroy(GameObject* object) { CurrentScene().Destroy(object); }
inline void Destroy(Component* component) { CurrentScene().Destroy(component); }

}  // namespace eng
