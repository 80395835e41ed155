#pragma once
// The tour of an autoplayed run, for reviews of the look: a PNG of the start page, of the middle
// and the end of every step, and of the win page, for each day, named by day and step, and one
// contact sheet of small pictures of the whole run.
#include <functional>
#include <string>
#include <vector>

#include "autoplay.h"
#include "platform/render/texture.h"

namespace app {

// A drawn frame: rows from the bottom, as GL reads them.
struct FramePixels {
    std::vector<eng::Rgba8> pixels;
    int width = 0, height = 0;
};

class Tour final : public AutoplayWatcher {
public:
    // `readFrame` gives the frame drawn last; false when there is none.
    using FrameReader = std::function<bool(FramePixels&)>;
    Tour(std::string folder, FrameReader readFrame);

    void OnMoment(const AutoplayMoment& moment) override;
    // Writes the contact sheet; false when it or any picture could not be written.
    bool Finish();

    static constexpr const char* kContactSheet = "contact_sheet.png";

private:
    struct Thumbnail {
        int day = 0;
        std::string label;
        FramePixels small;
    };
    void Save(const std::string& name, const FramePixels& frame, int day, const std::string& label);

    std::string folder_;
    FrameReader readFrame_;
    // The gesture middles of the running step from which its middle picture will be chosen: the
    // later half of those seen so far.
    std::vector<FramePixels> middles_;
    int middlesSeen_ = 0, firstKept_ = 0;
    std::vector<Thumbnail> thumbnails_;
    bool ok_ = true;
};

// A frame shrunk by a whole factor, each pixel the mean of its block.
FramePixels Shrink(const FramePixels& frame, int factor);

}  // namespace app
