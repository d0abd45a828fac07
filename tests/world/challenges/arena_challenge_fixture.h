/*
 * SetUp makes a private content root and profile, the test adds its challenges with Write, and
 * Start loads the arena and connects car, host, runner and autopilot. Write has to come before
 * Start, which places the starters only once. Frames and RunUntil then move the game on in steps
 * of 0.02 s, and TearDown puts back the global state that the fixture changed.
 */
#pragma once
// The starting car "010" in the "Arena" scene with challenges of the test's own on the long straight:
// the game's content with an Events folder of the test's (the markers, icons and HUD taken from the
// game's), the challenge HUD, the scene host, the runner and the autopilot.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/modules.h"
#include "arena/arena_manager.h"
#include "car/vehicle_controller.h"
#include "challenge_dispatcher.h"
#include "engine/game_loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/platform/adverts.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/arena_scene.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_autopilot.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"
#include "world/challenges/scene_challenge_host.h"

namespace nl::test {

class ArenaChallenge : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        RegisterAllModules();
        previousRoot_ = Resources::ContentRoot();
        // The process id keeps tests running in parallel out of each other's folder; a leftover
        // with the same id is removed first, since making a link that exists fails.
        dir_ = fs::temp_directory_path() / ("nl-arena-challenges-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Events");
        // Events is a real folder here, so files written to it stay in the temporary root. The
        // game's own starters are not brought over.
        for (const auto& e : fs::directory_iterator(previousRoot_))
            if (e.path().filename() != "Events")
                fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        for (const char* shared : {"Ui", "Materials", "Icons"})
            fs::create_directory_symlink(fs::path(previousRoot_) / "Events" / shared,
                                         dir_ / "Events" / shared);
        for (const char* marker : {"CheckpointCollider", "CheckpointColliderParkour", "DriftCheckpoint"})
            fs::copy_file(fs::path(previousRoot_) / "Events" / (std::string(marker) + ".json"),
                          dir_ / "Events" / (std::string(marker) + ".json"));
        Resources::SetContentRoot(dir_.string());
        profile = std::make_unique<TempProfile>();
        // Has to follow the TempProfile, which opens the store this is written to.
        Prefs::SetInt("Cash", 1000);
    }
    // The scene goes first, while its profile and content root are still in place, and the root is
    // restored before its folder is deleted. remove_all deletes the links themselves and not the
    // game's content behind them.
    void TearDown() override {
        SceneManager::Unload();
        profile.reset();
        Resources::SetContentRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
        Physics::Reset();
        Adverts::Reset();
        Time::timeScale = 1;
    }
    // path is relative to the content root and has no extension. Keep it under Events and out of
    // Ui, Materials and Icons: the other folders are links into the game's content.
    void Write(const std::string& path, const std::string& json) {
        const auto file = dir_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // Loads the arena, places the starters written so far and starts the runner and the autopilot.
    void Start(bool autopilotOn = true) {
        scene = &LoadArena(loop);
        car = TheManager::carController;
        // A failed ASSERT leaves Start only; the test that called it carries on.
        ASSERT_NE(car, nullptr);
        host.events = scene->CreateObject("Events");
        challenge_content::PlaceStarters(host.events);
        host.hud = ChallengeHud::Spawn();
        ASSERT_NE(host.hud.root(), nullptr);
        SceneObject* r = scene->CreateObject("Challenges");
        runner = r->AddComponent<ChallengeRunner>();
        runner->host = &host;
        TheManager::carObject->AddComponent<TestDispatcher>()->runner = runner;
        if (autopilotOn) {
            autopilot = r->AddComponent<ChallengeAutopilot>();
            autopilot->runner = runner;
            autopilot->host = &host;
        }
        // One second of play before the test takes over.
        Frames(50);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }
    // The condition is checked before each frame and once more after the last, so 0 seconds still
    // checks it once. Part frames are dropped: 0.05 s runs 2.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    std::unique_ptr<TempProfile> profile;
    GameLoop loop;
    // Null until Start sets them; autopilot stays null after Start(false).
    Scene* scene = nullptr;
    VehicleController* car = nullptr;
    SceneChallengeHost host;
    ChallengeRunner* runner = nullptr;
    ChallengeAutopilot* autopilot = nullptr;

private:
    std::string previousRoot_;
    std::filesystem::path dir_;
};

}  // namespace nl::test
