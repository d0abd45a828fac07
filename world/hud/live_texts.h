#pragma once
// Texts from the string tables that carry figures ("最高速度: {speed} {unit}"): a label that names a
// plain id is refreshed by the string tables themselves when the language changes, one with values
// is kept here with its id and values and written again in the new language.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nl {

class UiLabel;

using TextValues = std::vector<std::pair<std::string, std::string>>;

// A HUD's fixed text: its label by name and the id of its text in the string tables.
struct FixedText {
    const char* label;
    const char* id;
};

class LiveTexts {
public:
    // Shows the text of id on label, its placeholders filled from values, now and after each change
    // of language.
    void Show(UiLabel* label, const std::string& id, const TextValues& values = {});
    // The label shows a text of its own from now on (a figure, a name): no id follows it.
    void Forget(UiLabel* label);
    // After a change of language, the kept texts again in the new one; otherwise nothing.
    void Refresh();

private:
    struct Kept {
        std::string id;
        TextValues values;
    };
    std::unordered_map<UiLabel*, Kept> kept_;
    int version_ = -1;
};

}  // namespace nl
