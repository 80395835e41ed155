/*
 * Ties the polisher and the hold haptic to the finger: the press hook starts both and the release
 * hook stops both, so the two always have to change as a pair.
 */
#include "steps/oldshoe/polishing/polish_mso_input.h"

#include "steps/oldshoe/leather_work.h"
#include "tools/brushes/polish_tool.h"

namespace {
constexpr float kPolishHoldPulseSeconds = 0.3f;
}

void polishMSOInput::Reflect(eng::TypeBuilder<polishMSOInput>& t) {
    t.Field("_polishMsoMechanics", &polishMSOInput::_polishMsoMechanics)
        .Field("pressed", &polishMSOInput::pressed)
        .Field("startTouch", &polishMSOInput::startTouch)
        .Field("dragTouch", &polishMSOInput::dragTouch)
        .Field("raznica", &polishMSOInput::raznica)
        .Field("posRaz", &polishMSOInput::posRaz)
        .Field("startPos", &polishMSOInput::startPos)
        .Field("toInstrumDist", &polishMSOInput::toInstrumDist);
}
ENG_REGISTER(polishMSOInput)

void polishMSOInput::PressHooks() {
    // An empty step or tool handle skips the polisher alone; the haptic below still starts.
    if (polishTool* polisher = _polishMsoMechanics ? _polishMsoMechanics->_polishTool.Get() : nullptr)
        polisher->StartPressed();
    leather_work::HoldHaptic(kPolishHoldPulseSeconds);
}

void polishMSOInput::ReleaseHooks() {
    // Mirrors PressHooks, with the haptic stopped even when the polisher is already gone.
    if (polishTool* polisher = _polishMsoMechanics ? _polishMsoMechanics->_polishTool.Get() : nullptr)
        polisher->EndPressed();
    leather_work::StopHoldHaptic();
}
