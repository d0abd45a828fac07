/*
 * Loads one id-to-text table per language on first use and answers lookups from the current
 * language, falling back to English and then to the id itself. Tables, current language, change
 * counter and already logged messages sit in one shared state. Labels remember the id and values
 * they were filled with, which is how a language switch can format them again in place.
 */
#include "engine/strings.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

namespace {

using Table = std::map<std::string, std::string>;

struct State {
    std::map<std::string, Table> tables;
    std::string current = language::kEnglish;
    int version = 0;
    std::set<std::string> reported;
};

State& S() {
    static State s;
    return s;
}

// The reference stays valid while other languages load, since std::map never moves its entries;
// Lookup relies on this when it holds two tables. Clearing the tables ends it.
const Table& TableOf(const std::string& lang) {
    auto& tables = S().tables;
    auto it = tables.find(lang);
    if (it != tables.end()) return it->second;
    Table t;
    const std::string path = "strings/" + lang;
    const Template& file = Resources::Load(path);
    const std::string where = Resources::ContentRoot() + "/" + path + ".json";
    if (!file.data.is_object() || !file.data.contains("strings") || !file.data.at("strings").is_object())
        throw ContentError(where + ": must hold an object \"strings\" of ids and texts");
    for (const auto& [id, text] : file.data.at("strings").items()) {
        if (!text.is_string())
            throw ContentError(where + ": \"strings\" entry \"" + id + "\" must be a text (got " +
                               ContentValueShown(text) + ")");
        t.emplace(id, text.get<std::string>());
    }
    // Stored only once every entry has passed, so a table that throws leaves nothing behind and
    // the next call tries the load again.
    return tables.emplace(lang, std::move(t)).first->second;
}

void ReportOnce(const std::string& what) {
    if (S().reported.insert(what).second) LogError("strings: " + what);
}

}  // namespace

const std::vector<std::string>& Strings::Languages() {
    static const std::vector<std::string> all{language::kEnglish, language::kChinese};
    return all;
}

bool Strings::Known(const std::string& lang) {
    const auto& all = Languages();
    return std::find(all.begin(), all.end(), lang) != all.end();
}

bool Strings::Use(const std::string& lang) {
    if (!Known(lang)) {
        Log("strings: no texts in \"" + lang + "\"; staying in \"" + S().current + "\"");
        return false;
    }
    TableOf(lang);  // a broken table stops here, before anything changes
    // Choosing the language already in use leaves the version alone, but the labels below are
    // still formatted again.
    if (lang != S().current) {
        S().current = lang;
        ++S().version;
    }
    if (Scene* scene = SceneManager::current())
        for (UiLabel* l : scene->FindComponents<UiLabel>(true))
            if (!l->textId.empty()) l->text = Format(l->textId, l->textValues);
    return true;
}

const std::string& Strings::current() { return S().current; }

int Strings::version() { return S().version; }

std::string Strings::Get(const std::string& id) {
    // A table that cannot be read was refused by name at start; a screen asking later shows the id.
    try {
        // ContentError is caught here only; Use and Ids let it through to their caller.
        return Lookup(id);
    } catch (const ContentError& e) {
        ReportOnce(e.what());
        return id;
    }
}

std::string Strings::Lookup(const std::string& id) {
    const Table& t = TableOf(S().current);
    if (auto it = t.find(id); it != t.end()) return it->second;
    // When English is already current this is the same table, so the search misses again and the
    // id is returned.
    const Table& en = TableOf(language::kEnglish);
    if (auto it = en.find(id); it != en.end()) {
        ReportOnce("\"" + id + "\" has no text in \"" + S().current + "\"; showing the English one");
        return it->second;
    }
    ReportOnce("no text has the id \"" + id + "\"");
    return id;
}

std::string Strings::Format(const std::string& id,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = Get(id);
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + name + "}";
        // The search resumes behind the inserted value, so a value containing its own mark cannot
        // loop forever. With n = "10", "{n}/{n}" becomes "10/{n}", the search goes on from 2,
        // finds the mark at 3 and gives "10/10". Pairs run in order, so a later one also fills
        // marks that an earlier value brought in.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::vector<std::string> Strings::Ids(const std::string& lang) {
    std::vector<std::string> ids;
    for (const auto& [id, text] : TableOf(lang)) ids.push_back(id);
    return ids;
}

// The current language and the version stay as they are; messages logged before can appear again.
void Strings::Reset() {
    S().tables.clear();
    S().reported.clear();
}

void ShowTextOf(UiLabel* label, const std::string& id) { ShowTextOf(label, id, {}); }

void ShowTextOf(UiLabel* label, const std::string& id,
                std::vector<std::pair<std::string, std::string>> values) {
    if (!label) return;
    label->textId = id;
    label->textValues = std::move(values);
    // Reads the label's copy because values has been moved from.
    label->text = Strings::Format(id, label->textValues);
}

void ShowPlainText(UiLabel* label, const std::string& text) {
    if (!label) return;
    // With an id left here, the next Strings::Use would overwrite the plain text.
    label->textId.clear();
    label->textValues.clear();
    label->text = text;
}

std::string SystemLanguage() {
    std::string lang = language::kEnglish;
    // SDL returns null when it cannot tell the locales, which leaves English. The list is one
    // allocation, so a single SDL_free releases it, after the language string has been compared.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The first preferred locale decides: Chinese of any region reads simplified Chinese.
        if (locales[0].language && std::string(locales[0].language) == "zh") lang = language::kChinese;
        SDL_free(locales);
    }
    return lang;
}

}  // namespace nl
