#pragma once
// Four named vibrations and a repeating pulse for while a tool is held on the shoe.
#include "platform/core/object.h"

class hapticManager : public eng::Component {
    ENG_TYPE(hapticManager, eng::Component)
public:
    static inline eng::Handle<hapticManager> Instance;
    bool longHaptic = false;
    bool hardLongHaptic = false;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;

    void LightHaptic();
    void MediumHaptic();
    void FailHaptic();
    void ActivateLongHaptic(float freq);
    void ActivateHardLongHaptic(float freq);
    void DisactivateLongHaptic();

    float Period() const { return frequensy; }
    float Timer() const { return hapTimer; }

    static void Reflect(eng::TypeBuilder<hapticManager>& t);

private:
    float frequensy = 0;
    float hapTimer = 0;
};
