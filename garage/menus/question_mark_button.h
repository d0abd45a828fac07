#pragma once
// A help bubble: a "?" button that shows the garage's one bubble with its own explanation. The bubble
// closes on a tap or the back step.
#include <string>

#include "engine/component.h"
#include "garage/garage_ui.h"

namespace nl {

class UiLabel;

class QuestionMarkButton : public Component {
public:
    std::string explanation;                // set in the scene, shown as it is
    std::string explanationId;              // or a text id (set by the editor that shows it)
    SceneObject* questionParent = nullptr;  // the bubble
    UiLabel* questionLabel = nullptr;       // its text

    // Fields: "explanation", "questionParent" and "questionLabel" (object paths; the label's object
    // carries a UiLabel).
    void Configure(const ComponentData& d) override;
    // The click: the bubble shows, fading in, with this button's explanation.
    void OnClick();

    // A "?" button at a place, wired to the bubble.
    static QuestionMarkButton* Make(Scene& s, const std::string& name, SceneObject* parent,
                                    const garage_ui::Place& at, const char* explanationId,
                                    SceneObject* bubble, UiLabel* bubbleLabel);
    // The bubble itself, centred and hidden, closed by a tap on it.
    static SceneObject* MakeBubble(Scene& s, SceneObject* parent, UiLabel*& label);
};

}  // namespace nl
