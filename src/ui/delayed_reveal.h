#pragma once
// A page that waits before it shows: each time its object is switched on, `content` stays hidden
// for `delay` seconds, then pops in (grows from `popFrom` of its size to its own over
// `popSeconds`). The win page waits so for the shoe to be handed back before it opens.
#include "platform/core/object.h"

class delayedReveal : public eng::Component {
    ENG_TYPE(delayedReveal, eng::Component)
public:
    eng::Handle<eng::GameObject> content;
    float delay = 0.6f;
    float popSeconds = 0.25f;
    float popFrom = 0.85f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the content now (the delayed call).
    void Reveal();

    bool Revealed() const;

    static void Reflect(eng::TypeBuilder<delayedReveal>& t);

private:
    eng::Vec3 restScale_{1};
};
