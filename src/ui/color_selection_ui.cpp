#include "ui/color_selection_ui.h"

void colorSelectionUI::Reflect(eng::TypeBuilder<colorSelectionUI>& t) {
    t.Field("allColors", &colorSelectionUI::allColors)
        .Method("PressColor1", &colorSelectionUI::PressColor1)
        .Method("PressColor2", &colorSelectionUI::PressColor2)
        .Method("PressColor3", &colorSelectionUI::PressColor3)
        .Method("PressNextButton", &colorSelectionUI::PressNextButton);
}
ENG_REGISTER(colorSelectionUI)

void colorSelectionUI::SetValues(const std::vector<eng::Color>& colors) {
    allColors.assign(colors.begin(), colors.begin() + 3);
    for (size_t i = 0; i < 3; ++i) swatchColors_[i] = allColors[i];
    startRamkaColor = frameColors_[0];
}

void colorSelectionUI::SelectRamka(int num) {
    for (size_t i = 0; i < frameColors_.size(); ++i)
        frameColors_[i] = static_cast<int>(i) == num ? eng::Color(0, 1, 0, 1) : startRamkaColor;
}

void colorSelectionUI::PressNextButton() {
    if (selColor < 0 || selColor > 2) return;
    OnFinishSelectColor.Raise(allColors[static_cast<size_t>(selColor)]);
}
