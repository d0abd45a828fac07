#pragma once
// An 8-bit image on the CPU side, RGBA or coverage only; the renderer uploads it when its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nl {

struct Texture {
    std::string name;
    int width = 0, height = 0;
    // 4: RGBA; 1: coverage only, drawn as white with that alpha (the font atlas: a quarter of the memory).
    int channels = 4;
    std::vector<std::uint8_t> pixels;  // width * height * channels, rows bottom up; see EnsurePixels
    unsigned version = 0;              // bump after changing pixels
    // Whether the GPU copy has smaller levels for distant texels; the font atlas, drawn at its own
    // size, has none.
    bool mipmapped = true;
    // Rows [changedFrom, changedTo) are all that changed since the GPU copy was made, for a picture
    // without levels that changes a little at a time (the font atlas adds a glyph): the store sends
    // only them and empties the range. An empty range sends the whole picture.
    int changedFrom = 0, changedTo = 0;
    // The content file the pixels come from; empty for a picture made in code. Such a picture is loaded
    // with its size only and reads its pixels when first asked (EnsurePixels); the window's GPU store
    // frees them again once they are on the GPU (held once, not twice).
    std::string file;
    // The pixels, read again from file when they were freed: false (pixels empty) when there is no file
    // to read or it no longer reads as the same picture (then logged once, and the file forgotten).
    bool EnsurePixels();
    // Frees the pixels if they can be read again: a picture from a file, unchanged since (version).
    void ReleasePixels();
    // "Vinyls/Plain/000" loads content/Vinyls/Plain/000.png (cached, shared); throws ContentError when
    // missing or not an image. Its pixels are read by EnsurePixels.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> TryLoad(const std::string& path);
    static std::shared_ptr<Texture> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a = 255);
    // Forgets cached textures no object holds any more.
    static void UnloadUnused();

private:
    unsigned fileVersion_ = 0;  // the version the file's pixels were read as
};

// Writes rows bottom up (as the GL reads them back) to a PNG file; false when it cannot be written.
bool WritePng(const std::string& file, int w, int h, const std::vector<std::uint8_t>& rgbaBottomUp);

}  // namespace nl
