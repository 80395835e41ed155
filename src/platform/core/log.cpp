/*
 * Sends each line through Emit to standard output, an optional file and an optional memory
 * capture, all controlled by shared switches without locking.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace eng {
namespace {
std::ofstream gFile;
bool gCapture = false;
bool gQuiet = false;
std::vector<std::string> gCaptured;

void Emit(std::string_view line) {
    if (!gQuiet) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (gFile.is_open()) {
        gFile << line << '\n';
        // Flushed per line so that the log is complete up to a crash.
        gFile.flush();
    }
    if (gCapture) gCaptured.emplace_back(line);
}
}  // namespace

void Log(std::string_view line) { Emit(line); }
void LogWarning(std::string_view line) { Emit("warning: " + std::string(line)); }
void LogError(std::string_view line) {
    Emit("error: " + std::string(line));
    // Only when quiet, since otherwise the line has already appeared on standard output.
    if (gQuiet) std::cerr << "error: " << line << '\n';
}

bool SetLogFile(const std::string& path) {
    // Closing first lets the same stream open another path.
    if (gFile.is_open()) gFile.close();
    if (path.empty()) return true;
    gFile.open(path, std::ios::out | std::ios::trunc);
    return gFile.is_open();
}

void SetLogCapture(bool on) { gCapture = on; }
const std::vector<std::string>& CapturedLog() { return gCaptured; }
void ClearCapturedLog() { gCaptured.clear(); }
void SetLogQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace eng
