#pragma once
// Loads scenes by name. A scene is built by a registered builder (code) or from content/scenes/NAME.json;
// loading replaces the current scene at the start of the next frame. Only statics and the store survive.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"

namespace nl {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterBuilder(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    // Asks for a scene change; it happens at the start of the next frame.
    static void LoadScene(const std::string& name);
    // Replaces the current scene now (the loop and tests call this). Throws if the scene is unknown.
    static Scene& LoadSceneNow(const std::string& name);
    // Applies a requested change, if any; returns true when a new scene was loaded.
    static bool ApplyPendingLoad();
    static Scene* current();
    static const std::string& pending();
    // Unloads the current scene (end of the run, tests).
    static void Unload();
    // Called after each new scene is built (the app hooks telemetry and rendering here).
    static std::function<void(Scene&)> onSceneLoaded;
};

}  // namespace nl
