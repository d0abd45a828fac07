#pragma once
// Small helpers the race screen's files share: showing objects, setting texts, finding widgets of the
// race menu by path.
#include <string>

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/ui_widgets.h"

namespace nl::race_ui {

inline void Show(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void SetText(UiLabel* l, const std::string& t) {
    if (l) l->text = t;
}
template <class T>
T* WidgetIn(SceneObject* root, const char* name) {
    if (!root) return nullptr;
    Transform* t = root->transform.Find(name);
    return t ? t->gameObject->GetComponent<T>() : nullptr;
}
inline SceneObject* ObjectIn(SceneObject* root, const char* name) {
    if (!root) return nullptr;
    Transform* t = root->transform.Find(name);
    return t ? t->gameObject : nullptr;
}

}  // namespace nl::race_ui
