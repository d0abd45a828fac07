#include "world/hud/live_texts.h"

#include "engine/strings.h"
#include "engine/ui/ui_widgets.h"

namespace nl {

void LiveTexts::Show(UiLabel* label, const std::string& id, const TextValues& values) {
    if (!label) return;
    if (version_ < 0) version_ = Strings::version();
    if (values.empty()) {
        kept_.erase(label);
        ShowTextOf(label, id);
        return;
    }
    // The table's own refresh would put the bare placeholders back: this one is written from here.
    label->textId.clear();
    label->text = Strings::Format(id, values);
    kept_[label] = {id, values};
}

void LiveTexts::Forget(UiLabel* label) {
    if (!label) return;
    label->textId.clear();
    kept_.erase(label);
}

void LiveTexts::Refresh() {
    if (version_ == Strings::version()) return;
    version_ = Strings::version();
    for (auto& [label, k] : kept_) label->text = Strings::Format(k.id, k.values);
}

}  // namespace nl
