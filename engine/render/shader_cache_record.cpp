/*
 * Keeps a small text file of 64-bit keys, one per line with the oldest first, that tells later
 * starts which warm-ups are done. Holds and Note both read the file afresh through ReadKeys, so no
 * keys are cached in the object. Note rewrites the whole list by way of a temporary file.
 */
#include "engine/render/shader_cache_record.h"

#include <unistd.h>  // write, close

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>  // mkstemp
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log.h"

namespace nl {

namespace {
constexpr size_t kKeyLength = 16;
constexpr std::uintmax_t kMostBytes = 64 * 1024;  // a record is a few hundred bytes; more is not ours

std::string KeyText(std::uint64_t key) {
    char text[kKeyLength + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
    return text;
}

// Matches exactly what KeyText writes, so upper-case hex digits are rejected too.
bool IsKey(const std::string& line) {
    return line.size() == kKeyLength && std::all_of(line.begin(), line.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::vector<std::string> ReadKeys(const std::string& file) {
    std::vector<std::string> keys;
    std::error_code ec;
    // A missing, irregular or oversized file reads as no keys. A full record is 32 lines of 17
    // bytes, 544 in all, far below the limit.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > kMostBytes || ec)
        return keys;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (IsKey(line)) keys.push_back(line);
    return keys;
}
}  // namespace

// Empty text returns the seed, and passing one result as the next seed hashes the texts as if
// joined.
std::uint64_t HashText(std::string_view text, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string ShaderCacheRecord::DefaultFile() {
    std::filesystem::path dir;
    // Only absolute paths count; an unset, empty or relative variable falls through to the next
    // choice.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        dir = std::filesystem::path(home) / ".cache";
    else
        return "";
    return (dir / "nightline" / "shader-cache-filled").string();
}

bool ShaderCacheRecord::Holds(std::uint64_t key) const {
    const std::vector<std::string> keys = ReadKeys(file_);
    return std::find(keys.begin(), keys.end(), KeyText(key)) != keys.end();
}

bool ShaderCacheRecord::Note(std::uint64_t key) const {
    if (file_.empty()) return false;
    std::vector<std::string> keys = ReadKeys(file_);
    const std::string text = KeyText(key);
    // Removing the key before appending it moves a repeated key to the newest end instead of
    // storing it twice.
    keys.erase(std::remove(keys.begin(), keys.end(), text), keys.end());
    keys.push_back(text);
    // Drops from the front, so a 33rd key pushes out the oldest.
    if (keys.size() > static_cast<size_t>(kKeep)) keys.erase(keys.begin(), keys.end() - kKeep);
    // A file of this call's own, made new beside the record (mkstemp: O_CREAT | O_EXCL, so nothing
    // planted at the name, a symlink least of all, is ever opened); windows started side by side
    // (a test suite) each write theirs.
    const std::filesystem::path path(file_);
    std::error_code ec;
    // The error code is not checked here because a directory that could not be made shows up as a
    // mkstemp failure.
    std::filesystem::create_directories(path.parent_path(), ec);
    // mkstemp overwrites the X's in place, so name holds the real file name afterwards.
    std::string name = path.string() + ".new.XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        LogError("shader cache record " + name + ": cannot be created (" + std::strerror(errno) + ")");
        return false;
    }
    const std::filesystem::path temp = name;
    std::string body;
    for (const std::string& k : keys) body += k + '\n';
    bool written = true;
    for (std::size_t done = 0; written && done < body.size();) {
        // write may take only part of the body, so the loop goes on from done. An interrupted call
        // is retried, while a zero or any other error ends the loop as a failure.
        const ssize_t n = write(fd, body.data() + done, body.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // close can report a write error that was held back until now, so it counts as well.
    if (close(fd) != 0) written = false;
    if (!written) {
        LogError("shader cache record " + temp.string() + ": cannot be written");
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The temporary file sits in the record's own directory because a rename cannot cross file
    // systems.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        LogError("shader cache record " + path.string() + ": cannot be replaced (" + ec.message() + ")");
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace nl
