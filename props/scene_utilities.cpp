/*
 * Small components that act once, at creation, on start or on request. Those that can be triggered
 * by name register an operation in Awake, and the two editors share the same pair of flags to
 * choose when they run.
 */
#include "props/scene_utilities.h"

#include <string>

#include "engine/component_registry.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_button.h"

namespace nl {

// The delay is fixed here, so time must be configured before Awake; changing it later has no
// effect.
void TimedDestroyer::Awake() { scene().Destroy(gameObject, time); }
void TimedDestroyer::Configure(const ComponentData& d) { d.Read("time", time); }

// Behaves exactly like TimedDestroyer but is a type of its own, with its own registered name.
void TimedDestroyerMultiple::Awake() { scene().Destroy(gameObject, time); }
void TimedDestroyerMultiple::Configure(const ComponentData& d) { d.Read("time", time); }

void SpawnOnCreation::Awake() {
    if (objectTemplate)
        Resources::Instantiate(*objectTemplate, transform->position(), transform->rotation(), gameObject,
                               &scene());
}

void SpawnOnCreation::Configure(const ComponentData& d) {
    if (!d.Has("objectTemplate")) return;
    std::string path;
    d.Read("objectTemplate", path);
    // Keeps a pointer to what Load returns without owning it, so the template has to outlive this
    // component.
    objectTemplate = &Resources::Load(path);
}

// Two routes lead to OnClick: the named operation, and a UiButton on the same object if there is
// one.
void DisableObjectButton::Awake() {
    RegisterOperation("OnClick", [this](const std::string&) { OnClick(); });
    if (auto* b = gameObject->GetComponent<UiButton>()) b->onClick.push_back([this] { OnClick(); });
}

// It only switches off, so clicking again does not bring the object back.
void DisableObjectButton::OnClick() {
    if (objectToDisable) objectToDisable->SetActive(false);
}

void DisableObjectButton::Configure(const ComponentData& d) { objectToDisable = d.Object("objectToDisable"); }

// callManually wins over useStart: with both set, neither Awake nor Start edits anything and only
// the operation or a direct call does.
void LayerEditor::Awake() {
    RegisterOperation("EditLayers", [this](const std::string&) { EditLayers(); });
    if (!callManually && !useStart) EditLayers();
}
void LayerEditor::Start() {
    if (!callManually && useStart) EditLayers();
}
void LayerEditor::EditLayers() { SetLayerRecursively(gameObject, layerNo); }

void LayerEditor::Configure(const ComponentData& d) {
    d.Read("layerNo", layerNo);
    d.Read("useStart", useStart);
    d.Read("callManually", callManually);
    if (layerNo < 0 || layerNo >= kLayerCount) d.Fail("layerNo", "a render layer from 0 to 31");
}

// Follows the same timing flags as LayerEditor.
void MeshShadowEditor::Awake() {
    RegisterOperation("EditRenderers", [this](const std::string&) { EditRenderers(); });
    if (!callManually && !useStart) EditRenderers();
}
void MeshShadowEditor::Start() {
    if (!callManually && useStart) EditRenderers();
}

void MeshShadowEditor::EditRenderers() {
    // Our renderers have no skinned kind, so one group covers every mesh.
    auto renderers = gameObject->GetComponentsInChildren<MeshRenderer>(true);
    for (i = 0; i < static_cast<int>(renderers.size()); ++i) {
        // Each edit flag decides whether its setting is touched at all. With both at their default
        // of false no renderer changes, whatever castShadows and receiveShadows say.
        if (editCastingShadows) renderers[i]->castShadows = castShadows;
        if (editReceivingShadows) renderers[i]->receiveShadows = receiveShadows;
    }
}

void MeshShadowEditor::Configure(const ComponentData& d) {
    d.Read("editCastingShadows", editCastingShadows);
    d.Read("editReceivingShadows", editReceivingShadows);
    d.Read("castShadows", castShadows);
    d.Read("receiveShadows", receiveShadows);
    d.Read("useStart", useStart);
    d.Read("callManually", callManually);
}

}  // namespace nl
