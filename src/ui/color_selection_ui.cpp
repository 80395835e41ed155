/*
 * Keeps three colours in step with their swatches and frames, and reports the picked one when Next
 * is pressed. SetValues has to run before the first pick, because it saves the frame colour that
 * SelectRamka gives back to the frames not picked.
 */
#include "ui/color_selection_ui.h"

#include "platform/ui/widgets.h"

void colorSelectionUI::Reflect(eng::TypeBuilder<colorSelectionUI>& t) {
    t.Field("allColorsImages", &colorSelectionUI::allColorsImages)
        .Field("allRamkasImages", &colorSelectionUI::allRamkasImages)
        .Field("allColors", &colorSelectionUI::allColors)
        .Method("PressColor1", &colorSelectionUI::PressColor1)
        .Method("PressColor2", &colorSelectionUI::PressColor2)
        .Method("PressColor3", &colorSelectionUI::PressColor3)
        .Method("PressNextButton", &colorSelectionUI::PressNextButton);
}
ENG_REGISTER(colorSelectionUI)

void colorSelectionUI::SetValues(const std::vector<eng::Color>& colors) {
    // The caller must pass at least three colours; further ones are ignored.
    allColors.assign(colors.begin(), colors.begin() + 3);
    for (size_t i = 0; i < 3; ++i) allColorsImages.at(i)->color = allColors[i];
    startRamkaColor = allRamkasImages.at(0)->color;
}

// An index that matches no frame returns them all to the starting colour.
void colorSelectionUI::SelectRamka(int num) {
    for (size_t i = 0; i < allRamkasImages.size(); ++i)
        if (eng::Image* frame = allRamkasImages[i].Get())
            frame->color = static_cast<int>(i) == num ? eng::Color(0, 1, 0, 1) : startRamkaColor;
}

void colorSelectionUI::PressNextButton() {
    // The initial 10 falls outside the range, so Next does nothing until a colour is picked.
    if (selColor < 0 || selColor > 2) return;
    OnFinishSelectColor.Raise(allColors[static_cast<size_t>(selColor)]);
}
