#pragma once
// Starts the social SDK and pauses the game while the SDK covers the screen.
#include "platform/core/object.h"

class SDKInit : public eng::Component {
    ENG_TYPE(SDKInit, eng::Component)
public:
    void Awake() override;
    void InitCallback();
    void OnHideGame(bool isGameShown);
};
