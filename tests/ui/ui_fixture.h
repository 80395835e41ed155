/*
 * Builds canvases and widgets in the current scene, queues pointer events and collects the overlay
 * as a list that tests can inspect. Queued events take effect when a test runs a frame, whereas
 * Overlay builds its list at once from the scene as it stands.
 */
#pragma once
// Widgets on a canvas at a chosen screen size, pointer gestures, and the overlay they draw.
#include "platform/core/screen.h"
#include "platform/render/overlay.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace uitest {

// Left at its defaults, this is a 100 x 100 box centred in its parent.
struct RectSpec {
    eng::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};
};

class UiTest : public testing_support::EngineTest {
protected:
    // Screen size and pointer state belong to the engine, so a test that changed them would
    // otherwise affect the next one.
    void TearDown() override {
        eng::screen::SetSize(eng::screen::kReferenceWidth, eng::screen::kReferenceHeight);
        eng::Engine::Get().GetInput().Reset();
        EngineTest::TearDown();
    }
    eng::GameObject* MakeCanvas(int sortOrder = 0) {
        eng::GameObject* o = eng::CurrentScene().CreateObject("Canvas");
        o->AddComponent<eng::Canvas>()->sortOrder = sortOrder;
        return o;
    }
    static eng::RectTransform* MakeWidget(eng::GameObject* parent, const RectSpec& spec, const char* name = "Widget") {
        eng::GameObject* o = eng::CurrentScene().CreateObject(name, &parent->transform());
        auto* rect = o->AddComponent<eng::RectTransform>();
        rect->anchorMin = spec.anchorMin;
        rect->anchorMax = spec.anchorMax;
        rect->pivot = spec.pivot;
        rect->anchoredPosition = spec.position;
        rect->size = spec.size;
        return rect;
    }
    static void Pointer(eng::PointerEventKind kind, eng::Vec2 at) {
        eng::Engine::Get().GetInput().QueuePointer({kind, at});
    }
    static eng::OverlayList Overlay() {
        eng::OverlayList list;
        eng::BuildOverlay(list);
        return list;
    }
};

}  // namespace uitest
