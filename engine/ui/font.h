#pragma once
// The UI font: a TrueType file (Chinese included) whose glyphs are rasterised on demand into one
// shared atlas texture, and text measurement for layout.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace nl {

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

class Font {
public:
    struct Glyph {
        Vec2 min, max;      // pixels from the pen on the baseline (y up); empty for blanks
        Vec2 uvMin, uvMax;  // in the atlas
        float advance = 0;  // pixels
        bool blank = true;
    };

    // The font file: Font::path if set, else $NIGHTLINE_FONT, else the system's WenQuanYi Micro Hei, else
    // another installed sans font. Empty when none exists.
    static std::string path;
    static std::string FindFontFile();
    // The shared font, opened on first use; nullptr when no font file can be opened (logged once,
    // naming the files tried). Reset() forgets it (after changing path).
    static Font* Default();
    static void Reset();

    // Throws std::runtime_error naming the file when it is missing or not a font.
    explicit Font(const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& file() const { return file_; }
    // Pixel sizes are rounded to a few steps so scale tweens do not fill the atlas with sizes.
    static int SizeStep(float pixels);
    // Rasterises on first use. The reference stays valid until the atlas is cleared.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    bool HasGlyph(char32_t codepoint) const;
    float Ascent(int pixelSize) const;
    float LineHeight(int pixelSize) const;
    float Kerning(char32_t a, char32_t b, int pixelSize) const;
    // Width of the widest line and height of all lines, in pixels at pixelSize.
    Vec2 Measure(std::string_view utf8, int pixelSize);

    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    // Counts atlas clears and growths: when it changes, earlier glyph coordinates are stale.
    unsigned generation() const { return generation_; }

    // The atlas is kAtlasSize wide and starts kAtlasFirstHeight high: a screen of labels takes a
    // hundred or two rows, so the rest would be a megabyte held twice (here and in the GPU's copy) for
    // nothing. It doubles in height when full, up to square, and only then starts over.
    static constexpr int kAtlasSize = 1024, kAtlasFirstHeight = 256;

private:
    void ClearAtlas();
    void GrowAtlas(int height);
    float Scale(int pixelSize) const;

    std::string file_;
    struct Info;  // the font file (mapped, or read when it cannot be) and its tables
    std::unique_ptr<Info> info_;
    std::shared_ptr<Texture> atlas_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // shelf packing, rows from the bottom
    unsigned generation_ = 0;
};

}  // namespace nl
