#include "ui/animated_widget.h"

#include "platform/ui/widgets.h"

ENG_REGISTER(animatedWidget)

void animatedWidget::Awake() {
    if (const auto* rect = gameObject().GetComponent<eng::RectTransform>()) restPosition_ = rect->anchoredPosition;
}

void animatedWidget::Update() {
    // Animators pose after the per-frame calls, so the widget follows one frame behind: unseen.
    if (auto* rect = gameObject().GetComponent<eng::RectTransform>())
        rect->anchoredPosition = restPosition_ + eng::Vec2(transform().LocalPosition());
}
