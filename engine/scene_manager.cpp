/*
 * Keeps the registered builders, the current scene and the name of a requested one in
 * function-local statics. LoadScene only records a name; ApplyPendingLoad passes it to
 * LoadSceneNow, which unloads the old scene, fills a new one from its builder or file and then
 * calls onSceneLoaded.
 */
#include "engine/scene_manager.h"

#include <map>
#include <stdexcept>

#include "engine/resources.h"

namespace nl {

namespace {
std::map<std::string, SceneManager::Builder>& Builders() {
    static std::map<std::string, SceneManager::Builder> b;
    return b;
}
std::unique_ptr<Scene>& Current() {
    static std::unique_ptr<Scene> s;
    return s;
}
std::string& Pending() {
    static std::string p;
    return p;
}
}  // namespace

std::function<void(Scene&)> SceneManager::onSceneLoaded;

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return Builders().count(name) > 0 || Resources::TryLoad("scenes/" + name) != nullptr;
}

void SceneManager::LoadScene(const std::string& name) { Pending() = name; }

Scene& SceneManager::LoadSceneNow(const std::string& name) {
    // Cleared before loading, so a load that throws is not tried again and a LoadScene call made
    // by the builder is kept.
    Pending().clear();
    auto builder = Builders().find(name);
    const Template* file = builder == Builders().end() ? Resources::TryLoad("scenes/" + name) : nullptr;
    // Checked before Unload, so an unknown name leaves the current scene running.
    if (builder == Builders().end() && !file)
        throw ContentError("scene \"" + name + "\": no scene of that name (no builder and no " +
                           Resources::ContentRoot() + "/scenes/" + name + ".json)");
    Unload();
    Current() = std::make_unique<Scene>(name);
    Scene& scene = *Current();
    if (builder != Builders().end()) {
        builder->second(scene);
    } else {
        std::string where = Resources::ContentRoot() + "/scenes/" + name + ".json";
        if (!file->data.contains("objects") || !file->data["objects"].is_array())
            throw ContentError(where + ": a scene file needs an \"objects\" array");
        for (const auto& o : file->data["objects"]) Resources::Build(o, where, scene, nullptr);
    }
    if (onSceneLoaded) onSceneLoaded(scene);
    return scene;
}

bool SceneManager::ApplyPendingLoad() {
    if (Pending().empty()) return false;
    // A copy, because LoadSceneNow clears the pending string while still using its name argument.
    std::string name = Pending();
    LoadSceneNow(name);
    return true;
}

Scene* SceneManager::current() { return Current().get(); }

const std::string& SceneManager::pending() { return Pending(); }

void SceneManager::Unload() {
    if (Current()) {
        // Done before the reset so that OnDestroy callbacks still find this scene through
        // current().
        Current()->DestroyAll();
        Current().reset();
    }
}

}  // namespace nl
