/*
 * Drives the program frame by frame and owns what runs between the scene's own updates: phase
 * systems, delayed calls and coroutine routines. RunFrame advances one scaled clock, which delayed
 * calls and timed waits compare their due times with, then runs each stage in a fixed order. Work
 * that could pull objects out from under running code is put off: destroyed objects are flushed
 * just before rendering, stopped routines are freed at the end of their pass, and a requested
 * scene loads after the frame.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/assets.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace eng {

namespace {
Engine* gEngine = nullptr;
// Slack for rounding in the summed clock: a call due at 1.0 still runs when the time has reached
// only 0.9999999, not a frame later.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine& Engine::Get() {
    if (!gEngine) gEngine = new Engine();  // lives for the whole program
    return *gEngine;
}

Engine::Engine() : scene_(std::make_unique<Scene>()) {}
Engine::~Engine() = default;

void Engine::AddSystem(FramePhase phase, FrameSystem* system) {
    // A system is listed once per phase, however often it is added, but may be listed in several
    // phases.
    auto& list = systems_[static_cast<int>(phase)];
    if (std::find(list.begin(), list.end(), system) == list.end()) list.push_back(system);
}

void Engine::RemoveSystem(FrameSystem* system) {
    for (auto& list : systems_) std::erase(list, system);
}

void Engine::NotifyDestroying(const std::vector<GameObject*>& objects) {
    // Iterates over a copy, so a system may add or remove systems from its handler. One listed in
    // two phases is told twice.
    for (auto& list : systems_)
        for (FrameSystem* s : std::vector<FrameSystem*>(list)) s->OnDestroying(objects);
}

void Engine::RemoveInputSource(InputSource* source) { std::erase(inputSources_, source); }

void Engine::RunFrame(float realDeltaTime) {
    inFrame_ = true;
    // Sources feed before BeginFrame, and see the frame number and time from before this frame's
    // advance.
    for (InputSource* s : inputSources_) s->Feed(input_, frameCount_, time_);
    input_.BeginFrame();

    unscaledDeltaTime_ = realDeltaTime;
    // With a time scale of 0 the clock stands still, holding back delayed calls and timed waits,
    // while waits counted in frames go on.
    deltaTime_ = realDeltaTime * timeScale_;
    time_ += deltaTime_;

    scene_->RunStarts();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_[static_cast<int>(FramePhase::Physics)])) s->Step(deltaTime_);
    scene_->RunUpdates();
    ResumeRoutines();
    RunDelayedCalls();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_[static_cast<int>(FramePhase::Animation)])) s->Step(deltaTime_);
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_[static_cast<int>(FramePhase::Tweens)])) s->Step(deltaTime_);
    // Placed after the stages that run game code and before Render, so render systems step once
    // the frame's destroyed objects have been flushed.
    scene_->FlushDestroyed();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_[static_cast<int>(FramePhase::Render)])) s->Step(deltaTime_);

    ++frameCount_;
    inFrame_ = false;
    // The request is cleared before loading, so a load that throws is not repeated each frame, and
    // a request made during the load survives for the next frame.
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

void Engine::UnloadScene() {
    // Systems hear of the unload while the scene's objects still exist. These are the live lists,
    // so OnSceneUnload must not add or remove systems.
    for (auto& list : systems_)
        for (FrameSystem* s : list) s->OnSceneUnload();
    // Coroutine frames are freed by hand. Each must be suspended, so a routine must not reach this
    // function while it runs; RequestSceneLoad is the way to change scenes from there.
    for (RunningRoutine& r : routines_) r.handle.destroy();
    routines_.clear();
    calls_.clear();
    dueNow_.clear();
    scene_->Clear();
}

void Engine::Shutdown() {
    UnloadScene();
    sceneName_.clear();
}

void Engine::LoadSceneNow(const std::string& name) {
    const std::string file = assets::ScenePath(name);
    LoadContext ctx(file);
    const Json doc = assets::ReadJsonFile(file, ctx);
    if (!doc.is_object()) ctx.Fail("a scene file holds an object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "objects") {
            FieldScope scope(ctx, it.key());
            ctx.Fail("unknown member of a scene");
        }
    if (doc.value("type", std::string()) != "Scene") {
        FieldScope scope(ctx, "type");
        ctx.Fail("expected \"Scene\"");
    }
    if (!doc.contains("objects")) ctx.Fail("a scene needs \"objects\"");
    FieldScope scope(ctx, "objects");
    // The new tree is built in full before the old scene is dropped, so a broken file throws with
    // the current scene intact. The name changes before Adopt, so code run by Adopt sees the new
    // one.
    DetachedTree tree = BuildObjects(doc["objects"], ctx);
    UnloadScene();
    sceneName_ = name;
    scene_->Adopt(std::move(tree));
}

// The last request in a frame wins. One made between frames waits for the end of the next frame.
void Engine::RequestSceneLoad(const std::string& name) { pendingScene_ = name; }

// ---- delayed calls -----------------------------------------------------------------------------

void Engine::ScheduleCall(Component* target, std::string method, float seconds) {
    // A negative delay counts as 0. The running number keeps calls with equal due times in the
    // order they were scheduled.
    calls_.push_back({Handle<Component>(target), std::move(method), time_ + std::max(0.0f, seconds), nextCallOrder_++});
}

namespace {
bool Matches(const Handle<Component>& target, std::string_view method, const Handle<Component>& callTarget,
             const std::string& callMethod) {
    // An empty method name matches all calls of the target.
    return callTarget == target && (method.empty() || callMethod == method);
}
}  // namespace

void Engine::CancelCalls(const Component* target, std::string_view method) {
    const Handle<Component> h(target);
    std::erase_if(calls_, [&](const DelayedCall& c) { return Matches(h, method, c.target, c.method); });
    // Calls taken out to run in this frame that have not run yet stop too.
    for (DelayedCall& c : dueNow_)
        if (Matches(h, method, c.target, c.method)) c.target = nullptr;
}

bool Engine::HasCall(const Component* target, std::string_view method) const {
    const Handle<Component> h(target);
    const auto matches = [&](const DelayedCall& c) { return Matches(h, method, c.target, c.method); };
    return std::any_of(calls_.begin(), calls_.end(), matches) || std::any_of(dueNow_.begin(), dueNow_.end(), matches);
}

void Engine::RunDelayedCalls() {
    // Due calls move to dueNow_ before any of them runs, so a method that schedules or cancels can
    // change calls_ freely.
    std::erase_if(calls_, [&](DelayedCall& c) {
        if (!c.target) return true;  // its component is gone
        if (c.due > time_ + kTimeEpsilon) return false;
        dueNow_.push_back(std::move(c));
        return true;
    });
    std::sort(dueNow_.begin(), dueNow_.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // By index: a call may cancel the ones after it, schedule new ones (for a later frame) or
    // unload the scene, which empties the list.
    for (size_t i = 0; i < dueNow_.size(); ++i) {
        Component* target = dueNow_[i].target.Get();
        dueNow_[i].target = nullptr;  // running: no longer pending
        // Copied, because the call may unload the scene and so destroy the list entry holding the
        // name.
        const std::string method = dueNow_[i].method;
        if (target) target->CallMethod(method);
    }
    dueNow_.clear();
}

// ---- routines ----------------------------------------------------------------------------------

void Engine::ArmRoutine(RunningRoutine& r) {
    // Waiting "a frame" from inside a frame means the next one; from between frames (start-up,
    // tests), the coming one.
    const RoutineWait& w = r.handle.promise().wait;
    // Timed from the moment of the wait, so lateness adds up: with 0.1 second frames from 0, a
    // wait of 0.25 resumes at 0.3, and a second one is due at 0.55.
    r.due = w.kind == RoutineWait::Kind::Seconds ? time_ + w.seconds : 0;
    r.readyFrame = NextFrameIndex();
}

void Engine::AddRoutine(Component* owner, Routine::HandleType handle) {
    if (!handle) return;
    // The first stretch runs at once, inside the caller, up to the first wait.
    handle.resume();
    if (handle.done()) {
        // The error lives in the coroutine's frame, so it is taken out before destroy() frees that
        // frame.
        const std::exception_ptr error = handle.promise().error;
        handle.destroy();
        if (error) std::rethrow_exception(error);
        return;
    }
    RunningRoutine r{Handle<Component>(owner), handle};
    ArmRoutine(r);
    routines_.push_back(r);
}

void Engine::StopRoutines(const Component* owner) {
    // Only marked here: the routine asking may be one of them, still running.
    const Handle<Component> h(owner);
    for (RunningRoutine& r : routines_)
        if (r.owner == h) r.stopped = true;
}

void Engine::ResumeRoutines() {
    // Routines started meanwhile are appended and wait for the next frame; nothing is erased
    // until the end, so indices stay valid.
    const size_t count = routines_.size();
    // Entries are indexed afresh after each resume, since a routine that starts another may make
    // the vector move its storage.
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        Component* owner = routines_[i].owner.Get();
        if (!owner) continue;
        // A timed wait keeps its due time meanwhile, so one that ran out during the pause resumes
        // in the first pass after reactivation.
        if (!owner->gameObject().ActiveInHierarchy()) continue;  // paused while inactive
        const RoutineWait& wait = routines_[i].handle.promise().wait;
        if (wait.kind == RoutineWait::Kind::Seconds ? routines_[i].due > time_ + kTimeEpsilon
                                                     : frameCount_ < routines_[i].readyFrame)
            continue;
        Routine::HandleType h = routines_[i].handle;
        h.resume();
        if (h.done()) {
            // Marked before rethrowing: the exception skips the cleanup below, and the next pass
            // must free this routine, never resume it, as resuming a finished coroutine is
            // undefined.
            routines_[i].stopped = true;
            if (h.promise().error) std::rethrow_exception(h.promise().error);
        } else {
            ArmRoutine(routines_[i]);
        }
    }
    // Frees finished and stopped routines and those whose owner is gone, now that none of them is
    // running.
    std::erase_if(routines_, [](RunningRoutine& r) {
        if (!r.stopped && r.owner) return false;
        r.handle.destroy();
        return true;
    });
}

}  // namespace eng
