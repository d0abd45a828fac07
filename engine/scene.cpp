#include "engine/scene.h"

#include <algorithm>

#include "engine/time.h"

namespace nl {

Scene::Scene(std::string n) : name(std::move(n)) {}

Scene::~Scene() { DestroyAll(); }

SceneObject* Scene::CreateObject(const std::string& objName, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(this, objName));
    SceneObject* o = objects_.back().get();
    if (parent) o->transform.SetParent(&parent->transform, false);
    return o;
}

void Scene::Activate(Component* c) {
    if (c->destroyed_) return;
    startsMayBeDue_ = true;
    if (!c->awoken_) {
        c->awoken_ = true;
        // Starts run in creation order, whenever each component woke.
        auto at = std::upper_bound(
            unstarted_.begin(), unstarted_.end(), c->serial_,
            [](unsigned long long serial, const Component* o) { return serial < o->serial_; });
        unstarted_.insert(at, c);
        c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->gameObject->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Parents wake before their children. Components are walked by index because an Awake may add one
// to the same object.
void Scene::ActivatePending(SceneObject* root) {
    if (!root->activeInHierarchy()) return;
    for (std::size_t i = 0; i < root->components_.size(); ++i) Activate(root->components_[i].get());
    auto children = root->transform.children();
    for (auto* child : children)
        if (child->gameObject->activeSelf()) ActivatePending(child->gameObject);
}

// With scaledNow at 10 and a delay of 2.5 the entry is due at 12.5, and until then the object is
// left as it is. Without a delay the whole tree is flagged at once, so the Find calls stop
// returning it although its callbacks wait for EndFrame.
void Scene::Destroy(SceneObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0) {
        delayed_.push_back({obj, Sequencer::scaledNow + delay});
        return;
    }
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (auto* child : o->transform.children()) stack.push_back(child->gameObject);
    }
    pendingDestroy_.push_back(obj);
}

void Scene::Destroy(Component* c) {
    // A component of an object already being removed goes with it; queueing it too would leave a
    // pointer that outlives the object.
    if (!c || c->destroyed_ || (c->gameObject && c->gameObject->destroyed_)) return;
    pendingComponentDestroy_.push_back(c);
}

SceneObject* Scene::Find(std::string_view n) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == n && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Scene::FindIncludingInactive(std::string_view n) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == n) return o.get();
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view t) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == t && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view t, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == t && (includeInactive || o->activeInHierarchy()))
            out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::Objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform.parent()) out.push_back(o.get());
    return out;
}

// isActiveAndEnabled with the started check, spelt out so the update passes inline it.
inline bool Scene::Live(const Component* c) {
    return c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject &&
           c->gameObject->activeInHierarchy();
}

void Scene::Register(Component* c) {
    c->serial_ = nextSerial_++;
    components_.push_back(c);
    if (c->frameCallbacks_ & kCallsFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->frameCallbacks_ & kCallsUpdate) updaters_.push_back(c);
    if (c->frameCallbacks_ & kCallsLateUpdate) lateUpdaters_.push_back(c);
    ComponentsChanged();
}

void Scene::RunStarts() {
    // Nothing that a start waits for has changed since the last pass: every waiting component still
    // waits.
    if (!startsMayBeDue_) return;
    startsMayBeDue_ = false;
    // Starts may create components; those start in this pass too when active.
    bool anyStarted = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            anyStarted = true;
            c->Start();
        }
    }
    if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

// Each pass leaves out the components its callers add meanwhile: they run from the next pass on.
void Scene::RunPass(const std::vector<Component*>& list, void (Component::*callback)()) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Live(list[i])) (list[i]->*callback)();
}

void Scene::RunFixedUpdate() { RunPass(fixedUpdaters_, &Component::FixedUpdate); }

void Scene::BeginFrame() {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->BeginFrame();
}

void Scene::StepSystems(float dt) {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Step(dt);
}

void Scene::RunUpdate() {
    RunStarts();
    RunPass(updaters_, &Component::Update);
}

void Scene::RunSequences() { sequencer_.Tick(); }

void Scene::RunLateUpdate() { RunPass(lateUpdaters_, &Component::LateUpdate); }

void Scene::EndFrame() {
    // By index: a system's end of frame (a platform answer) may add another system.
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndFrame();
    // Timed removals that are due join this frame's removals.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (Sequencer::scaledNow >= it->at) {
            SceneObject* o = it->obj;
            it = delayed_.erase(it);
            Destroy(o);
        } else {
            ++it;
        }
    }
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : comps) Retire(c);
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // Every removed tree gets its callbacks before any is freed: an OnDestroy may still look at
        // another object removed in the same frame.
        for (SceneObject* o : objs) Deliver(o);
        if (!objs.empty()) {
            // A child moved out of its tree after the tree was removed goes all the same.
            std::vector<SceneObject*> strays;
            for (auto& o : objects_)
                if (o->destroyed_ && !o->removed_) strays.push_back(o.get());
            for (SceneObject* o : strays) Deliver(o);
        }
        Sweep();
        if (!comps.empty()) {
            for (auto& o : objects_)
                std::erase_if(o->components_,
                              [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
    }
}

void Scene::Deliver(SceneObject* root) {
    // Collect the tree and deliver OnDisable and OnDestroy; Sweep frees it.
    if (root->removed_) return;
    std::vector<SceneObject*> tree{root};
    // The list grows while it is walked, which puts each parent before its children: the root,
    // then its children, then theirs.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* child : tree[i]->transform.children()) tree.push_back(child->gameObject);
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        o->removed_ = true;
        // By index: an OnDestroy may add a component to its own object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) Retire(o->components_[i].get());
    }
    // Only the root needs unlinking: a surviving parent would otherwise keep a pointer to a freed
    // transform.
    if (root->transform.parent()) std::erase(root->transform.parent()->children_, &root->transform);
    root->transform.parent_ = nullptr;
    root->transform.MarkStale(Transform::kStaleAll);
}

// OnDisable comes only when an OnEnable went before it, but OnDestroy comes even to a component
// that never woke. Sequences are stopped last, so one started by these callbacks ends too.
void Scene::Retire(Component* c) {
    if (c->destroyed_) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    c->OnDestroy();
    c->destroyed_ = true;
    sequencer_.StopAll(c);
}

void Scene::Sweep() {
    auto gone = [](const Component* c) { return c->destroyed_; };
    if (std::erase_if(components_, gone)) {
        ComponentsChanged();
        for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_})
            std::erase_if(*list, gone);
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.obj->removed_; });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->removed_; });
}

void Scene::DestroyAll() {
    sequencer_.StopEverything();
    for (auto* o : RootObjects()) Destroy(o);
    pendingComponentDestroy_.clear();
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (SceneObject* o : objs) Deliver(o);
    Sweep();
    objects_.clear();
    components_.clear();
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_}) list->clear();
    ComponentsChanged();
    byType_.clear();
    delayed_.clear();
    systemOrder_.clear();
    systems_.clear();
}

}  // namespace nl
