// The template loader on any text: parsed under the content limits, built into a scene with every
// component type the game registers, and run for two frames. A broken file is a ContentError naming it;
// a raw parser exception reaching the caller, a crash or a hang is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nl;
    static const bool ready = [] {
        RegisterAllModules();
        SetLogSink([](std::string_view, bool) {});
        SceneManager::RegisterBuilder("FuzzTemplate", [](Scene&) {});
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    try {
        j = ParseContent(text, "fuzz.json");
    } catch (const ContentError&) {
        return 0;
    }
    Time::Reset();
    Scene& scene = SceneManager::LoadSceneNow("FuzzTemplate");
    try {
        Resources::Build(j, "fuzz.json", scene, nullptr);
        GameLoop loop;
        loop.Reset();
        loop.Frame(1.0f / 60);
        loop.Frame(1.0f / 60);
    } catch (const ContentError&) {
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "template: a raw parser exception got out: %s\n", e.what());
        std::abort();
    } catch (const std::exception&) {
        // Other errors (an operation refused, a logic check) carry their own message.
    }
    SceneManager::Unload();
    return 0;
}
