#pragma once
// Three colour swatches in frames; the picked one's frame turns green and Next reports it.
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"

class colorSelectionUI : public eng::Component {
    ENG_TYPE(colorSelectionUI, eng::Component)
public:
    std::vector<eng::Color> allColors;
    eng::Callbacks<eng::Color> OnFinishSelectColor;

    void SetValues(const std::vector<eng::Color>& colors);
    void PressColor1() { Pick(0); }
    void PressColor2() { Pick(1); }
    void PressColor3() { Pick(2); }
    void SelectRamka(int num);
    void PressNextButton();

    // The colour shown by swatch i and by frame i.
    eng::Color SwatchColor(int i) const { return swatchColors_.at(static_cast<size_t>(i)); }
    eng::Color FrameColor(int i) const { return frameColors_.at(static_cast<size_t>(i)); }

    static void Reflect(eng::TypeBuilder<colorSelectionUI>& t);

private:
    void Pick(int index) {
        selColor = index;
        SelectRamka(index);
    }
    int selColor = 10;  // none picked
    eng::Color startRamkaColor;
    std::vector<eng::Color> swatchColors_ = std::vector<eng::Color>(3);
    std::vector<eng::Color> frameColors_ = std::vector<eng::Color>(3);
};
