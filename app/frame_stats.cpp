/*
 * Sorts frame times into one list per kind and turns the lists into printable lines. Samples are
 * kept whole, so the quantiles are exact and memory grows by one double per Add. CurrentFrameKind
 * reads the live scene managers, so its answer holds just for the moment of the call.
 */
#include "frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "repair/mechanics.h"
#include "repair/repair_object.h"

namespace app {

void FrameStats::Add(const std::string& kind, double milliseconds) {
    auto it = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& k) { return k.name == kind; });
    if (it == kinds_.end()) it = kinds_.insert(kinds_.end(), Kind{kind, {}});
    it->milliseconds.push_back(milliseconds);
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    // Ranks count from 1. For 10 values, q = 0.5 gives rank 5, index 4, and q = 0.99 gives
    // ceil(9.9) = 10, the largest. The clamp keeps q = 0 on the smallest value instead of wrapping
    // below index 0.
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
    const size_t index = std::clamp<size_t>(rank, 1, values.size()) - 1;
    // This reorders the values, which is why they come in as a copy: the stored lists keep their
    // order.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

std::vector<std::string> FrameStats::Report(int64_t peakKilobytes) const {
    size_t width = 10;  // "all frames"
    for (const Kind& k : kinds_) width = std::max(width, k.name.size());
    auto line = [&](const std::string& name, const std::vector<double>& ms) {
        char text[512];
        std::snprintf(text, sizeof text, "stats: %-*s  frames %7zu  p50 %7.3f ms  p99 %7.3f ms  max %8.3f ms",
                      static_cast<int>(width), name.c_str(), ms.size(), Quantile(ms, 0.5), Quantile(ms, 0.99),
                      ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
        return std::string(text);
    };
    std::vector<std::string> lines;
    std::vector<double> all;
    for (const Kind& k : kinds_) {
        lines.push_back(line(k.name, k.milliseconds));
        all.insert(all.end(), k.milliseconds.begin(), k.milliseconds.end());
    }
    lines.push_back(line("all frames", all));
    char memory[128];
    std::snprintf(memory, sizeof memory, "stats: peak memory %.1f MiB (max RSS)", static_cast<double>(peakKilobytes) / 1024.0);
    lines.push_back(memory);
    return lines;
}

std::string CurrentFrameKind() {
    const levelManager* level = levelManager::Instance.Get();
    if (!level) return "scene " + eng::Engine::Get().ActiveSceneName();
    const RepairObject* shoe = level->myRepairObject.Get();
    const gameManager* flow = gameManager::Instance.Get();
    const bool playing = flow && flow->myState == gameManager::State::play;
    // seqArrNumb is 0 both before play starts and during the first step, so at 0 the game state
    // decides; from 1 on the state no longer matters.
    if (!shoe || (!playing && shoe->seqArrNumb == 0)) return "start page";
    const Mechanics* step = shoe->CurrentStep();
    return step ? step->Type().name : "win page";
}

int64_t PeakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace app
