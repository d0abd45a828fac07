#pragma once
// A behaviour attached to a scene object. The engine calls, in each frame (see docs/ARCHITECTURE.md):
// Start (once, before the first frame the component is active in), FixedUpdate (each physics step),
// OnTriggerEnter/Exit and OnCollisionEnter (after the step that found them), Update, the timed
// sequences, LateUpdate. Awake and OnEnable run when the component first becomes active, OnDisable
// when it stops being so, OnDestroy when its object is removed at the end of a frame.
#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "engine/sequence.h"

namespace nl {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class ComponentData;
class Scene;

class Telemetry;

// Which of the per-step and per-frame callbacks a component's type overrides, fixed when it is
// added: each pass of the frame then walks only the components that have something to do in it.
enum FrameCallbacks : unsigned char {
    kCallsFixedUpdate = 1,
    kCallsUpdate = 2,
    kCallsLateUpdate = 4,
    kCallsEvery = kCallsFixedUpdate | kCallsUpdate | kCallsLateUpdate,
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnDestroy() {}
    // Reads the component's fields from template data (content files).
    virtual void Configure(const ComponentData& data) {}
    // Columns the scene controller adds to each telemetry row.
    virtual void ReportTelemetry(Telemetry& row) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    Scene& scene() const;

    // Timed sequences owned by this component; they stop when it is destroyed.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle id);
    void StopAllSequences();

    // Named operations (buttons, interactive triggers and input scripts call them by name).
    using Operation = std::function<void(const std::string& arg)>;
    void RegisterOperation(const std::string& name, Operation op);
    bool HasOperation(const std::string& name) const;
    // Throws std::runtime_error naming the component and the operation when it is unknown.
    void CallOperation(const std::string& name, const std::string& arg = "");
    std::string typeName() const;

private:
    friend class SceneObject;
    friend class Scene;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    unsigned char frameCallbacks_ = kCallsEvery;
    unsigned long long serial_ = 0;  // creation order in its scene
    std::map<std::string, Operation> operations_;
};

// The callbacks T overrides. A callback T only inherits from Component names Component's own member;
// one T hides or cannot show (a private override) counts as overridden, which is always safe.
template <class T>
constexpr unsigned char FrameCallbacksOf() {
    using Plain = void (Component::*)();
    unsigned char calls = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; })
        calls |= kCallsFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) calls |= kCallsUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; })
        calls |= kCallsLateUpdate;
    return calls;
}

// A component that a script's "click NAME" can press (UI buttons).
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool CanClick() const = 0;
    virtual void Click() = 0;
};

}  // namespace nl
