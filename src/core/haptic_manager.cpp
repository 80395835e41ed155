/*
 * Plays single pulses on request and, while a long mode is on, repeats one from Update whenever
 * the summed frame time passes the period. The activation calls choose the mode and period;
 * DisactivateLongHaptic ends either mode.
 */
#include "core/haptic_manager.h"

#include "platform/core/engine.h"
#include "platform/services/haptics.h"

void hapticManager::Reflect(eng::TypeBuilder<hapticManager>& t) {
    t.Field("longHaptic", &hapticManager::longHaptic)
        .Field("hardLongHaptic", &hapticManager::hardLongHaptic)
        .Method("LightHaptic", &hapticManager::LightHaptic)
        .Method("MediumHaptic", &hapticManager::MediumHaptic)
        .Method("FailHaptic", &hapticManager::FailHaptic)
        .Method("DisactivateLongHaptic", &hapticManager::DisactivateLongHaptic);
}
ENG_REGISTER(hapticManager)

void hapticManager::Start() { eng::haptics::SetEnabled(true); }

void hapticManager::Update() {
    // Both modes share the one timer; the activations keep at most one of them on.
    if (longHaptic) {
        hapTimer += eng::DeltaTime();
        // At most one pulse per frame, and the excess time is dropped: with a period of 0.1 and
        // frames of 0.04 it fires at 0.12, then counts from zero.
        if (hapTimer > frequensy) {
            eng::haptics::Play(eng::haptics::Pulse::Light);
            hapTimer = 0;
        }
    }
    if (hardLongHaptic) {
        hapTimer += eng::DeltaTime();
        if (hapTimer > frequensy) {
            eng::haptics::Play(eng::haptics::Pulse::Heavy);
            hapTimer = 0;
        }
    }
}

void hapticManager::LightHaptic() { eng::haptics::Play(eng::haptics::Pulse::Light); }
void hapticManager::MediumHaptic() { eng::haptics::Play(eng::haptics::Pulse::Success); }
void hapticManager::FailHaptic() { eng::haptics::Play(eng::haptics::Pulse::Failure); }

// The timer is not reset, so time already gathered in the other mode counts towards the first
// pulse of this one.
void hapticManager::ActivateLongHaptic(float freq) {
    longHaptic = true;
    hardLongHaptic = false;
    frequensy = freq;
}

void hapticManager::ActivateHardLongHaptic(float freq) {
    hardLongHaptic = true;
    longHaptic = false;
    frequensy = freq;
}

void hapticManager::DisactivateLongHaptic() {
    longHaptic = false;
    hardLongHaptic = false;
    frequensy = 1000;
    // Without this the next hold would begin with leftover time and pulse early.
    hapTimer = 0;
}
