/*
 * Runs a dialog's steps for back and accept, the function set in code before the operations
 * authored in content, and finds the step for its further keys.
 */
#include "engine/ui/ui_modal.h"

#include "engine/input/input.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_system.h"

namespace nl {

void UiModal::Configure(const ComponentData& d) {
    ReadOperationTargets(d, "onBack", backTargets);
    ReadOperationTargets(d, "onAccept", acceptTargets);
}

// The system hands key presses to dialogs, so a dialog asks for it itself rather than rely on a
// widget.
void UiModal::Awake() { scene().System<UiSystem>(); }

bool UiModal::Holds(const SceneObject& obj) const {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (o == gameObject) return true;
    return false;
}

// Copies of the handlers run, so a step that declares the dialog again does not pull its own rug.
void UiModal::Back() {
    if (auto fn = onBack) fn();
    InvokeOperationTargets(backTargets, *this);
}

void UiModal::Accept() {
    if (auto fn = onAccept) fn();
    InvokeOperationTargets(acceptTargets, *this);
}

// Hands the step back unrun, so the caller can claim the frame's key presses first.
std::function<void()> UiModal::KeyStep() const {
    for (const auto& [key, step] : keySteps)
        if (Input::GetKeyDown(key)) return step;
    return {};
}

// A repeated call reuses the component and replaces both steps; leaving out onAccept clears the
// earlier one.
UiModal* MakeModal(SceneObject* dialog, std::function<void()> onBack, std::function<void()> onAccept) {
    if (!dialog) return nullptr;
    UiModal* m = dialog->GetComponent<UiModal>();
    if (!m) m = dialog->AddComponent<UiModal>();
    m->onBack = std::move(onBack);
    m->onAccept = std::move(onAccept);
    return m;
}

}  // namespace nl
