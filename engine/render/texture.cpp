#include "engine/render/texture.h"

#include <map>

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

std::shared_ptr<Texture> Decode(const std::string& path, const std::string& file) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data)
        throw ContentError(file + ": not a readable image (" + stbi_failure_reason() + ", texture \"" + path +
                           "\")");
    auto t = std::make_shared<Texture>();
    t->name = path;
    t->width = w;
    t->height = h;
    t->pixels.resize(static_cast<size_t>(w) * h * 4);
    // stb reads top row first; textures keep rows bottom up like the GL.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy(data + row * (h - 1 - y), data + row * (h - y), t->pixels.begin() + row * y);
    stbi_image_free(data);
    t->version = 1;
    return t;
}

}  // namespace

std::shared_ptr<Texture> Texture::TryLoad(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    std::string file = FindFile(path);
    if (file.empty()) return nullptr;
    auto t = Decode(path, file);
    Cache()[path] = t;
    return t;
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
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(file.c_str(), w, h, 4, rgbaBottomUp.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    return ok != 0;
}

}  // namespace nl
