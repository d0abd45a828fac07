/*
 * Turns WAV bytes into mono float clips and keeps loaded clips in a cache shared by Load, LoadAll
 * and UnloadUnused. Load finds the file, FromWav walks its chunks and mixes the channels down, and
 * the clip is stored under its resource path. LoadAll goes through Load for each file, so both
 * hand out the same clips. EncodeWav goes the other way and writes samples as bytes that FromWav
 * can read.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/resources.h"

namespace nl {

namespace fs = std::filesystem;

namespace {

// Built on first use, so it does not depend on the order of static initialisation. Nothing locks
// it, so the functions using it must not run at the same time on several threads.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

// Reads little-endian whatever the host's byte order. The top byte is made unsigned before the
// shift, since 128 or more would not fit a signed int.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Expects a format and bit depth that FromWav has already accepted; the default case is 32-bit
// PCM.
float Sample(const unsigned char* p, int format, int bits) {
    if (format == 3 && bits == 32) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about
            // 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // Fills the upper three bytes so that the shift back down carries the sign: FF FF FF
            // becomes -256, then -1.
            std::int32_t v = (p[0] << 8) | (p[1] << 16) | (std::int32_t(p[2]) << 24);
            return (v >> 8) / 8388608.0f;
        }
        default:
            return static_cast<std::int32_t>(U32(p)) / 2147483648.0f;
    }
}

// Gives both spellings of a path one cache key. The match is case-sensitive.
std::string WithExtension(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".wav") == 0 ? path : path + ".wav";
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency,
                                                  std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frequency = frequency;
    c->samples = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<unsigned char>& b, const std::string& where) {
    // Always throws; the return type only lets callers write it as a return statement.
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        throw ContentError(where + ": not a readable WAV file (" + why + ")");
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = U32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        std::size_t avail = b.size() - (at + 8);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return fail("short fmt chunk");
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            data = body;
            // A data chunk cut short by the end of the file is used as far as it goes.
            dataSize = std::min<std::size_t>(size, avail);
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    if (!format) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        return fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits; use PCM or float");
    // Ruling out zero channels also keeps the frame size below from being a zero divisor.
    if (channels < 1 || rate < 1000 || rate > 192000) return fail("bad channel count or sample rate");
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2
    // frames.
    const std::size_t frames = dataSize / frameBytes;
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += Sample(data + i * frameBytes + c * (bits / 8), format, bits);
        // Averages the channels, 0.5 and -0.1 giving 0.2. The clamp matters for float files, which
        // can go beyond 1.
        out[i] = std::clamp(sum / channels, -1.0f, 1.0f);
    }
    return FromSamples(where, rate, std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    const std::string key = WithExtension(path);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    const std::string file = Resources::FilePath(key);
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer without setting the stream's flags, so this catches a file
    // that did not open. An empty file fails in FromWav instead.
    if (!in.good() && !in.eof()) throw ContentError(file + ": cannot be read");
    auto clip = FromWav(bytes, file);
    clip->name = key;
    // Stored only after parsing succeeded, so a failed load is tried again next time.
    Cache()[key] = clip;
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadAll(const std::string& folder) {
    std::vector<std::string> paths;
    const fs::path root = Resources::ContentRoot();
    const fs::path dir = root / folder;
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".wav")
                paths.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(paths.begin(), paths.end());
    std::vector<std::shared_ptr<AudioClip>> out;
    for (auto& p : paths) out.push_back(Load(p));
    return out;
}

void AudioClip::UnloadUnused() {
    // A count of 1 means only the cache holds the clip; one held by a voice stays.
    std::erase_if(Cache(), [](const auto& kv) { return kv.second.use_count() == 1; });
}

std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int frequency) {
    std::vector<unsigned char> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header and
    // the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        // Rounds to nearest: 0.5 becomes 16384, which FromWav reads back as exactly 0.5, while 1
        // comes back as 32767 / 32768.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return b;
}

}  // namespace nl
