/*
 * Drives the heel's size down over time while the carriage is in its turning state. SetValues
 * supplies the rest and working positions before SetState is used. A press leads through moveTo,
 * whose tween ends in FinishMT, to turning; there Update moves the carriage, lowers myWidthCoef
 * and passes it to the station, which reshapes the heel. The flag tunEffecting keeps particles and
 * vibration in step with these changes.
 */
#include "steps/oldshoe/heel_turning/heel_parent_m.h"

#include <string>

#include "core/haptic_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "platform/render/particle_system.h"
#include "steps/oldshoe/heel_turning/heel_manufacture.h"

namespace {
constexpr float kMoveSeconds = 0.2f;
constexpr float kTurningHapticPeriod = 0.2f;
}  // namespace

void heelParentM::Reflect(eng::TypeBuilder<heelParentM>& t) {
    t.Field("turningSpeed", &heelParentM::turningSpeed)
        .Field("_heelManufacture", &heelParentM::_heelManufacture)
        .Field("minXOffset", &heelParentM::minXOffset)
        .Field("maxXOffset", &heelParentM::maxXOffset)
        .Field("myWidthCoef", &heelParentM::myWidthCoef)
        .Field("targetCoef", &heelParentM::targetCoef)
        .Field("starPos", &heelParentM::starPos)
        .Field("workPos", &heelParentM::workPos)
        .Field("myState", &heelParentM::myState)
        .Field("tunEffecting", &heelParentM::tunEffecting)
        .Method("FinishMT", &heelParentM::FinishMT)
        .Method("ActivateParticle", &heelParentM::ActivateParticle)
        .Method("DisactivateParticle", &heelParentM::DisactivateParticle);
}
ENG_REGISTER(heelParentM)

void heelParentM::Start() {
    myWidthCoef = 1;
    if (heelManufacture* station = _heelManufacture.Get()) station->myCoef = 1;
}

void heelParentM::SetValues(const eng::Vec3& starts, const eng::Vec3& work) {
    starPos = starts;
    workPos = work;
}

// Shifts the working position along x only. With offsets of 0 and 0.5, a heel of size 0.5 puts the
// carriage 0.25 below workPos.x, with y and z unchanged.
eng::Vec3 heelParentM::WorkingPoint(float widthCoef) const {
    return workPos - eng::Vec3(eng::Lerp(minXOffset, maxXOffset, widthCoef), 0, 0);
}

void heelParentM::SetState(State s) {
    // Logs the state being left, since myState is replaced on the next line.
    eng::Log(std::string("HEELPAR SETSTATE ") + eng::EnumTraits<State>::Names()->Name(static_cast<int>(myState)));
    myState = s;
    switch (s) {
        case State::onStart:
            eng::tween::Move(gameObject(), starPos, kMoveSeconds);
            // The flag limits the switch-off to a carriage that was really turning, so a release
            // during the approach does not touch particles or vibration.
            if (tunEffecting) DisactivateParticle();
            break;
        case State::moveTo:
            // A release replaces this tween, so FinishMT (and turning) never comes without a held finger.
            eng::tween::Move(gameObject(), WorkingPoint(myWidthCoef), kMoveSeconds).OnComplete(&gameObject(), "FinishMT");
            if (tunEffecting) DisactivateParticle();
            break;
        case State::turning:
            if (!tunEffecting) ActivateParticle();
            break;
        case State::moveOut:
            // Passes straight on, so myState reads onStart, not moveOut, once the call returns.
            SetState(State::onStart);
            break;
        case State::wait:
            break;
    }
}

void heelParentM::FinishMT() { SetState(State::turning); }

void heelParentM::Update() {
    if (myState != State::turning) return;
    // Placed from the size before this frame's cut, so the carriage trails the heel's surface by
    // one frame. At the default speed of 0.3, going from 1 to a target of 0.3 takes about 2.3
    // seconds.
    transform().SetPosition(WorkingPoint(myWidthCoef));
    // The size may dip just below 0 for one frame before it is held at 0.
    if (myWidthCoef > 0) myWidthCoef -= eng::DeltaTime() * turningSpeed;
    else myWidthCoef = 0;
    if (heelManufacture* station = _heelManufacture.Get()) {
        // The size must be stored before MeshUpdating, which reads myCoef for both the shape and
        // the marker colour.
        station->myCoef = myWidthCoef;
        station->MeshUpdating();
    }
}

void heelParentM::ActivateParticle() {
    tunEffecting = true;
    SetEmission(true);
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->ActivateLongHaptic(kTurningHapticPeriod);
}

void heelParentM::DisactivateParticle() {
    tunEffecting = false;
    SetEmission(false);
    if (hapticManager* haptics = hapticManager::Instance.Get()) haptics->DisactivateLongHaptic();
}

void heelParentM::SetEmission(bool on) const {
    // The particle object belongs to the station. If it can't be reached, the emission is skipped,
    // while tunEffecting and the vibration still change.
    const heelManufacture* station = _heelManufacture.Get();
    const eng::GameObject* effect = station ? station->particleEffect.Get() : nullptr;
    if (eng::ParticleSystem* particles = effect ? effect->GetComponent<eng::ParticleSystem>() : nullptr)
        particles->emitting = on;
}
