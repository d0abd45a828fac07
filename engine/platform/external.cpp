/*
 * Reads external addresses from the build settings and hands them to the system through SDL.
 * OpenUrl checks the address first, then that a video subsystem is running, and returns true only
 * once SDL has accepted it.
 */
#include "engine/platform/external.h"

#include <SDL.h>

#include "engine/log.h"
#include "engine/resources.h"

namespace nl {

std::string BuildSetting(const std::string& key) {
    const auto& t = Resources::Load("config/build_settings");
    auto it = t.data.find(key);
    if (it == t.data.end() || !it->is_string())
        throw ContentError(Resources::ContentRoot() + "/config/build_settings.json: \"" + key +
                           "\" must be a text (an address)");
    return it->get<std::string>();
}

bool IsOpenableUrl(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() <= 8) return false;
    // Unsigned, so that UTF-8 bytes above 0x7F do not turn negative and count as control
    // characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogError("open url: refused \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        Log("open url: " + url + " (no window; not opened)");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogError("open url: " + url + ": " + SDL_GetError());
        return false;
    }
    Log("open url: " + url);
    return true;
}

}  // namespace nl
