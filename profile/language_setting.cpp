/*
 * Works out the language anew on each call and hands it to Strings; the system's language is never
 * written back as a fallback, so a profile without a known choice keeps following the system.
 */
#include "profile/language_setting.h"

#include "engine/log.h"
#include "engine/strings.h"
#include "profile/prefs.h"

namespace nl {

namespace {
constexpr const char* kKey = "Language";
}

std::string StoredLanguage() {
    const std::string stored = Prefs::GetString(kKey);
    if (Strings::Known(stored)) return stored;
    const std::string system = SystemLanguage();
    if (stored.empty())
        Log("profile: no \"Language\" stored; showing the system's \"" + system + "\"");
    else
        Log("profile: \"Language\" = \"" + stored +
            "\" is no language the game has; showing the system's \"" + system + "\"");
    return system;
}

void ApplyStoredLanguage() { Strings::Use(StoredLanguage()); }

bool ChooseLanguage(const std::string& language) {
    if (!Strings::Known(language)) {
        LogError("profile: \"" + language + "\" is no language the game has (\"en\" or \"zh-Hans\")");
        return false;
    }
    // The result below is that of Strings::Use; a refused write does not stop the switch.
    Prefs::SetString(kKey, language);
    return Strings::Use(language);
}

}  // namespace nl
