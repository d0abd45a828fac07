#pragma once
// The texts the game shows, one table per language (content/strings/<language>.json), keyed by
// stable ids, so the screen speaks one language at a time. A text may hold placeholders that a
// caller fills: "最高速度: {speed} {unit}".
#include <string>
#include <utility>
#include <vector>

namespace nl {

namespace language {
inline constexpr const char* kEnglish = "en";
inline constexpr const char* kChinese = "zh-Hans";
}  // namespace language

class Strings {
public:
    Strings() = delete;

    // The languages there are tables for, in the order the settings offer them.
    static const std::vector<std::string>& Languages();
    static bool Known(const std::string& language);

    // Shows every text in language from now on and refreshes the labels of the current scene that
    // name their text by id. An unknown language is refused with a log line (false).
    static bool Use(const std::string& language);
    static const std::string& current();
    // Counts the changes of language, so a screen that caches texts can tell it is stale.
    static int version();

    // The text of id in the current language; an id the table lacks reads as the English text, and
    // one that no table holds as the id itself, each logged once.
    static std::string Get(const std::string& id);
    // As Get, with each "{name}" replaced by its value.
    static std::string Format(const std::string& id,
                              const std::vector<std::pair<std::string, std::string>>& values);

    // The ids of one language's table, sorted (the id check and tests).
    static std::vector<std::string> Ids(const std::string& language);
    // Forgets the loaded tables (tests that change content).
    static void Reset();

private:
    static std::string Lookup(const std::string& id);
};

class UiLabel;

// Shows the text of id on label in the current language, and again after each change of language.
void ShowTextOf(UiLabel* label, const std::string& id);
// As ShowTextOf, with each "{name}" of the text filled by its value, again after each change.
void ShowTextOf(UiLabel* label, const std::string& id,
                std::vector<std::pair<std::string, std::string>> values);
// Shows text as it is (a name, a number) on a label that may have shown an id's text before.
void ShowPlainText(UiLabel* label, const std::string& text);

// Marks a text id kept in a table of the code (Strings::Get takes it later), so the id check finds it.
constexpr const char* TextId(const char* id) { return id; }

// The game's language for a first run: the system's preferred locales, Chinese giving "zh-Hans"
// and anything else "en".
std::string SystemLanguage();

}  // namespace nl
