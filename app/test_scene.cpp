#include "app/test_scene.h"

#include "engine/scene_manager.h"

namespace nl {

namespace {
// The test scene's controller: a place for input scripts' "call" lines.
class TestSceneController : public Component {
public:
    int pings = 0;
    void Awake() override {
        scene().controller = this;
        RegisterOperation("Ping", [this](const std::string&) { ++pings; });
    }
};
}  // namespace

void RegisterTestScene() {
    SceneManager::RegisterBuilder("TestScene", [](Scene& scene) {
        scene.CreateObject("Controller")->AddComponent<TestSceneController>();
    });
}

}  // namespace nl
