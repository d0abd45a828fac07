#pragma once
// A named object in the scene: tag, render layer, active flag, a transform with parent and children,
// and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace nl {

class Scene;

class SceneObject {
public:
    SceneObject(Scene* scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    Scene& scene() const { return *scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        return (transform.stale_ & Transform::kStaleActivity) ? RefreshActivity() : activeInHierarchy_;
    }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }
    SceneObject* parent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->frameCallbacks_ = FrameCallbacksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform.children())
            if (auto* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Looks up a descendant by a "a/b/c" path of child names.
    SceneObject* FindChild(std::string_view path) const;

private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : transform.children())
            child->gameObject->CollectInChildren<T>(out, includeInactive);
    }
    // Delivers Awake/OnEnable or OnDisable to the tree below after an activity change.
    void PropagateActivity();
    // Kept like the world pose (see Transform): parents first, stale until the next change.
    bool RefreshActivity() const;

    Scene* scene_;
    bool activeSelf_ = true;
    mutable bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool removed_ = false;  // callbacks delivered; freed at the next sweep
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace nl
