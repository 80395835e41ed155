/*
 * Sends a pulse to one of several outputs, chosen at run time and kept in file-wide variables.
 * Play looks at the on switch first and then at the backend, so a switched-off pulse reaches
 * neither log nor recorder. Rumble asks for a controller at each pulse, which lets one be
 * unplugged and another take over in between.
 */
#include "platform/services/haptics.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng::haptics {

namespace {
Backend gBackend = Backend::Log;
bool gEnabled = true;
std::vector<RecordedPulse> gRecorded;
SDL_GameController* gController = nullptr;
bool gControllerSubsystem = false;

// Strengths of the low- and high-frequency motors, from 0 to 0xFFFF, as SDL takes them.
struct Rumble {
    Uint16 low, high;
    Uint32 milliseconds;
};
Rumble RumbleOf(Pulse pulse) {
    switch (pulse) {
        case Pulse::Light: return {0x2000, 0x4000, 30};
        case Pulse::Heavy: return {0xC000, 0x8000, 60};
        case Pulse::Success: return {0x6000, 0x6000, 90};
        case Pulse::Failure: return {0xFFFF, 0xA000, 180};
    }
    return {0, 0, 0};
}

// The first attached controller, opened on demand (they may be plugged in late).
SDL_GameController* Controller() {
    // The flag is set only on success, so a failed start is tried, and warned about, again on the
    // next call.
    if (!gControllerSubsystem) {
        gControllerSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!gControllerSubsystem) {
            LogWarning(std::string("haptics: no game-controller support: ") + SDL_GetError());
            return nullptr;
        }
    }
    // A detached handle is closed and nulled first; otherwise the search below would be skipped
    // and the dead handle returned.
    if (gController && !SDL_GameControllerGetAttached(gController)) {
        SDL_GameControllerClose(gController);
        gController = nullptr;
    }
    if (!gController)
        for (int i = 0; i < SDL_NumJoysticks() && !gController; ++i)
            if (SDL_IsGameController(i)) gController = SDL_GameControllerOpen(i);
    return gController;
}

void LogPulse(Pulse pulse) { Log(std::string("haptics: ") + PulseName(pulse)); }
}  // namespace

const char* PulseName(Pulse pulse) {
    switch (pulse) {
        case Pulse::Light: return "light";
        case Pulse::Heavy: return "heavy";
        case Pulse::Success: return "success";
        case Pulse::Failure: return "failure";
    }
    return "?";
}

void SetBackend(Backend backend) {
    gBackend = backend;
    if (backend == Backend::Rumble) Controller();  // only rumble needs SDL's controller subsystem
}

Backend CurrentBackend() { return gBackend; }

// The recorder has no name here; an unknown name leaves the backend as it was.
bool SetBackendByName(const std::string& name) {
    if (name == "off") SetBackend(Backend::Off);
    else if (name == "log") SetBackend(Backend::Log);
    else if (name == "rumble") SetBackend(Backend::Rumble);
    else return false;
    return true;
}

void SetEnabled(bool enabled) { gEnabled = enabled; }
bool Enabled() { return gEnabled; }

void Play(Pulse pulse) {
    if (!gEnabled) return;
    switch (gBackend) {
        case Backend::Off: return;
        case Backend::Log: LogPulse(pulse); return;
        case Backend::Recorder: gRecorded.push_back({pulse, Engine::Get().FrameCount()}); return;
        case Backend::Rumble: {
            const Rumble r = RumbleOf(pulse);
            SDL_GameController* controller = Controller();
            // SDL returns 0 on success; the null test comes first, so a missing controller never
            // reaches the call.
            if (!controller || SDL_GameControllerRumble(controller, r.low, r.high, r.milliseconds) != 0) LogPulse(pulse);
            return;
        }
    }
}

const std::vector<RecordedPulse>& Recorded() { return gRecorded; }
void ClearRecorded() { gRecorded.clear(); }

}  // namespace eng::haptics
