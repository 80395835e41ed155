/*
 * Hides the content whenever the page is enabled and schedules Reveal, which shows it small and
 * tweens it to its resting scale. Awake saves that scale before the first pop changes it.
 * Disabling cancels the pending call, so a page closed early waits the full delay again when
 * reopened.
 */
#include "ui/delayed_reveal.h"

#include "platform/core/reflect.h"
#include "platform/motion/tween.h"

void delayedReveal::Reflect(eng::TypeBuilder<delayedReveal>& t) {
    t.Field("content", &delayedReveal::content)
        .Required()
        .Field("delay", &delayedReveal::delay)
        .Field("popSeconds", &delayedReveal::popSeconds)
        .Field("popFrom", &delayedReveal::popFrom)
        .Check([](const delayedReveal& page, eng::LoadContext& ctx) {
            // OnEnable switches the content off; were that the page itself, the page would disable
            // itself at once.
            if (page.content.Get() != &page.gameObject()) return;
            eng::FieldScope scope(ctx, "content");
            ctx.Fail("must be a part of the page, not the page's own object");
        })
        .Method("Reveal", &delayedReveal::Reveal);
}
ENG_REGISTER(delayedReveal)

void delayedReveal::Awake() {
    if (const eng::GameObject* shown = content.Get()) restScale_ = shown->transform().LocalScale();
}

void delayedReveal::OnEnable() {
    eng::SetActiveIfSet(content, false);
    Invoke("Reveal", delay);
}

void delayedReveal::OnDisable() { CancelInvoke("Reveal"); }

void delayedReveal::Reveal() {
    eng::GameObject* shown = content.Get();
    if (!shown) return;
    // Shrunk before it is shown, so it does not appear at full size first. Starting from the saved
    // scale keeps an interrupted pop from shrinking the next one.
    shown->transform().SetLocalScale(restScale_ * popFrom);
    shown->SetActive(true);
    eng::tween::Scale(*shown, restScale_, popSeconds);
}

bool delayedReveal::Revealed() const {
    const eng::GameObject* shown = content.Get();
    return shown && shown->ActiveSelf();
}
