#pragma once
// The stored "Language" setting ("en" or "zh-Hans"): the player's choice in the settings, or the
// system's preferred language while none is stored.
#include <string>

namespace nl {

// The language to show: the stored one; a missing or unknown stored value reads as the system's
// language, with a log line naming what was found.
std::string StoredLanguage();
// Shows the stored language (at start, after the profile is open).
void ApplyStoredLanguage();
// The player's choice: stored and shown at once. An unknown language is refused (false), nothing
// stored.
bool ChooseLanguage(const std::string& language);

}  // namespace nl
