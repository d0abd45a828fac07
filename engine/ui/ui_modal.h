#pragma once
// A dialog that takes all input while it shows. On the dialog's root object: while the object is
// active, the pointer reaches only widgets inside it (a touch anywhere else goes nowhere), an input
// script's "click" reaches only its buttons, and every key press of the frame is the dialog's alone:
// back (Escape, controller B) runs its back step, accept (Return, controller A) its accept, and no
// other component sees the press. Of several open dialogs the one opened last is on top. A dialog may
// answer further keys of its own (a pause screen: the pause key resumes, its shortcuts do their step).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ui/ui_events.h"

namespace nl {

class UiModal : public Component {
public:
    std::function<void()> onBack;    // none: back does nothing while the dialog is open
    std::function<void()> onAccept;  // none: accept does nothing
    std::vector<UiOperationTarget> backTargets, acceptTargets;
    // Further keys by name ("pause", "r") and their steps, after back and accept; none by default.
    std::vector<std::pair<std::string, std::function<void()>>> keySteps;

    // Fields: "onBack", "onAccept" (operation targets, see ui_events.h).
    void Configure(const ComponentData& d) override;
    void Awake() override;

    // Whether obj is the dialog's object or lies below it.
    bool Holds(const SceneObject& obj) const;
    void Back();
    void Accept();
    // The step of the first of keySteps whose key went down this frame, or none.
    std::function<void()> KeyStep() const;
};

// Declares a dialog modal (adding the component when it has none) with its back and accept steps.
UiModal* MakeModal(SceneObject* dialog, std::function<void()> onBack, std::function<void()> onAccept = {});

}  // namespace nl
