/*
 * Turns the moments reported by an autoplay into PNG files and one contact sheet. OnMoment reads
 * the current frame; page and step-end pictures are saved at once, while gesture middles wait in
 * memory until the step ends and the middle one is known. Save also keeps a shrunk copy of each
 * written picture, and Finish lays these copies out by day. A failed write is remembered in ok_
 * and does not stop the run; Finish reports it. All pixel rows count from the bottom.
 */
#include "tour.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/screenshot.h"
#include "platform/ui/font.h"

namespace app {

namespace {
constexpr int kThumbnailShrink = 6;  // 1080 x 1920 becomes 180 x 320
// In sheet pixels. The label band belongs to the cell, below its picture; the margin runs around
// and between cells.
constexpr int kMargin = 12, kLabelHeight = 22, kLabelSize = 15;
const eng::Rgba8 kSheetBackground{46, 40, 38, 255};

// Padded with zeros so that file names sort in order of play: day 3 gives "day03_".
std::string DayPrefix(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "day%02d_", day);
    return text;
}

// Day 1, step 2 gives "day01_step02_" followed by the step's name, which enters the file name
// unchanged.
std::string StepPrefix(const AutoplayMoment& m) {
    char text[16];
    std::snprintf(text, sizeof text, "step%02d_", m.step);
    return DayPrefix(m.day) + text + m.stepName;
}

// White text on the sheet with its baseline at (x, y), rows from the bottom; clipped to `maxX`.
void DrawLabel(FramePixels& sheet, int x, int y, int maxX, const std::string& text) {
    // Without a font the sheet is still made, only without labels.
    eng::Font* font = eng::Font::Get(false);
    if (!font) return;
    const auto codepoints = eng::DecodeUtf8(text);
    // Kept as a float so that fractions of an advance add up along the text; each glyph rounds
    // only its own position.
    float pen = static_cast<float>(x);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const eng::Glyph& g = font->GetGlyph(codepoints[i], kLabelSize);
        // A glyph without a page draws nothing but still moves the pen below.
        if (g.page) {
            const int pageSize = g.page->Width();
            // Texture coordinates back to whole texels, rounded to the nearest: 0.25 on a page 512
            // wide is texel 128. The width scales both axes, so the page has to be square.
            const int gx = static_cast<int>(g.uvMin.x * static_cast<float>(pageSize) + 0.5f);
            const int gy = static_cast<int>(g.uvMin.y * static_cast<float>(pageSize) + 0.5f);
            for (int row = 0; row < static_cast<int>(g.size.y); ++row)
                for (int col = 0; col < static_cast<int>(g.size.x); ++col) {
                    const int sx = static_cast<int>(pen + g.offset.x) + col, sy = y + static_cast<int>(g.offset.y) + row;
                    // Clipping is done per pixel, so a glyph may be cut at the edge and no write
                    // leaves the sheet.
                    if (sx < 0 || sx >= std::min(maxX, sheet.width) || sy < 0 || sy >= sheet.height) continue;
                    const int coverage = g.page->GetPixel8(gx + col, gy + row).a;
                    eng::Rgba8& p = sheet.pixels[static_cast<size_t>(sy * sheet.width + sx)];
                    // Moves the channel towards 255 by the coverage: 46 at coverage 128 becomes 46
                    // + 209 * 128 / 255 = 150. Alpha is left alone.
                    auto blend = [&](uint8_t& c) { c = static_cast<uint8_t>(c + (255 - c) * coverage / 255); };
                    blend(p.r), blend(p.g), blend(p.b);
                }
        }
        // The next code point is passed so the advance can depend on the pair; 0 marks the end of
        // the text.
        pen += font->Advance(codepoints[i], i + 1 < codepoints.size() ? codepoints[i + 1] : 0, kLabelSize);
    }
}
}  // namespace

// The factor must be at least 1. Pixels beyond the last whole block are dropped: a width of 1085
// at factor 6 gives 180, and the last 5 columns are ignored.
FramePixels Shrink(const FramePixels& frame, int factor) {
    FramePixels out;
    out.width = frame.width / factor;
    out.height = frame.height / factor;
    out.pixels.resize(static_cast<size_t>(out.width * out.height));
    const int area = factor * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const eng::Rgba8& p = frame.pixels[static_cast<size_t>((y * factor + dy) * frame.width + x * factor + dx)];
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                }
            out.pixels[static_cast<size_t>(y * out.width + x)] = {
                static_cast<uint8_t>(sum[0] / area), static_cast<uint8_t>(sum[1] / area),
                static_cast<uint8_t>(sum[2] / area), static_cast<uint8_t>(sum[3] / area)};
        }
    return out;
}

Tour::Tour(std::string folder, FrameReader readFrame) : folder_(std::move(folder)), readFrame_(std::move(readFrame)) {}

// Only a picture that reached the disk gets a thumbnail, so the sheet shows no picture that has no
// file.
void Tour::Save(const std::string& name, const FramePixels& frame, int day, const std::string& label) {
    const std::string file = (std::filesystem::path(folder_) / (name + ".png")).string();
    if (!eng::WriteFramePng(file, frame.pixels, frame.width, frame.height)) {
        eng::LogError("cannot write the tour picture " + file);
        ok_ = false;
        return;
    }
    thumbnails_.push_back({day, label, Shrink(frame, kThumbnailShrink)});
}

void Tour::OnMoment(const AutoplayMoment& m) {
    using Kind = AutoplayMoment::Kind;
    FramePixels frame;
    if (!readFrame_(frame)) return;
    switch (m.kind) {
        case Kind::StartPage: return Save(DayPrefix(m.day) + "start", frame, m.day, "day " + std::to_string(m.day));
        case Kind::WinPage: return Save(DayPrefix(m.day) + "win", frame, m.day, "win");
        case Kind::GestureMiddle: {
            // With n middles seen in the end, the middle one is number (n - 1) / 2: never below
            // half of those seen so far.
            middles_.push_back(std::move(frame));
            ++middlesSeen_;
            // After the fifth middle this is 2, so numbers 0 and 1 are gone and 2, 3 and 4 remain.
            // It grows by at most one per middle, and firstKept_ is the number of the frame at the
            // front.
            const int keepFrom = (middlesSeen_ - 1) / 2;
            while (firstKept_ < keepFrom) {
                middles_.erase(middles_.begin());
                ++firstKept_;
            }
            return;
        }
        case Kind::StepEnd: {
            const std::string label = std::to_string(m.step) + " " + m.stepName;
            // A step without a gesture gets no middle picture. Otherwise the index comes out as 0,
            // because the trimming above used the same formula: with five seen, 4 / 2 - 2.
            if (middlesSeen_ > 0)
                Save(StepPrefix(m) + "_middle", middles_[static_cast<size_t>((middlesSeen_ - 1) / 2 - firstKept_)], m.day,
                     label + " middle");
            Save(StepPrefix(m) + "_end", frame, m.day, label + " end");
            // The numbering starts again at 0 for the next step.
            middles_.clear();
            middlesSeen_ = firstKept_ = 0;
            return;
        }
    }
}

bool Tour::Finish() {
    // No sheet is written here. The result is still false if pictures were tried and all failed,
    // and true if no frame was ever drawn.
    if (thumbnails_.empty()) {
        eng::LogWarning("the tour took no pictures");
        return ok_;
    }
    // One row per day, its pictures in the order they were taken, each with its label below.
    std::vector<std::vector<const Thumbnail*>> rows;
    // A new row starts whenever the day changes from one picture to the next. The rows point into
    // thumbnails_, which must not change while they are in use.
    for (const Thumbnail& t : thumbnails_) {
        if (rows.empty() || rows.back().front()->day != t.day) rows.emplace_back();
        rows.back().push_back(&t);
    }
    size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    // The first picture sets the cell size for the whole sheet, so the layout counts on all frames
    // having one size.
    const int cellW = thumbnails_.front().small.width, cellH = thumbnails_.front().small.height + kLabelHeight;
    FramePixels sheet;
    // Three columns of 180 give 12 + 3 * 192 = 588; two rows of 342 give 12 + 2 * 354 = 720.
    sheet.width = kMargin + static_cast<int>(columns) * (cellW + kMargin);
    sheet.height = kMargin + static_cast<int>(rows.size()) * (cellH + kMargin);
    sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height), kSheetBackground);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Thumbnail& t = *rows[r][c];
            const int x0 = kMargin + static_cast<int>(c) * (cellW + kMargin);
            // Rows count from the bottom: the first day is the top row.
            const int top = sheet.height - kMargin - static_cast<int>(r) * (cellH + kMargin);
            // On a sheet 720 high the first row's top is 708, so a picture 320 high starts at 388
            // and its label's baseline lies at 372.
            const int y0 = top - t.small.height;
            for (int y = 0; y < t.small.height; ++y)
                for (int x = 0; x < t.small.width && x0 + x < sheet.width; ++x)
                    sheet.pixels[static_cast<size_t>((y0 + y) * sheet.width + x0 + x)] =
                        t.small.pixels[static_cast<size_t>(y * t.small.width + x)];
            // The baseline sits 6 pixels above the bottom of the band, leaving room for
            // descenders, and the cell's right edge keeps a long label out of its neighbour.
            DrawLabel(sheet, x0 + 2, y0 - kLabelHeight + 6, x0 + cellW, t.label);
        }
    const std::string file = (std::filesystem::path(folder_) / kContactSheet).string();
    if (!eng::WriteFramePng(file, sheet.pixels, sheet.width, sheet.height)) {
        eng::LogError("cannot write the contact sheet " + file);
        return false;
    }
    eng::Log("tour: " + std::to_string(thumbnails_.size()) + " pictures and " + file);
    return ok_;
}

}  // namespace app
