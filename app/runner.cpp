#include "app/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/modules.h"
#include "app/startup_timing.h"
#include "app/telemetry_writer.h"
#include "engine/application.h"
#include "engine/audio/audio_output.h"
#include "engine/component_registry.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/key_bindings.h"
#include "engine/log.h"
#include "engine/platform/backend.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/store/kv_store.h"
#include "engine/time.h"
#include "engine/ui/font.h"
#include "hub/the_manager.h"
#include "profile/language_setting.h"
#include "profile/prefs.h"

namespace nl {

// HasScene can only find what was registered, so RegisterAllModules has to come first; the garage
// wins over the arena when both exist.
std::string DefaultScene() {
    for (const char* s : {"MainGarage", "Arena"})
        if (SceneManager::HasScene(s)) return s;
    return "TestScene";
}

namespace {

// Presses the active, enabled button on the object named name.
void ClickObject(const std::string& name, const ScriptCommand& c) {
    Scene* scene = SceneManager::current();
    SceneObject* o = scene ? scene->Find(name) : nullptr;
    // With several matching components the last one wins. No scene, no object and no usable button
    // all end in the same logged error, and the run goes on.
    Clickable* button = nullptr;
    if (o)
        for (auto& comp : o->components())
            if (auto* b = dynamic_cast<Clickable*>(comp.get());
                b && comp->isActiveAndEnabled() && b->CanClick())
                button = b;
    if (!button) {
        LogError("input script line " + std::to_string(c.line) +
                 ": no active, enabled button on an object named \"" + name + "\"");
        return;
    }
    button->Click();
}

// Applies one script command; returns false on "quit".
bool Apply(const ScriptCommand& c) {
    const auto& a = c.args;
    if (c.verb == "axis") {
        Input::SetAxis(a[0], c.numbers.at(0));
    } else if (c.verb == "key") {
        PressKey(a[0], a[1] == "down");
    } else if (c.verb == "click") {
        ClickObject(a[0], c);
    } else if (c.verb == "touch") {
        TouchPhase p = a[2] == "down" ? TouchPhase::Began
                       : a[2] == "up" ? TouchPhase::Ended
                                      : TouchPhase::Moved;
        // The optional fourth argument is a pointer number of one digit: "2" gives '2' - '0' = 2,
        // and leaving it out means 0.
        Input::Pointer(a.size() > 3 ? a[3][0] - '0' : 0, {c.numbers.at(0), c.numbers.at(1)}, p);
    } else if (c.verb == "call") {
        Scene* scene = SceneManager::current();
        // Unlike a missed click, this throws, and the catch in RunGame turns that into exit code
        // 1.
        if (!scene || !scene->controller)
            throw std::runtime_error("input script line " + std::to_string(c.line) +
                                     ": scene has no controller for \"call " + a[0] + "\"");
        try {
            scene->controller->CallOperation(a[0], a.size() > 1 ? a[1] : "");
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("input script line " + std::to_string(c.line) + ": " + e.what());
        }
    } else if (c.verb == "quit") {
        return false;
    }
    return true;
}

// "FILE: cannot be written (No space left on device)"; err is errno as the failed write or close left
// it (cleared before), 0 when the library gave no reason.
std::string CannotWrite(const std::string& file, int err) {
    return file + ": cannot be written" +
           (err > 0 ? std::string(" (") + std::strerror(err) + ")" : std::string());
}

struct RunState {
    bool quit = false;
};

}  // namespace

int RunGame(const RunOptions& o) {
    // Everything that can be wrong with the inputs is reported before the first frame.
    InputScript script;
    bool haveScript = !o.input.empty();
    try {
        if (haveScript) script = InputScript::Load(o.input);
    } catch (const ScriptError& e) {
        std::cerr << "nightline: " << e.what() << "\n";
        return 2;
    }
    // The UI font (megabytes of CJK glyph tables) is read while the window opens; joined before
    // anything else can ask for it. Headless runs read it only if something measures text.
    std::jthread fontLoader;
    if (!o.headless) fontLoader = std::jthread([] { Font::Default(); });
    std::unique_ptr<Backend> backend;
    if (o.headless) {
        backend = std::make_unique<Backend>();
    } else {
        std::string why;
        backend = CreateWindowBackend({o.width, o.height, o.fullscreen, "Nightline"}, why);
        if (!backend) {
            std::cerr << "nightline: " << why << "\n";
            return 1;
        }
    }
    if (fontLoader.joinable()) fontLoader.join();
    try {
        Prefs::Open(o.profile.empty() ? DefaultProfilePath() : o.profile);
    } catch (const StoreError& e) {
        std::cerr << "nightline: " << e.what() << "\n";
        return 1;
    }
    RegisterAllModules();
    try {
        ApplyStoredLanguage();
    } catch (const ContentError& e) {
        std::cerr << "nightline: " << e.what() << "\n";
        return 1;
    }
    Application::quitRequested = false;
    TheManager::Reset();
    Time::Reset();
    Input::Reset();

    // Every write to an output file is checked: a full disk or a file that takes no writes ends the run
    // with a message and a failure, never with a cut file and success.
    std::ofstream recordFile;
    int recordError = 0;  // errno of the first failed write of the recording (-1: no reason given)
    if (!o.record.empty()) {
        recordFile.open(o.record);
        errno = 0;
        if (recordFile) recordFile << "# recorded input; replay with --input\n" << std::flush;
        if (!recordFile) {
            std::cerr << "nightline: " << CannotWrite(o.record, errno) << "\n";
            return 1;
        }
        Input::recorder = [&recordFile, &recordError](const std::string& cmd) {
            char t[32];
            std::snprintf(t, sizeof t, "%.4f ", Time::unscaledTime);
            errno = 0;
            recordFile << t << cmd << "\n";
            recordFile.flush();
            if (!recordFile && !recordError) recordError = errno ? errno : -1;
        };
    }
    std::unique_ptr<TelemetryWriter> telemetry;
    if (!o.telemetry.empty()) {
        errno = 0;
        telemetry = std::make_unique<TelemetryWriter>(o.telemetry, o.watchKeys);
        if (!telemetry->ok()) {
            std::cerr << "nightline: " << CannotWrite(o.telemetry, errno) << "\n";
            return 1;
        }
    }

    AudioOutput::Open(backend->headless());
    int code = 0;
    GameLoop loop;
    loop.Reset();
    RunState state;
    StartupTiming timing;
    loop.beforeFrame = [&] {
        if (!backend->PollEvents()) state.quit = true;
        if (haveScript)
            for (const auto& c : script.Due(Time::unscaledTime))
                if (!Apply(c)) state.quit = true;
    };
    loop.render = [&](Scene& s) { backend->Render(s); };
    try {
        SceneManager::LoadSceneNow(o.scene.empty() ? DefaultScene() : o.scene);
        while (!state.quit) {
            // A scripted run steps a fixed 1/60 s a frame in the window too, so that a script plays the
            // same race wherever it is played; live play follows the clock.
            const float frame = backend->FrameTime();
            timing.FrameBegins();
            loop.Frame(haveScript ? 1.0f / 60.0f : frame);
            timing.FrameShown(SceneManager::current());
            errno = 0;
            if (telemetry) telemetry->Row();
            if (telemetry && !telemetry->ok()) throw std::runtime_error(CannotWrite(o.telemetry, errno));
            if (recordError) throw std::runtime_error(CannotWrite(o.record, recordError));
            if (Application::quitRequested) break;
            if (o.frames >= 0 && Time::frameCount >= o.frames) break;
            if (o.seconds >= 0 && Time::unscaledTime + 1e-6 >= o.seconds) break;
        }
        if (!o.screenshot.empty() && !backend->SaveScreenshot(o.screenshot)) code = 1;
        errno = 0;
        if (telemetry && !telemetry->Close()) throw std::runtime_error(CannotWrite(o.telemetry, errno));
        if (recordFile.is_open()) {
            errno = 0;
            recordFile.close();
            if (!recordFile) throw std::runtime_error(CannotWrite(o.record, errno));
        }
    } catch (const std::exception& e) {
        std::cerr << "nightline: " << e.what() << "\n";
        code = 1;
    }
    Input::recorder = nullptr;
    SceneManager::Unload();
    AudioOutput::Close();
    if (const int lost = Prefs::FailedWrites()) {
        // Each was logged as it failed; the run as a whole is not a success.
        std::cerr << "nightline: " << lost << " change" << (lost == 1 ? "" : "s") << " to the profile "
                  << Prefs::Path() << " could not be saved\n";
        code = 1;
    }
    Prefs::Close();
    return code;
}

}  // namespace nl
