#pragma once
// Files due at a second of game time (screenshots, state dumps): each is written by the first
// frame whose time reaches its second.
#include <algorithm>
#include <string>
#include <vector>

#include "options.h"
#include "platform/core/log.h"

namespace app {

class TimedFiles {
public:
    explicit TimedFiles(std::vector<TimedFile> files) : files_(std::move(files)) {
        std::stable_sort(files_.begin(), files_.end(), [](const TimedFile& a, const TimedFile& b) { return a.time < b.time; });
    }
    ~TimedFiles() {
        for (size_t i = next_; i < files_.size(); ++i)
            eng::LogWarning("no frame reached second " + std::to_string(files_[i].time) + ": " + files_[i].file +
                            " was not written");
    }
    TimedFiles(const TimedFiles&) = delete;
    TimedFiles& operator=(const TimedFiles&) = delete;

    // Calls write(file) for each file due by `time`; false when any write failed.
    template <class Write>
    bool WriteDue(double time, Write&& write) {
        bool ok = true;
        // A frame counts as second T once its time reaches T (allowing for float steps).
        for (; next_ < files_.size() && time + 1e-6 >= files_[next_].time; ++next_) ok = write(files_[next_].file) && ok;
        return ok;
    }

private:
    std::vector<TimedFile> files_;
    size_t next_ = 0;
};

}  // namespace app
