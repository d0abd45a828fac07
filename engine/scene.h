#pragma once
// One loaded scene: its objects, the per-frame dispatch of component callbacks, its timed sequences
// and its systems (physics world, ...). Only one scene lives at a time (see SceneManager).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene_object.h"
#include "engine/sequence.h"

namespace nl {

// A per-scene service the frame loop drives, such as the physics world.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One physics step of dt seconds, after every FixedUpdate; delivers trigger and contact callbacks.
    virtual void Step(float dt) {}
    // Once per frame before FixedUpdate and Update, with the frame's input already in.
    virtual void BeginFrame() {}
    // After LateUpdate, once per frame.
    virtual void EndFrame() {}
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string name;

    // A new active object at the root (or under parent).
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Removes the object and its children at the end of the frame (or after delay seconds of game time).
    void Destroy(SceneObject* obj, float delay = 0);
    void Destroy(Component* c);

    // Active objects only, in creation order.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    SceneObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const Typed& e : ComponentsOfType<T>())
            if (!e.component->destroyed_ && (includeInactive || e.component->isActiveAndEnabled()))
                return static_cast<T*>(e.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Typed& e : ComponentsOfType<T>())
            if (!e.component->destroyed_ && (includeInactive || e.component->isActiveAndEnabled()))
                out.push_back(static_cast<T*>(e.cast));
        return out;
    }
    std::vector<SceneObject*> Objects() const;
    std::vector<SceneObject*> RootObjects() const;

    // The scene's controller component: receives the input script's "call" lines and reports telemetry.
    Component* controller = nullptr;

    template <class T>
    T& System() {
        auto& slot = systems_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            systemOrder_.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    Sequencer& sequencer() { return sequencer_; }

    // One frame of callbacks (the loop has already advanced Time). See docs/ARCHITECTURE.md.
    void RunStarts();
    void BeginFrame();
    void RunFixedUpdate();
    void StepSystems(float dt);
    void RunUpdate();
    void RunSequences();
    void RunLateUpdate();
    void EndFrame();
    // Removes every object now (scene unload).
    void DestroyAll();

    // Something that decides whether a component may start has changed (a component woke or was
    // enabled, an object was activated or moved under another): the next start pass looks again.
    void StartsMayBeDue() { startsMayBeDue_ = true; }

    // While above zero, components added to objects wait for ActivatePending (template instantiation).
    int deferActivation = 0;
    void ActivatePending(SceneObject* root);

private:
    friend class SceneObject;
    friend class Component;
    // Every component that is a T, in creation order, kept until the next component is added or
    // freed: lookups that run every frame (the main camera, per lamp) then skip the casts.
    struct Typed {
        Component* component;
        void* cast;  // the same object as a T*
    };
    struct TypedList {
        unsigned generation = ~0u;
        std::vector<Typed> entries;
    };
    template <class T>
    const std::vector<Typed>& ComponentsOfType() const {
        TypedList& list = byType_[std::type_index(typeid(T))];
        if (list.generation != componentsGeneration_) {
            list.entries.clear();
            for (auto* c : components_)
                if (auto* t = dynamic_cast<T*>(c)) list.entries.push_back({c, t});
            list.generation = componentsGeneration_;
        }
        return list.entries;
    }
    void ComponentsChanged() { ++componentsGeneration_; }
    void Register(Component* c);
    void Deliver(SceneObject* root);
    void Sweep();
    // OnDisable (if enabled) and OnDestroy of one component, and its sequences stopped.
    void Retire(Component* c);
    void Activate(Component* c);
    static bool Live(const Component* c);
    static void RunPass(const std::vector<Component*>& list, void (Component::*callback)());

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // creation order: the order of every callback
    // The components whose type overrides each callback, and those awake but not yet started, each
    // in creation order: most components override few callbacks, and many wait in inactive objects
    // that are never woken (templates, pools), so a pass need not visit them.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_, unstarted_;
    unsigned long long nextSerial_ = 0;
    bool startsMayBeDue_ = true;
    unsigned componentsGeneration_ = 0;
    mutable std::unordered_map<std::type_index, TypedList> byType_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct Delayed {
        SceneObject* obj;
        double at;
    };
    std::vector<Delayed> delayed_;
    Sequencer sequencer_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    bool dispatching_ = false;
};

}  // namespace nl
