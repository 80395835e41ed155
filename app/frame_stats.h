#pragma once
// --stats: the game's own work per frame (simulation and draw-list building, not the GL driver),
// gathered by what the frame showed, and reported at exit one line per kind with the peak memory.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    void Add(const std::string& kind, double milliseconds);
    // "stats: KIND  frames N  p50 A ms  p99 B ms  max C ms", kinds in the order they first came,
    // then every frame together and the peak memory.
    std::vector<std::string> Report(int64_t peakKilobytes) const;

private:
    struct Kind {
        std::string name;
        std::vector<double> milliseconds;
    };
    std::vector<Kind> kinds_;
};

// The nearest-rank quantile q (0..1] of the values; 0 for none.
double Quantile(std::vector<double> values, double q);

// What the scene plays now: the class of the running step, "start page" before the day's first
// step, "win page" once its last one is done, or "scene NAME" for a scene without a day.
std::string CurrentFrameKind();

// The process's largest resident set so far.
int64_t PeakMemoryKilobytes();

}  // namespace app
