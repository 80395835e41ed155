#include "platform/services/social.h"

#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng::social {

namespace {

// Finishes pending initialisations and drives the overlay, once per frame.
class LocalSdk final : public FrameSystem {
public:
    bool initialized = false;
    bool initPending = false;
    int64_t initDueFrame = 0;
    std::function<void()> onInitialized;
    std::function<void(bool)> onShowHide;
    int activations = 0;

    std::optional<std::pair<double, double>> overlay;
    double clock = 0;  // unscaled seconds since the overlay was scheduled
    bool overlayShown = false;

    void Attach() {
        if (!attached_) Engine::Get().AddSystem(FramePhase::Physics, this);
        attached_ = true;
    }
    void Detach() {
        if (attached_) Engine::Get().RemoveSystem(this);
        attached_ = false;
    }

    void Step(float) override {
        Engine& engine = Engine::Get();
        if (initPending && engine.FrameCount() >= initDueFrame) {
            initPending = false;
            initialized = true;
            Log("social: initialised");
            if (auto finished = onInitialized) finished();  // a copy: the callback may initialise again
        }
        if (overlay) {
            clock += engine.UnscaledDeltaTime();
            const bool shouldShow = clock >= overlay->first && clock < overlay->second;
            if (shouldShow != overlayShown) {
                overlayShown = shouldShow;
                Log(shouldShow ? "social: overlay shown" : "social: overlay hidden");
                if (auto showHide = onShowHide) showHide(!shouldShow);
            }
            if (clock >= overlay->second) overlay.reset();
        }
    }

private:
    bool attached_ = false;
};

LocalSdk& Sdk() {
    static LocalSdk sdk;  // the engine outlives nothing here: it is never destroyed
    return sdk;
}

}  // namespace

bool IsInitialized() { return Sdk().initialized; }

void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onShowHide) {
    LocalSdk& sdk = Sdk();
    sdk.onInitialized = std::move(onInitialized);
    sdk.onShowHide = std::move(onShowHide);
    if (sdk.initialized) return;
    // Finished by the first step from now: called while a scene loads (the usual case, from a
    // creation call) that is the scene's first frame; from a per-frame call, the frame after.
    sdk.initPending = true;
    sdk.initDueFrame = Engine::Get().FrameCount();
    sdk.Attach();
}

void ActivateApp() {
    ++Sdk().activations;
    Log("social: app activated");
}

int ActivationCount() { return Sdk().activations; }

void ScheduleOverlay(double from, double to) {
    LocalSdk& sdk = Sdk();
    sdk.overlay = std::make_pair(from, to);
    sdk.clock = 0;
    sdk.Attach();
}

bool OverlayShown() { return Sdk().overlayShown; }

void Reset() {
    LocalSdk& sdk = Sdk();
    sdk.Detach();
    sdk = LocalSdk();
}

}  // namespace eng::social
