#pragma once
// A TrueType font (DejaVu Sans, regular or bold) rasterised with stb_truetype into glyph atlas
// pages: alpha textures filled on demand, one glyph per code point and pixel size, never moved,
// so vertices already submitted keep valid texture coordinates. Pages start at 256 pixels and
// each new one is twice the last, up to 1024.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class Texture;

struct Glyph {
    const Texture* page = nullptr;  // null: nothing to draw (a space)
    Vec2 offset{0};                 // bottom-left corner from the pen on the baseline, pixels
    Vec2 size{0};                   // pixels
    Vec2 uvMin{0}, uvMax{0};
};

class Font {
public:
    static constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The shared regular or bold face; null (with a warning, once) when its file is missing.
    static Font* Get(bool bold);

    explicit Font(std::string data);  // the font file's bytes
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool Valid() const { return valid_; }

    // Metrics at a font size (the em, in pixels): ascent above the baseline, the distance between
    // baselines, advance of a code point including kerning before `next` (0: none).
    float Ascent(float size) const;
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, uint32_t next, float size) const;
    // Rasterises the glyph at a whole pixel size on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    // Sends glyphs added since the last call to their pages.
    void ApplyPages();
    size_t PageCount() const { return pages_.size(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool valid_ = false;
    std::vector<std::unique_ptr<Texture>> pages_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool dirty_ = false;
};

// Splits UTF-8 into code points (bad bytes become U+FFFD).
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace eng
