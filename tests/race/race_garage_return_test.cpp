// The race's final screen leads back to the garage through the loading scene.
#include <gtest/gtest.h>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "shell/scene_loader.h"

namespace nl {
namespace {

TEST(RaceFinalScreen, ItsGarageButtonOpensTheGarageThroughTheLoader) {
    RegisterAllModules();
    SceneManager::RegisterBuilder("RaceGarageReturnTest", [](Scene&) {});
    SceneManager::LoadSceneNow("RaceGarageReturnTest");
    SceneObject* menu = Resources::Instantiate(Resources::Load("Race/RaceMenu"));
    SceneObject* garage = menu->FindChild("FinalMenu/GarageButton");
    menu->FindChild("FinalMenu")->SetActive(true);  // as the race shows it after the last lap
    ASSERT_NE(garage, nullptr);
    auto* opener = garage->GetComponent<SceneOpenerButton>();
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->sceneName, "MainGarage");
    GameLoop loop;
    loop.Reset();
    loop.Frame(1 / 60.0f);  // the opener takes its button on its first frame
    SceneLoaderManager::sceneNameToLoad.clear();
    garage->GetComponent<UiButton>()->Click();
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, "MainGarage");
    SceneManager::Unload();
}

}  // namespace
}  // namespace nl
