#pragma once
// Content's tidy-up helpers: timed removal, a child spawned on creation, switching an object off from
// a button, moving a hierarchy to a render layer and switching its shadows.
#include "engine/component.h"
#include "engine/scene_layers.h"

namespace nl {

struct Template;

// Removes its object time seconds after creation (0: at the end of that frame).
class TimedDestroyer : public Component {
public:
    float time = 0;
    void Awake() override;
    void Configure(const ComponentData& d) override;
};

class TimedDestroyerMultiple : public Component {
public:
    float time = 0;
    void Awake() override;
    void Configure(const ComponentData& d) override;
};

// Spawns objectTemplate as a child at the component's pose when created.
class SpawnOnCreation : public Component {
public:
    const Template* objectTemplate = nullptr;
    void Awake() override;
    void Configure(const ComponentData& d) override;
};

// A button's "OnClick" switches objectToDisable off.
class DisableObjectButton : public Component {
public:
    SceneObject* objectToDisable = nullptr;
    void Awake() override;
    void OnClick();
    void Configure(const ComponentData& d) override;
};

// Both editors act when called (callManually), else on creation, or on start with useStart.
class LayerEditor : public Component {
public:
    int layerNo = 0;
    bool useStart = false;
    bool callManually = false;
    int i = 0;
    void Awake() override;
    void Start() override;
    void EditLayers();
    void Configure(const ComponentData& d) override;
};

class MeshShadowEditor : public Component {
public:
    bool editCastingShadows = false;
    bool editReceivingShadows = false;
    bool castShadows = false;
    bool receiveShadows = true;
    bool useStart = false;
    bool callManually = false;
    int i = 0;
    void Awake() override;
    void Start() override;
    void EditRenderers();
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
