#include "core/sdk_init.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/social.h"

ENG_REGISTER(SDKInit)

void SDKInit::Awake() {
    // The SDK answers later; by then a scene reload may have removed this component. Each scene's
    // starter takes the show/hide callback over, even when the SDK is ready: the one of the scene
    // before is gone, and without this the game would not pause under the overlay from day 2 on.
    const eng::Handle<SDKInit> self(this);
    const bool ready = eng::social::IsInitialized();
    eng::social::Initialize(
        [self] {
            if (SDKInit* s = self.Get()) s->InitCallback();
        },
        [self](bool shown) {
            if (SDKInit* s = self.Get()) s->OnHideGame(shown);
        });
    if (ready) eng::social::ActivateApp();
}

void SDKInit::InitCallback() {
    if (eng::social::IsInitialized()) eng::social::ActivateApp();
    else eng::Log("SDK social SDK failed to initialise");
}

void SDKInit::OnHideGame(bool isGameShown) { eng::Engine::Get().SetTimeScale(isGameShown ? 1.0f : 0.0f); }
