/*
 * Shows a short message in a box over a dimmed garage. Build makes the widgets once and leaves
 * them hidden; then OpenMessage fills the label and shows the panel, and CloseMessage hides it.
 * The panel's own active flag is the open state, so there is no second flag to keep in step.
 */
#include "garage/menus/message_box.h"

#include <sstream>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_widgets.h"
#include "garage/garage_ui.h"
#include "garage/menus/menu.h"

namespace nl {

using namespace garage_ui;

namespace {
// Breaks a long text into lines of at most width characters at spaces (labels only break at "\n").
std::string Wrap(const std::string& text, size_t width) {
    // Leading spaces stay as an indent of the first line; an empty or all-space text comes back
    // unchanged.
    const size_t lead = text.find_first_not_of(' ');
    if (lead == std::string::npos) return text;
    std::string out, line = text.substr(0, lead);
    std::istringstream words(text.substr(lead));
    bool first = true;
    for (std::string word; words >> word; first = false) {
        // The 1 is the joining space: at width 44 a line of 40 takes a word of 3 (44) but not one
        // of 4 (45). A word longer than the width stays whole.
        if (!first && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        } else if (!first) {
            line += ' ';
        }
        line += word;
    }
    return out + line;
}
}  // namespace

void MessageBox::Build(Scene& s, SceneObject* parent) {
    messageParent = Panel(s, "MessageParent", parent);
    Box(s, "Shade", messageParent, {{0.5f, 0.5f}, {}, {4000, 4000}}, {0, 0, 0, 0.5f}, 40);
    messagePivot = Box(s, "MessagePivot", messageParent, {{0.5f, 0.5f}, {}, {720, 260}},
                       {0.06f, 0.08f, 0.13f, 0.97f}, 41)
                       ->gameObject;
    messageLabel = Text(s, "MessageLabel", messagePivot, "", 28, {{0.5f, 0.5f}, {0, 35}, {660, 150}}, kText, 0, 42);
    Button(s, "MessageOk", messagePivot, "OK", {{0.5f, 0}, {0, 50}, {200, 60}}, [this] { CloseMessage(); },
           kAccent, 28, 42);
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
