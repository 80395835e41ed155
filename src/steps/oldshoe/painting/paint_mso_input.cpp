/*
 * Adds spray and vibration to the drag of the paint gun. A press starts both and a release ends
 * both, while holding only logs how far the gun has moved. The gun is looked up through the step
 * each time, because it exists only once the step has placed it.
 */
#include "steps/oldshoe/painting/paint_mso_input.h"

#include <string>

#include "platform/core/log.h"
#include "steps/oldshoe/leather_work.h"
#include "tools/brushes/paint_tool.h"

namespace {
constexpr float kHoldPulseSeconds = 0.1f;
}

void paintMSOInput::Reflect(eng::TypeBuilder<paintMSOInput>& t) {
    t.Field("_paintMsoMechanics", &paintMSOInput::_paintMsoMechanics)
        .Field("pressed", &paintMSOInput::pressed)
        .Field("startTouch", &paintMSOInput::startTouch)
        .Field("dragTouch", &paintMSOInput::dragTouch)
        .Field("raznica", &paintMSOInput::raznica)
        .Field("posRaz", &paintMSOInput::posRaz)
        .Field("startPos", &paintMSOInput::startPos)
        .Field("toInstrumDist", &paintMSOInput::toInstrumDist);
}
ENG_REGISTER(paintMSOInput)

void paintMSOInput::PressHooks() {
    if (paintTool* gun = _paintMsoMechanics ? _paintMsoMechanics->_paintTool.Get() : nullptr) gun->StartPressed();
    // The pulse does not depend on the gun: it starts without one too, and ReleaseHooks stops it
    // either way.
    leather_work::HoldHaptic(kHoldPulseSeconds);
}

void paintMSOInput::ReleaseHooks() {
    if (paintTool* gun = _paintMsoMechanics ? _paintMsoMechanics->_paintTool.Get() : nullptr) gun->EndPressed();
    leather_work::StopHoldHaptic();
}

void paintMSOInput::HeldHooks() {
    const paintMSOMechanics* step = _paintMsoMechanics.Get();
    const eng::GameObject* gun = step ? step->Tool() : nullptr;
    if (!step || !gun) return;
    // Signed travel along world x since the start: from 0.5 to 0.75 logs 0.250000.
    eng::Log("PAINT INPUT UPDATE xAdd " + std::to_string(gun->transform().Position().x - step->startInstrPos.x));
}
