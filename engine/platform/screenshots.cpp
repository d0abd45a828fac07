/*
 * Turns a screenshot number into a path and hands it to the hook that the window backend installs;
 * no pixels are touched here. The folder is worked out afresh on each call, so a new override
 * applies to the next path. Capture does not look for an existing file, so an unused number has to
 * come from NextFreeCount first.
 */
#include "engine/platform/screenshots.h"

#include <cstdlib>

#include "engine/log.h"

namespace nl {

namespace fs = std::filesystem;

std::function<bool(const std::string&)> Screenshots::capture;

namespace {
fs::path& Override() {
    // Built on first use, so SetFolder works even during static initialisation.
    static fs::path p;
    return p;
}
// An environment folder counts only when it is an absolute path.
const char* AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}
}  // namespace

fs::path Screenshots::Folder() {
    if (!Override().empty()) return Override();
    if (const char* pictures = AbsoluteEnv("XDG_PICTURES_DIR")) return fs::path(pictures) / "Nightline";
    if (const char* data = AbsoluteEnv("XDG_DATA_HOME")) return fs::path(data) / "nightline" / "screenshots";
    const char* home = AbsoluteEnv("HOME");
    return fs::path(home ? home : "/tmp") / ".local" / "share" / "nightline" / "screenshots";
}

void Screenshots::SetFolder(const fs::path& folder) { Override() = folder; }

std::string Screenshots::FileName(int count) { return "screenshot" + std::to_string(count) + ".png"; }

fs::path Screenshots::PathFor(int count) { return Folder() / FileName(count); }

int Screenshots::NextFreeCount(int& count) {
    std::error_code ec;
    do {
        // Raised before the test, so the number passed in is not tried: 4 with screenshot5.png
        // present gives 6.
        ++count;
    } while (fs::exists(PathFor(count), ec));
    return count;
}

bool Screenshots::Capture(int count) {
    const fs::path file = PathFor(count);
    std::error_code ec;
    // A folder that already exists sets no error.
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError("screenshot: " + file.parent_path().string() + ": cannot be created (" + ec.message() + ")");
        return false;
    }
    if (!capture) {
        Log("screenshot: no rendered picture to capture; " + file.string() + " not written");
        return false;
    }
    // SaveScreenshot behind the hook has logged the reason.
    if (!capture(file.string())) return false;
    Log("screenshot: " + file.string());
    return true;
}

}  // namespace nl
