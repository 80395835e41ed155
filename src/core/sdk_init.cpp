#include "core/sdk_init.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/social.h"

ENG_REGISTER(SDKInit)

void SDKInit::Awake() {
    if (eng::social::IsInitialized()) {
        eng::social::ActivateApp();
        return;
    }
    // The SDK answers later; by then a scene reload may have removed this component.
    const eng::Handle<SDKInit> self(this);
    eng::social::Initialize(
        [self] {
            if (SDKInit* s = self.Get()) s->InitCallback();
        },
        [self](bool shown) {
            if (SDKInit* s = self.Get()) s->OnHideGame(shown);
        });
}

void SDKInit::InitCallback() {
    if (eng::social::IsInitialized()) eng::social::ActivateApp();
    else eng::Log("SDK social SDK failed to initialise");
}

void SDKInit::OnHideGame(bool isGameShown) { eng::Engine::Get().SetTimeScale(isGameShown ? 1.0f : 0.0f); }
