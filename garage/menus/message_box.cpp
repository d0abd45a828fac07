#include "garage/menus/message_box.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/menus/menu.h"

namespace nl {

using namespace garage_ui;

namespace {
// The length in bytes of the UTF-8 sequence at text[at], and whether it is a CJK character (or CJK
// punctuation), which a line may break before or after as at a space.
size_t CharAt(const std::string& text, size_t at, bool& cjk) {
    const auto c = static_cast<unsigned char>(text[at]);
    const size_t length = std::min(text.size() - at, size_t{c < 0xC0   ? 1u
                                                            : c < 0xE0 ? 2u
                                                            : c < 0xF0 ? 3u
                                                                       : 4u});
    cjk = false;
    if (length == 3) {
        const unsigned cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
        cjk = (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
    }
    return length;
}

// Breaks a long text into lines of at most width columns (labels only break at "\n"): at spaces, and
// between CJK characters, which take two columns each.
std::string Wrap(const std::string& text, size_t width) {
    const size_t lead = text.find_first_not_of(' ');
    if (lead == std::string::npos) return text;
    std::string out, line = text.substr(0, lead), word;
    size_t lineColumns = lead, wordColumns = 0;
    bool spaceBefore = false;  // a space stands between the line and the next word
    bool lineHasWord = false;
    auto place = [&] {
        if (word.empty()) return;
        const size_t gap = lineHasWord && spaceBefore ? 1 : 0;
        if (lineHasWord && lineColumns + gap + wordColumns > width) {
            out += line + "\n";
            line.clear();
            lineColumns = 0;
        } else if (gap) {
            line += ' ';
            ++lineColumns;
        }
        line += word;
        lineColumns += wordColumns;
        lineHasWord = true;
        word.clear();
        wordColumns = 0;
        spaceBefore = false;
    };
    for (size_t at = lead; at < text.size();) {
        if (text[at] == ' ') {
            place();
            spaceBefore = true;
            ++at;
            continue;
        }
        bool cjk = false;
        const size_t length = CharAt(text, at, cjk);
        if (cjk) place();
        word += text.substr(at, length);
        wordColumns += cjk ? 2 : 1;
        if (cjk) place();
        at += length;
    }
    place();
    return out + line;
}
}  // namespace

void MessageBox::Build(Scene& s, SceneObject* parent) {
    messageParent = Panel(s, "MessageParent", parent);
    Box(s, "Shade", messageParent, {{0.5f, 0.5f}, {}, {4000, 4000}}, {0, 0, 0, 0.5f}, 40);
    messagePivot = Box(s, "MessagePivot", messageParent, {{0.5f, 0.5f}, {}, {720, 260}},
                       {0.06f, 0.08f, 0.13f, 0.97f}, 41)
                       ->gameObject;
    messageLabel =
        Text(s, "MessageLabel", messagePivot, "", 28, {{0.5f, 0.5f}, {0, 35}, {660, 150}}, kText, 0, 42);
    Button(
        s, "MessageOk", messagePivot, TextOf{"garage.ok"}, {{0.5f, 0}, {0, 50}, {200, 60}},
        [this] { CloseMessage(); }, kAccent, 28, 42);
    messageParent->SetActive(false);
}

void MessageBox::OpenMessage(const std::string& message) {
    Log("garage: message \"" + message + "\"");
    // Before Build there is no panel, so the message only reaches the log.
    if (!messageParent) return;
    messageLabel->text = Wrap(message, 44);
    messageParent->SetActive(true);
    Menu::FadeIn(messageParent, 0.2f);
}

void MessageBox::CloseMessage() {
    if (messageParent) messageParent->SetActive(false);
}

bool MessageBox::open() const { return messageParent && messageParent->activeSelf(); }

}  // namespace nl
