/*
 * Changes scenes in two steps: the target's name goes into a static string and the loading scene
 * opens, then that scene's component unloads unused assets and loads the named target.
 * RegisterScene has to run before the first change, since it supplies the loading scene's builder.
 * The two button components offer their click both as a named operation and through HookOwnButton.
 */
#include "shell/scene_loader.h"

#include "engine/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "shell/shell_hub.h"

namespace nl {

std::string SceneLoaderManager::sceneNameToLoad;

void SceneLoaderManager::OpenThroughLoader(const std::string& target) {
    // The name has to be stored before the load, because the loading scene's Start reads it from
    // here.
    sceneNameToLoad = target;
    Time::timeScale = 1;
    SceneManager::LoadScene(kSceneName);
}

void SceneLoaderManager::RegisterScene() {
    SceneManager::RegisterBuilder(kSceneName, [](Scene& s) {
        s.CreateObject("SceneLoaderManager")->AddComponent<SceneLoaderManager>();
    });
}

void SceneLoaderManager::Start() {
    // The heavy scenes meet here: drop what the last one left behind before the next one loads.
    Resources::UnloadUnused();
    AudioClip::UnloadUnused();
    Material::UnloadUnused();  // before the pictures: a cached material holds its own
    Texture::UnloadUnused();
    ShellHub::GetCurrentCarValues(true);
    std::string target = sceneNameToLoad;
    // An unregistered target is logged and replaced by the garage; if that is not registered
    // either, the loading scene stays open.
    if (!SceneManager::HasScene(target)) {
        const std::string fallback = "MainGarage";
        LogError("SceneLoader: no scene named \"" + target + "\"; opening \"" + fallback + "\" instead");
        if (!SceneManager::HasScene(fallback)) return;
        target = fallback;
    }
    SceneManager::LoadScene(target);
}

// A button that already has click targets is left alone, so one click does not act twice. The
// handler keeps a plain pointer to the component and must not run after it is destroyed. Since fn
// is a function pointer, callers pass lambdas without captures and cast the component back to
// their own type.
void HookOwnButton(Component& c, void (*fn)(Component&)) {
    auto* button = c.gameObject->GetComponent<UiButton>();
    if (!button || !button->clickTargets.empty()) return;
    Component* self = &c;
    button->onClick.push_back([self, fn] { fn(*self); });
}

void SceneOpenerButton::OnClick() { SceneLoaderManager::OpenThroughLoader(sceneName); }

void SceneOpenerButton::Configure(const ComponentData& d) { d.Require("sceneName", sceneName); }

void SceneOpenerButton::Awake() {
    RegisterOperation("OnClick", [this](const std::string&) { OnClick(); });
}

void SceneOpenerButton::Start() {
    HookOwnButton(*this, [](Component& c) { static_cast<SceneOpenerButton&>(c).OnClick(); });
}

void QuitGameButton::OnClick() { Application::Quit(); }

void QuitGameButton::Awake() {
    RegisterOperation("OnClick", [this](const std::string&) { OnClick(); });
}

void QuitGameButton::Start() {
    HookOwnButton(*this, [](Component& c) { static_cast<QuitGameButton&>(c).OnClick(); });
}

}  // namespace nl
