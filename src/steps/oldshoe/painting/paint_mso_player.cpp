// The painting as a player plays it: a colour picked on the panel and Next pressed, then, once the
// camera has come to the shoe and the gun stands still, strokes of the mist across the leather.
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "repair/repair_object.h"
#include "steps/oldshoe/leather_strokes.h"
#include "steps/oldshoe/leather_work.h"
#include "steps/oldshoe/painting/paint_mso_mechanics.h"
#include "steps/step_player.h"
#include "ui/color_selection_ui.h"
#include "ui/ui_manager.h"

namespace {

// The paint lands fully about 17 mm around the mist's centre: rows a little closer than twice that.
constexpr leather_strokes::Pace kPace{.rowSpacing = 38, .pixelsPerSecond = 1100, .edgeOverrun = 12, .rowsPerStroke = 3};

// The colour panel's buttons as a player sees them; empty while the panel is not shown.
struct Panel {
    std::vector<eng::Vec2> swatches;
    std::optional<eng::Vec2> next;
};

std::optional<eng::Vec2> Centre(const eng::GameObject& widget) {
    const auto* button = widget.GetComponent<eng::Button>();
    const auto* rect = widget.GetComponent<eng::RectTransform>();
    if (!button || !rect || !button->IsActiveAndEnabled() || !button->interactable) return std::nullopt;
    return rect->ScreenRect().Center();
}

Panel ShownPanel() {
    Panel panel;
    const uiManager* ui = uiManager::Instance.Get();
    const colorSelectionUI* colors = ui ? ui->_colorSelectionUi.Get() : nullptr;
    if (!colors || !colors->gameObject().ActiveInHierarchy()) return panel;
    for (const eng::Handle<eng::Image>& frame : colors->allRamkasImages)
        if (const std::optional<eng::Vec2> at = frame ? Centre(frame->gameObject()) : std::nullopt)
            panel.swatches.push_back(*at);
    for (const eng::Button* button : colors->gameObject().GetComponentsInChildren<eng::Button>())
        if (button->gameObject().Name() == "NextButton") panel.next = Centre(button->gameObject());
    return panel;
}

class paintMSOPlayer final : public autoplay::StepPlayer {
public:
    bool Ready(const Mechanics& step) override {
        const Panel panel = ShownPanel();
        if (panel.next && !panel.swatches.empty()) {
            // The panel has stopped moving in.
            const bool still = lastNext_ && glm::distance(*lastNext_, *panel.next) < 0.5f;
            lastNext_ = panel.next;
            return still;
        }
        lastNext_.reset();
        const auto& painting = static_cast<const paintMSOMechanics&>(step);
        // The shoe turns under the strokes and takes the camera's anchor with it: once the camera
        // has come, it is there.
        arrived_ = arrived_ || StepPlayer::Ready(step);
        return gunWatch_.Still(painting.paintInstrumentObj.Get()) && arrived_;
    }

    std::optional<autoplay::Gesture> Next(const Mechanics& step) override {
        if (const Panel panel = ShownPanel(); panel.next && !panel.swatches.empty()) {
            if (!picked_) {
                picked_ = true;
                return autoplay::Tap(panel.swatches[static_cast<size_t>(
                    eng::Rng().Range(0, static_cast<int>(panel.swatches.size())))]);
            }
            return autoplay::Tap(*panel.next);
        }
        const auto& painting = static_cast<const paintMSOMechanics&>(step);
        const eng::GameObject* gun = painting.paintInstrumentObj.Get();
        const maleShoeOldRO* shoe = leather_work::RunningOldShoe();
        const eng::GameObject* leather = shoe ? shoe->leatherObject.Get() : nullptr;
        if (!gun || !leather) return std::nullopt;
        return sweeper_.Next(*gun, *leather);
    }

private:
    bool picked_ = false;
    bool arrived_ = false;
    std::optional<eng::Vec2> lastNext_;
    autoplay::StillWatch gunWatch_;
    leather_strokes::Sweeper sweeper_{kPace};
};

}  // namespace

REGISTER_STEP_PLAYER(paintMSOMechanics, paintMSOPlayer)
