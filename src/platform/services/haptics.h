#pragma once
// Vibrations: light, heavy, success and failure pulses behind a global switch. Backends: off,
// the log, SDL game-controller rumble (falling back to the log), and a recorder for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::haptics {

enum class Pulse { Light, Heavy, Success, Failure };
const char* PulseName(Pulse pulse);

enum class Backend { Off, Log, Rumble, Recorder };
void SetBackend(Backend backend);
Backend CurrentBackend();
// "off", "log" or "rumble"; false for anything else.
bool SetBackendByName(const std::string& name);

// The global on switch (the game's vibration setting); on at start-up.
void SetEnabled(bool enabled);
bool Enabled();

void Play(Pulse pulse);

struct RecordedPulse {
    Pulse kind;
    int64_t frame;
};
// With the recorder backend: every pulse played, with the frame it was played in.
const std::vector<RecordedPulse>& Recorded();
void ClearRecorded();

}  // namespace eng::haptics
