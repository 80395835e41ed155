#pragma once
// Three colour swatches in frames; the picked one's frame turns green and Next reports it.
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"

namespace eng {
class Image;
}

class colorSelectionUI : public eng::Component {
    ENG_TYPE(colorSelectionUI, eng::Component)
public:
    std::vector<eng::Handle<eng::Image>> allColorsImages;  // swatch i shows colour i
    std::vector<eng::Handle<eng::Image>> allRamkasImages;  // frame i surrounds swatch i
    std::vector<eng::Color> allColors;

private:
    int selColor = 10;  // none picked
    eng::Color startRamkaColor;

public:
    eng::Callbacks<eng::Color> OnFinishSelectColor;

    void SetValues(const std::vector<eng::Color>& colors);
    void PressColor1() { Pick(0); }
    void PressColor2() { Pick(1); }
    void PressColor3() { Pick(2); }
    void SelectRamka(int num);
    void PressNextButton();

    static void Reflect(eng::TypeBuilder<colorSelectionUI>& t);

private:
    void Pick(int index) {
        selColor = index;
        SelectRamka(index);
    }
};
