/*
 * Decodes UTF-8, opens a font file and packs its glyphs into a growing atlas texture, with the
 * metrics for laying out lines. Default() finds and opens one shared font; its constructor loads
 * the file through Info, whose tables the later metric and glyph calls read. GetGlyph fills the
 * atlas, and Measure goes through it, so even measuring can grow or clear the atlas and raise
 * generation_. ClearAtlas and GrowAtlas keep pixels, cached coordinates and the rows to upload in
 * step.
 */
#include "engine/ui/font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/log.h"

namespace nl {

// The lead byte's high bits give the number of continuation bytes, and each of those adds six
// bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0, n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0, cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + extra < n;
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the bytes after it are looked at afresh: E4 B8 at
            // the end of the text gives two U+FFFD, and C3 41 gives U+FFFD and then A.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The file is mapped rather than read: a CJK font is several MB, and only the pages of the tables and
// the glyphs in use are ever touched.
struct Font::Info {
    stbtt_fontinfo font;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> copy;  // when mapping fails
    bool Open(const std::string& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            size = static_cast<size_t>(st.st_size);
            void* m = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) mapped = m, bytes = static_cast<const unsigned char*>(m);
        }
        ::close(fd);
        // The mapping outlives the closed descriptor. Without one the file is read instead; an
        // empty file then leaves size 0, which the constructor rejects.
        if (bytes) return true;
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes = copy.data(), size = copy.size();
        return true;
    }
    ~Info() {
        if (mapped) ::munmap(mapped, size);
    }
};

std::string Font::path;

namespace {
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
std::unique_ptr<Font>& Shared() {
    static std::unique_ptr<Font> f;
    return f;
}
bool& Tried() {
    static bool t = false;
    return t;
}
}  // namespace

std::string Font::FindFontFile() {
    // A set path or variable is returned unchecked, so a wrong one fails at opening rather than
    // falling back to the system fonts.
    if (!path.empty()) return path;
    if (const char* env = std::getenv("NIGHTLINE_FONT"); env && *env) return env;
    for (const char* f : kSystemFonts)
        if (std::filesystem::is_regular_file(f)) return f;
    return "";
}

Font* Font::Default() {
    // Tried() remembers a failure too, so the search and its log message are not repeated on every
    // call; Reset() allows another try.
    if (Shared() || Tried()) return Shared().get();
    Tried() = true;
    std::string file = FindFontFile();
    if (file.empty()) {
        std::string tried;
        for (const char* f : kSystemFonts) tried += std::string(tried.empty() ? "" : ", ") + f;
        LogError("UI font: none found (set NIGHTLINE_FONT; tried " + tried + "); labels draw no text");
        return nullptr;
    }
    try {
        Shared() = std::make_unique<Font>(file);
    } catch (const std::exception& e) {
        LogError(std::string("UI font: ") + e.what() + "; labels draw no text");
    }
    return Shared().get();
}

void Font::Reset() {
    // Destroys the font, so pointers from Default() and glyph references must not be used
    // afterwards; an atlas held through its shared_ptr lives on.
    Shared().reset();
    Tried() = false;
}

Font::Font(const std::string& file) : file_(file), info_(std::make_unique<Info>()) {
    if (!info_->Open(file)) throw std::runtime_error(file + ": font file missing or unreadable");
    // A .ttc holds several fonts, and index 0 takes the first. An empty file gets -1 without stb
    // reading a header that is not there.
    int offset = info_->size == 0 ? -1 : stbtt_GetFontOffsetForIndex(info_->bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, info_->bytes, offset))
        throw std::runtime_error(file + ": not a TrueType font");
    atlas_ = std::make_shared<Texture>();
    atlas_->name = "UiFontAtlas";
    atlas_->width = kAtlasSize;
    atlas_->height = kAtlasFirstHeight;
    atlas_->channels = 1;       // glyph coverage, drawn white: the label's colour tints it
    atlas_->mipmapped = false;  // glyphs are made at about the size they are drawn
    atlas_->pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasFirstHeight, 0);
    ClearAtlas();
}

Font::~Font() = default;

// Forgets every glyph and restarts packing at texel 1, leaving a one-texel border. The height is
// kept, so a grown atlas stays grown. The rise in generation_ tells holders of old coordinates to
// fetch their glyphs again.
void Font::ClearAtlas() {
    // Coverage only: the renderer draws it as white with that alpha, so tinting is a plain multiply.
    std::fill(atlas_->pixels.begin(), atlas_->pixels.end(), std::uint8_t{0});
    ++atlas_->version;
    atlas_->changedFrom = 0, atlas_->changedTo = atlas_->height;
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++generation_;
}

void Font::GrowAtlas(int height) {
    // Rows are kept bottom up, so the new ones go on top and every glyph keeps its texels; only its
    // v coordinates shrink with the taller picture. A new size is sent whole.
    Texture& a = *atlas_;
    // Growing from 256 to 512 gives 0.5: a cell starting at row 128 moves from v 0.5 to 0.25 and
    // still means row 128.
    const float keep = static_cast<float>(a.height) / height;
    a.pixels.resize(static_cast<size_t>(a.width) * height, 0);
    a.height = height;
    ++a.version;
    a.changedFrom = 0, a.changedTo = height;
    for (auto& [key, g] : glyphs_) g.uvMin.y *= keep, g.uvMax.y *= keep;
    ++generation_;
}

int Font::SizeStep(float pixels) {
    static const int steps[] = {8,  10, 12, 14, 16, 18, 20, 24, 28,  32,
                                36, 40, 48, 56, 64, 72, 80, 96, 112, 128};
    // The strict comparison below lets the smaller step win a tie: 22 is 2 away from both 20 and
    // 24 and gives 20. Sizes outside the range end at 8 or 128.
    int best = steps[0];
    for (int s : steps)
        if (std::fabs(s - pixels) < std::fabs(best - pixels)) best = s;
    return best;
}

float Font::Scale(int pixelSize) const {
    return stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
}

bool Font::HasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0;
}

float Font::Ascent(int px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    return a * Scale(px);
}

float Font::LineHeight(int px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    // Descent is normally negative in font units, so subtracting it adds. With a = 1500, d = -500,
    // g = 0 and px = 16, the scale is 16 / 2000 = 0.008 and the result 16.
    return (a - d + g) * Scale(px);
}

float Font::Kerning(char32_t a, char32_t b, int px) const {
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * Scale(px);
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int px) {
    auto key = std::make_pair(cp, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const stbtt_fontinfo* f = &info_->font;
    // Index 0, for a code point the font lacks, is the font's missing-glyph shape; it is drawn and
    // cached like any other.
    int index = stbtt_FindGlyphIndex(f, static_cast<int>(cp));
    float scale = Scale(px);
    Glyph g;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(f, index, &adv, &lsb);
    g.advance = adv * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(f, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // An empty box, as for a space, or one too large for the atlas gets no cell; it stays blank
    // but is still cached with its advance.
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // Doubling stops as soon as the row fits: with penY_ 240, h 20 and height 256, the need is
        // 261 and the atlas becomes 512 rows high.
        if (penY_ + h + 1 > atlas_->height && atlas_->height < kAtlasSize) {
            int height = atlas_->height;
            while (penY_ + h + 1 > height && height < kAtlasSize) height *= 2;
            GrowAtlas(std::min(height, static_cast<int>(kAtlasSize)));
        }
        if (penY_ + h + 1 > atlas_->height) {
            // Full: start over; the draw list notices the new generation and rebuilds.
            Log("UI font atlas full; cleared");
            ClearAtlas();
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(f, bitmap.data(), w, h, w, scale, scale, index);
        // The bitmap's first row is the glyph's top; the atlas keeps rows bottom up.
        for (int r = 0; r < h; ++r) {
            int row = penY_ + (h - 1 - r);
            for (int c = 0; c < w; ++c)
                atlas_->pixels[static_cast<size_t>(row) * kAtlasSize + penX_ + c] =
                    bitmap[static_cast<size_t>(r) * w + c];
        }
        ++atlas_->version;
        // The rows to send again: with those already waiting since the last upload.
        Texture& a = *atlas_;
        const bool waiting = a.changedTo > a.changedFrom;
        // Rows 1 to 20 waiting and a glyph in rows 10 to 40 give 1 to 40, so no earlier glyph is
        // lost from the upload.
        a.changedFrom = waiting ? std::min(a.changedFrom, penY_) : penY_;
        a.changedTo = waiting ? std::max(a.changedTo, penY_ + h) : penY_ + h;
        g.blank = false;
        // stb counts y downwards from the baseline, so both values are negated and swapped: y0 =
        // -10 and y1 = 2 become max.y 10 and min.y -2.
        g.min = {static_cast<float>(x0), static_cast<float>(-y1)};
        g.max = {static_cast<float>(x1), static_cast<float>(-y0)};
        // Read after any growth, so the coordinates match the new height.
        const float invW = 1.0f / atlas_->width, invH = 1.0f / atlas_->height;
        g.uvMin = {penX_ * invW, penY_ * invH};
        g.uvMax = {(penX_ + w) * invW, (penY_ + h) * invH};
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
    }
    return glyphs_.emplace(key, g).first->second;
}

Vec2 Font::Measure(std::string_view utf8, int px) {
    float width = 0, line = 0;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            prev = 0;
            continue;
        }
        if (prev) line += Kerning(prev, cp, px);
        line += GetGlyph(cp, px).advance;
        prev = cp;
    }
    // The last line has no newline to fold it in, so it is compared here. Empty text gives width 0
    // and one line height.
    return {std::max(width, line), lines * LineHeight(px)};
}

}  // namespace nl
