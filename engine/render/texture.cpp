#include "engine/render/texture.h"

#include <cstdio>
#include <map>

#include "engine/log.h"
#include "engine/resources.h"

// The one place stb's image reader and writer are compiled.
// Third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace nl {

namespace {

std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// The file behind a texture path: the path itself when it names an extension, else PNG, JPEG or TGA.
std::string FindFile(const std::string& path) {
    for (const char* ext : {"", ".png", ".jpg", ".tga"}) {
        std::string p = path + ext;
        if (*ext == 0 && p.find('.') == std::string::npos) continue;
        if (Resources::Exists(p)) return Resources::FilePath(p);
    }
    return {};
}

// The file's pixels as RGBA rows bottom up; throws ContentError naming the file and the texture.
std::vector<std::uint8_t> DecodeFile(const std::string& path, const std::string& file, int& w, int& h) {
    int n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data)
        throw ContentError(file + ": not a readable image (" + stbi_failure_reason() + ", texture \"" + path +
                           "\")");
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // stb reads top row first; textures keep rows bottom up like the GL.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy(data + row * (h - 1 - y), data + row * (h - y), pixels.begin() + row * y);
    stbi_image_free(data);
    return pixels;
}

}  // namespace

std::shared_ptr<Texture> Texture::TryLoad(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::string file = FindFile(path);
    if (file.empty()) return nullptr;
    // The header only: the size, and whether it is an image at all. The pixels are read when something
    // needs them (the first upload), so a picture nothing draws (the touch controls at a desk) holds none.
    auto t = std::make_shared<Texture>();
    int n = 0;
    if (!stbi_info(file.c_str(), &t->width, &t->height, &n) || t->width <= 0 || t->height <= 0)
        throw ContentError(file + ": not a readable image (" + stbi_failure_reason() + ", texture \"" + path +
                           "\")");
    t->name = path;
    t->file = file;
    t->version = t->fileVersion_ = 1;
    Cache()[path] = t;
    return t;
}

bool Texture::EnsurePixels() {
    const size_t size = static_cast<size_t>(width) * height * channels;
    if (pixels.size() >= size && size > 0) return true;
    if (file.empty() || version != fileVersion_ || channels != 4) return false;
    try {
        int w = 0, h = 0;
        std::vector<std::uint8_t> read = DecodeFile(name, file, w, h);
        if (w == width && h == height) {
            pixels = std::move(read);
            return true;
        }
        LogError(file + ": now " + std::to_string(w) + " x " + std::to_string(h) + ", read as " +
                 std::to_string(width) + " x " + std::to_string(height) + " before (texture \"" + name +
                 "\"); not drawn");
    } catch (const ContentError& e) {
        LogError(std::string(e.what()) + "; not drawn");
    }
    file.clear();  // said once: the draws that ask again each frame get white without a word
    return false;
}

void Texture::ReleasePixels() {
    if (!file.empty() && version == fileVersion_) std::vector<std::uint8_t>().swap(pixels);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    if (auto t = TryLoad(path)) return t;
    throw ContentError(Resources::ContentRoot() + "/" + path + ".png: missing (texture \"" + path + "\")");
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a) {
    auto t = std::make_shared<Texture>();
    t->name = "solid";
    t->width = w;
    t->height = h;
    t->pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = r;
        t->pixels[i + 1] = g;
        t->pixels[i + 2] = b;
        t->pixels[i + 3] = a;
    }
    t->version = 1;
    return t;
}

void Texture::UnloadUnused() {
    for (auto it = Cache().begin(); it != Cache().end();)
        it = it->second.use_count() == 1 ? Cache().erase(it) : std::next(it);
}

bool WritePng(const std::string& file, int w, int h, const std::vector<std::uint8_t>& rgbaBottomUp) {
    if (w <= 0 || h <= 0 || rgbaBottomUp.size() < static_cast<size_t>(w) * h * 4) return false;
    // Through a file of our own: stb's writer ignores a failed write or close (a full disk, /dev/full).
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    struct Sink {
        std::FILE* f;
        bool ok = true;
    } sink{f};
    stbi_flip_vertically_on_write(1);
    int encoded = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* s = static_cast<Sink*>(context);
            if (s->ok && std::fwrite(data, 1, static_cast<size_t>(size), s->f) != static_cast<size_t>(size))
                s->ok = false;
        },
        &sink, w, h, 4, rgbaBottomUp.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    const bool closed = std::fclose(f) == 0;
    return encoded != 0 && sink.ok && closed;
}

}  // namespace nl
