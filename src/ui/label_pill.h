#pragma once
// A pill that grows with its label: each frame its width becomes the label's width plus
// `padding` (the room for the coin, the ends and the outline), never under `minWidth`; past
// `maxWidth` the label's letters shrink instead, so the figure always stays inside the pill and
// clear of the coin. The pill grows away from its pivot.
#include "platform/core/object.h"

namespace eng {
class Text;
}

class labelPill : public eng::Component {
    ENG_TYPE(labelPill, eng::Component)
public:
    eng::Handle<eng::Text> label;
    float padding = 140;
    float minWidth = 330;
    float maxWidth = 640;

    void Awake() override;
    void Update() override;
    // Sizes the pill to the label's text now.
    void Fit();

    static void Reflect(eng::TypeBuilder<labelPill>& t);

private:
    float authoredFontSize_ = 0;
};
