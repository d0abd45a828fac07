#pragma once
// Which warm-ups the driver's shader cache on this machine already holds. The cache filler (a second
// context compiling every program a scene can use, shader_warmer.h) only pays on a start whose driver
// cache is empty; once it has filled the cache for a driver, these programs and a scene's light reach,
// later starts skip it and keep the memory and the core it would take. A driver cache emptied by hand
// afterwards costs those starts a slow first frame and a few warm-up hitches, not wrong pictures.
#include <cstdint>
#include <string>
#include <string_view>

namespace nl {

// A 64-bit FNV-1a hash, chained from seed.
std::uint64_t HashText(std::string_view text, std::uint64_t seed = 14695981039346656037ull);

class ShaderCacheRecord {
public:
    // The record in file; an empty name keeps nothing and holds nothing.
    explicit ShaderCacheRecord(std::string file) : file_(std::move(file)) {}
    // $XDG_CACHE_HOME/nightline/shader-cache-filled, else ~/.cache/nightline/...; "" with neither set.
    static std::string DefaultFile();

    // Whether a filler finished the warm-up of this key (a hash of the driver, the programs and the
    // reach). Lines that are not keys (a damaged file) are ignored.
    bool Holds(std::uint64_t key) const;
    // Adds the key, keeping the newest kKeep; the file is replaced whole (a new one renamed over it),
    // so a crash mid-write leaves the old record. False, with the reason logged, when it cannot be.
    bool Note(std::uint64_t key) const;

    static constexpr int kKeep = 32;

private:
    std::string file_;
};

}  // namespace nl
