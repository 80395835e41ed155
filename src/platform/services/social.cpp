#include "platform/services/social.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace eng::social {

namespace {

// The sign-in panel in reference pixels (1080 x 1920, scaled to the screen like the interface).
constexpr float kCardWidth = 820, kCardHeight = 400, kCardRadius = 44;
constexpr int kDots = 3;
constexpr float kDotSize = 22, kDotSpacing = 46, kDotPeriod = 1.2f;  // one dot after another, in seconds

void DrawPanel(OverlayList& list, const std::string& appName, double shownSeconds) {
    const UiFrame screen = ui::ScreenFrame();
    const float unit = screen.unit.x;
    ui::FillRoundedRect(list, screen.rect, 0, Color(0.05f, 0.04f, 0.03f, 0.55f));
    const Vec2 centre = screen.rect.Center();
    const Vec2 half = Vec2(kCardWidth, kCardHeight) * 0.5f * unit;
    const UiRect card{centre - half, centre + half};
    const Vec2 shadow(0, -10 * unit);
    ui::FillRoundedRect(list, {card.min + shadow, card.max + shadow}, kCardRadius * unit, Color(0, 0, 0, 0.25f));
    ui::FillRoundedRect(list, card, kCardRadius * unit, Color(0.99f, 0.97f, 0.93f, 1));

    auto band = [&](float top, float height) {
        return UiFrame{{{card.min.x, card.max.y - (top + height) * unit}, {card.max.x, card.max.y - top * unit}}, screen.unit};
    };
    LabelStyle title;
    title.fontSize = 64;
    title.bold = true;
    title.color = Color(0.28f, 0.2f, 0.15f, 1);
    ui::DrawLabel(list, "Signing in…", band(65, 90), title);
    LabelStyle line;
    line.fontSize = 44;
    line.color = Color(0.45f, 0.38f, 0.32f, 1);
    if (!appName.empty()) ui::DrawLabel(list, appName, band(165, 70), line);

    // Dots that light one after another: the SDK is at work.
    const int lit = static_cast<int>(std::fmod(shownSeconds, kDotPeriod) / kDotPeriod * kDots);
    const float dotsY = card.min.y + 100 * unit;
    for (int i = 0; i < kDots; ++i) {
        const Vec2 at(centre.x + (static_cast<float>(i) - (kDots - 1) * 0.5f) * kDotSpacing * unit, dotsY);
        const Vec2 r(kDotSize * 0.5f * unit);
        const Color dot = i == lit ? Color(0.93f, 0.55f, 0.25f, 1) : Color(0.85f, 0.8f, 0.74f, 1);
        ui::FillRoundedRect(list, {at - r, at + r}, r.x, dot);
    }
}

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
    double shownAt = 0;
    bool overlayShown = false;
    std::string appName;
    int panel = 0;  // its overlay producer while shown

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
                ShowPanel(shouldShow);
                if (auto showHide = onShowHide) showHide(!shouldShow);
            }
            if (clock >= overlay->second) overlay.reset();
        }
    }

    void ShowPanel(bool show) {
        if (panel) RemoveOverlayProducer(panel);
        panel = 0;
        if (!show) return;
        shownAt = clock;
        panel = AddOverlayProducer([this](OverlayList& list) { DrawPanel(list, appName, clock - shownAt); });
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

void SetAppName(std::string name) { Sdk().appName = std::move(name); }

void Reset() {
    LocalSdk& sdk = Sdk();
    sdk.Detach();
    sdk.ShowPanel(false);
    sdk = LocalSdk();
}

}  // namespace eng::social
