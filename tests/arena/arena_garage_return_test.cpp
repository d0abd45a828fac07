// From the arena's pause the player returns to the garage through the loading scene.
#include "../car/vehicle_arena_fixture.h"
#include "engine/input/key_bindings.h"
#include "shell/scene_loader.h"

namespace nl::test {
namespace {

TEST_F(ArenaCar, FromThePauseTheGKeyReturnsToTheGarage) {
    auto* m = scene->FindComponent<ArenaManager>();
    m->readInput = true;
    Input::SetKey("g", true);  // not paused: G does nothing
    Frames(1);
    Input::SetKey("g", false);
    Frames(1);
    EXPECT_EQ(SceneManager::current()->name, "Arena");
    // Escape pauses and stays in the arena, though it is a back key too.
    PressKey("escape", true);
    Frames(1);
    PressKey("escape", false);
    Frames(1);
    EXPECT_TRUE(m->paused);
    EXPECT_EQ(SceneManager::current()->name, "Arena");
    EXPECT_TRUE(SceneLoaderManager::sceneNameToLoad.empty());
    Input::SetKey("g", true);
    Frames(1);
    Input::SetKey("g", false);
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, "MainGarage");
    EXPECT_EQ(Time::timeScale, 1) << "the garage does not open paused";
    for (int i = 0; i < 4 && SceneManager::current()->name != "MainGarage"; ++i) Frames(1);
    EXPECT_EQ(SceneManager::current()->name, "MainGarage");
}

}  // namespace
}  // namespace nl::test
