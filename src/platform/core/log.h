#pragma once
// The game's plain-text diagnostics: one line each, to standard output and optionally a file.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void Log(std::string_view line);
void LogWarning(std::string_view line);  // prefixed with "warning: "
void LogError(std::string_view line);    // prefixed with "error: ", also to standard error

// Copies every line to `path` as well; an empty path stops copying. False when it cannot be opened.
bool SetLogFile(const std::string& path);
// Keeps every line in memory too (tests read them back).
void SetLogCapture(bool on);
const std::vector<std::string>& CapturedLog();
void ClearCapturedLog();
// Silences standard output (tests); the file and the capture still get every line.
void SetLogQuiet(bool quiet);

}  // namespace eng
