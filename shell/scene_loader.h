#pragma once
// Scene changes between the garage and the worlds pass through the small loading scene "SceneLoader",
// which frees what the last scene left behind and refreshes the hub's current car before the target
// scene builds it.
#include <string>

#include "engine/component.h"

namespace nl {

class SceneLoaderManager : public Component {
public:
    static std::string sceneNameToLoad;  // the scene to open next
    static constexpr const char* kSceneName = "SceneLoader";

    // Opens target through the loading scene, with the time scale back at 1 (a paused world would
    // otherwise start frozen).
    static void OpenThroughLoader(const std::string& target);
    // Registers the loading scene with the scene manager.
    static void RegisterScene();

    void Start() override;
};

// A button that opens sceneName through the loading scene.
class SceneOpenerButton : public Component {
public:
    std::string sceneName;
    void OnClick();
    void Configure(const ComponentData& d) override;  // {"sceneName": "MainGarage"}
    void Awake() override;
    void Start() override;
};

// A button that quits the application.
class QuitGameButton : public Component {
public:
    void OnClick();
    void Awake() override;
    void Start() override;
};

// Wires a button on the same object to fn when content attached no click handler of its own.
void HookOwnButton(Component& c, void (*fn)(Component&));

}  // namespace nl
