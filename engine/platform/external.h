#pragma once
// Leaving the game for the outside: external addresses from the build settings, opened in the
// system's browser or store through SDL (never through a shell).
#include <string>

namespace nl {

// A value of content/config/build_settings.json; throws ContentError naming the file and the key.
std::string BuildSetting(const std::string& key);

// Opens an http or https address; anything else is refused with a log line. Without a window
// (headless) only logs what it would open. Returns whether it was handed on.
bool OpenUrl(const std::string& url);
// True for an http:// or https:// address without spaces or control characters.
bool IsOpenableUrl(const std::string& url);

}  // namespace nl
