/*
 * Keeps an object's effective activity in step with its own flag and its parent's, and turns
 * changes into component callbacks. SetActive marks the cached activity stale, then
 * PropagateActivity walks down the tree, handing components to Scene::Activate or calling
 * OnDisable; RefreshActivity recomputes the cached value when a stale one is read. Attach takes
 * ownership of a new component and registers it with the scene before any activation.
 */
#include "engine/scene_object.h"

#include "engine/scene.h"

namespace nl {

SceneObject::SceneObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
    return transform.parent() ? transform.parent()->gameObject : nullptr;
}

bool SceneObject::RefreshActivity() const {
    // The parent is brought up to date even when this object is off itself, so the stale part of
    // the tree stays below the fresh part.
    const bool parentActive = transform.parent_ ? transform.parent_->gameObject->activeInHierarchy() : true;
    activeInHierarchy_ = activeSelf_ && parentActive;
    transform.stale_ &= ~Transform::kStaleActivity;
    return activeInHierarchy_;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    scene_->StartsMayBeDue();
    // The mark must come before the walk, which would otherwise read the activity cached before
    // the change.
    transform.MarkStale(Transform::kStaleActivity);
    PropagateActivity();
}

void SceneObject::PropagateActivity() {
    if (destroyed_) return;
    bool active = activeInHierarchy();
    // Indexed, with the size read again each turn, because a callback may add components and
    // reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (active) {
            if (scene_->deferActivation == 0) scene_->Activate(c);
        } else if (c->enabledCalled_) {
            // Cleared before the call, so a nested walk started from OnDisable does not deliver it
            // a second time.
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    // Children copied: a callback may reparent.
    auto children = transform.children();
    for (auto* child : children)
        if (child->gameObject->activeSelf_) child->gameObject->PropagateActivity();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = &transform;
    components_.push_back(std::move(c));
    scene_->Register(raw);
    if (scene_->deferActivation == 0 && activeInHierarchy()) scene_->Activate(raw);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    Transform* t = transform.Find(path);
    return t ? t->gameObject : nullptr;
}

// An empty path gives this transform. For "body/wheel" the first turn matches a child named "body"
// and leaves "wheel" for the next; the first live match wins, with no backtracking to a later
// sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : t->children_)
            if (c->gameObject->name == part && !c->gameObject->destroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace nl
