// The stored "Language": the player's choice, else the system's preferred language.
#include "profile/language_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"
#include "engine/strings.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// The locale variables the system's preferred locales are read from, set for one case.
void SystemLocale(const char* lang) {
    // These three outrank LANG when a locale is looked up, so a value inherited from the shell
    // would decide the case instead of lang.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
}

TEST(LanguageSetting, AFirstRunTakesTheSystemsLanguageAndAStoredChoiceWins) {
    test::TempProfile profile;
    struct Case {
        const char* locale;
        const char* stored;
        const char* shown;
        const char* logged;  // part of the log line, "" for none
    };
    // The system's language counts only where nothing usable is stored: zh_TW also gives zh-Hans,
    // and de_DE, which has no translation here, falls back to en. A stored "klingon" is passed
    // over and logged.
    for (const Case c : {Case{"zh_CN.UTF-8", "", "zh-Hans", "no \"Language\" stored"},
                         {"zh_TW.UTF-8", "", "zh-Hans", "no \"Language\" stored"},
                         {"en_US.UTF-8", "", "en", "no \"Language\" stored"},
                         {"de_DE.UTF-8", "", "en", "no \"Language\" stored"},
                         {"zh_CN.UTF-8", "en", "en", ""},
                         {"en_US.UTF-8", "zh-Hans", "zh-Hans", ""},
                         {"en_US.UTF-8", "klingon", "en", "\"klingon\" is no language"}}) {
        SystemLocale(c.locale);
        Prefs::SetString("Language", c.stored);
        // Created after the setting is written, so the lines looked at come from applying the
        // language.
        LogCapture log;
        ApplyStoredLanguage();
        EXPECT_EQ(Strings::current(), c.shown) << c.locale << " / " << c.stored;
        if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << c.locale << " / " << c.stored;
        EXPECT_EQ(Prefs::GetString("Language"), c.stored) << "reading never rewrites the setting";
    }
    unsetenv("LANG");
    // The current language outlives the test, so it goes back to English for whatever runs next.
    Strings::Use(language::kEnglish);
}

TEST(LanguageSetting, AChoiceIsStoredAndShownAndAnUnknownOneRefused) {
    test::TempProfile profile;
    EXPECT_TRUE(ChooseLanguage("zh-Hans"));
    EXPECT_EQ(Strings::current(), "zh-Hans");
    // Reopening makes the next read come from the file, not from anything kept in memory.
    profile.Reopen();
    EXPECT_EQ(StoredLanguage(), "zh-Hans");
    // A refused choice returns false and leaves the stored "zh-Hans" in place.
    EXPECT_FALSE(ChooseLanguage("nan"));
    EXPECT_EQ(Prefs::GetString("Language"), "zh-Hans");
    EXPECT_TRUE(ChooseLanguage("en"));
}

}  // namespace
}  // namespace nl
