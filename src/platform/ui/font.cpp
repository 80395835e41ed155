/*
 * Loads font faces and turns code points into glyph images packed in texture pages. GetGlyph
 * rasterises a pair of code point and pixel size once, writes it into the newest page and
 * remembers where it lies; ApplyPages has to run afterwards to pass the new pixels on. The metric
 * methods read the font directly and scale its units to an em size, so they never touch the pages.
 * A font that failed to load yields zero metrics and blank glyphs.
 */
#include "platform/ui/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace eng {

namespace {
// Pages start small (a start page's few labels fit in the first) and each new one doubles, up to
// the largest: a page is RGBA on the CPU and again on the GPU, so a big first page costs megabytes.
constexpr int kFirstPageSize = 256, kMaxPageSize = 1024;
constexpr int kPadding = 1;  // empty pixels around each glyph, so linear filtering does not bleed
}  // namespace

struct Font::Impl {
    std::string data;  // the font file, which stb_truetype reads from
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float ScaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

Font* Font::Get(bool bold) {
    static std::unique_ptr<Font> faces[2];
    static bool tried[2] = {false, false};
    const int i = bold ? 1 : 0;
    // Marked before loading, so a missing or broken file is read and warned about once per face,
    // and later calls return null at once.
    if (!tried[i]) {
        tried[i] = true;
        const char* file = bold ? kBoldFile : kRegularFile;
        if (auto text = files::ReadAll(file)) {
            faces[i] = std::make_unique<Font>(std::move(*text));
            if (!faces[i]->Valid()) faces[i].reset();
        }
        if (!faces[i]) LogWarning(std::string("cannot load the font ") + file + " (package fonts-dejavu-core); text stays blank");
    }
    return faces[i].get();
}

Font::Font(std::string data) : impl_(std::make_unique<Impl>()) {
    // The bytes move into Impl before their address is taken: stbtt_fontinfo keeps that pointer,
    // so the string must not change or move afterwards.
    impl_->data = std::move(data);
    const auto* bytes = reinterpret_cast<const unsigned char*>(impl_->data.data());
    const int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    valid_ = offset >= 0 && stbtt_InitFont(&impl_->info, bytes, offset) != 0;
    if (valid_) stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
}

Font::~Font() = default;

float Font::Ascent(float size) const { return valid_ ? static_cast<float>(impl_->ascent) * impl_->ScaleFor(size) : 0; }

float Font::LineHeight(float size) const {
    if (!valid_) return 0;
    // stb_truetype gives the descent as a negative number, so subtracting it adds its depth:
    // ascent 1900, descent -500 and gap 0 make 2400 font units.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}

float Font::Advance(uint32_t codepoint, uint32_t next, float size) const {
    if (!valid_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    if (next) advance += stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(codepoint), static_cast<int>(next));
    return static_cast<float>(advance) * impl_->ScaleFor(size);
}

const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    // The size takes the low 16 bits: 'A' (65) at 32 pixels has the key 65 * 65536 + 32 = 4259872.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xffff);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // The entry goes in before rasterising, so a glyph with no image stays cached with a null
    // page. References to unordered_map values survive later insertions, so those already handed
    // out stay valid.
    Glyph& g = glyphs_[key];
    if (!valid_) return g;
    const float scale = impl_->ScaleFor(static_cast<float>(pixelSize));
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap =
        stbtt_GetCodepointBitmap(&impl_->info, scale, scale, static_cast<int>(codepoint), &w, &h, &xoff, &yoff);
    const int padded = std::max(w, h) + 2 * kPadding;
    if (!bitmap || w <= 0 || h <= 0 || padded > kMaxPageSize) {
        stbtt_FreeBitmap(bitmap, nullptr);
        return g;
    }
    // Shelf packing: left to right along a shelf, a new shelf above when the row is full, a new
    // page when the page is (or the glyph is larger than its side).
    int side = pages_.empty() ? 0 : pages_.back()->Width();
    // On a page of side 256 with the shelf filled to 250, a glyph 10 wide needs 262, so it starts
    // the next shelf.
    if (shelfX_ + w + 2 * kPadding > side) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + 2 * kPadding > side || padded > side) {
        // The doubling ends by kMaxPageSize, as padded is no larger: a first page for padded = 300
        // gets side 512. Older pages stay but take no more glyphs.
        side = pages_.empty() ? kFirstPageSize : std::min(side * 2, kMaxPageSize);
        while (side < padded) side *= 2;
        auto page = std::make_unique<Texture>(side, side, Color(1, 1, 1, 0));
        page->mipmaps = false;
        pages_.push_back(std::move(page));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    Texture& page = *pages_.back();
    const int x0 = shelfX_ + kPadding, y0 = shelfY_ + kPadding;
    for (int row = 0; row < h; ++row)  // the bitmap's rows go down; the texture's go up
        for (int col = 0; col < w; ++col)
            page.SetPixel8(x0 + col, y0 + h - 1 - row, Rgba8{255, 255, 255, bitmap[row * w + col]});
    stbtt_FreeBitmap(bitmap, nullptr);
    shelfX_ += w + 2 * kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + 2 * kPadding);
    dirty_ = true;

    g.page = &page;
    // stb_truetype measures yoff downwards to the top row: yoff = -20 and h = 25 put the bottom 5
    // below the baseline, so the offset is -5.
    g.offset = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
    g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    g.uvMin = Vec2(static_cast<float>(x0), static_cast<float>(y0)) / static_cast<float>(side);
    g.uvMax = Vec2(static_cast<float>(x0 + w), static_cast<float>(y0 + h)) / static_cast<float>(side);
    return g;
}

void Font::ApplyPages() {
    if (!dirty_) return;
    dirty_ = false;
    for (auto& page : pages_) page->Apply();
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (n & 0xc0) == 0x80;
            cp = (cp << 6) | (n & 0x3f);
        }
        // A bad sequence uses up one byte only, so decoding picks up at the next: E2 41 gives
        // U+FFFD and then 'A'.
        out.push_back(ok ? cp : 0xfffd);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace eng
