/*
 * Fits the pill's width to its label every frame, always measuring at the font size saved in
 * Awake. The letters are scaled down only when the width limit is passed.
 */
#include "ui/label_pill.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

void labelPill::Reflect(eng::TypeBuilder<labelPill>& t) {
    t.Field("label", &labelPill::label)
        .Required()
        .Field("padding", &labelPill::padding)
        .Field("minWidth", &labelPill::minWidth)
        .Field("maxWidth", &labelPill::maxWidth)
        .Check([](const labelPill& pill, eng::LoadContext& ctx) {
            // The clamp in Fit needs minWidth no greater than maxWidth, and padding within
            // maxWidth keeps the font scale from going negative.
            if (pill.padding >= 0 && pill.minWidth >= pill.padding && pill.maxWidth >= pill.minWidth) return;
            eng::FieldScope scope(ctx, "maxWidth");
            ctx.Fail("needs 0 <= padding <= minWidth <= maxWidth");
        });
}
ENG_REGISTER(labelPill)

void labelPill::Awake() {
    if (const eng::Text* text = label.Get()) authoredFontSize_ = text->fontSize;
}

void labelPill::Update() { Fit(); }

void labelPill::Fit() {
    eng::Text* text = label.Get();
    auto* rect = gameObject().GetComponent<eng::RectTransform>();
    if (!text || !rect) return;
    // Restored before measuring, or a label shrunk last frame would be measured at its reduced
    // size.
    text->fontSize = authoredFontSize_;
    const float wanted = text->Measure(text->text).x + padding;
    // Padding does not scale, only the letters do: with padding 140 and a limit of 640, a label
    // 1000 wide gets 500 / 1000, half its size.
    if (wanted > maxWidth) text->fontSize = authoredFontSize_ * (maxWidth - padding) / (wanted - padding);
    rect->size.x = std::clamp(wanted, minWidth, maxWidth);
}
