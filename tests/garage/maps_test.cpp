// The maps: the carousel, unlocking for cash, "LastMap", and the ways out to the world.
#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_widgets.h"
#include "garage/map_keeper.h"
#include "garage_fixture.h"

namespace nl::test {
namespace {

// Follows the maps from the carousel to the door of the world. The arrows move currentMapArrayNo
// through the entries, UnlockMap sells a locked map through the same confirmation as a car, and
// SelectMap records the choice and, after a closing fade, names the scene to load. The tests read
// that name in SceneLoaderManager instead of driving in the world, so they wait a fraction of a
// second before looking.
TEST_F(Garage, TheFreeRoamMapIsAlwaysUnlockedAndLockedMapsCannotBeDriven) {
    // Written before the garage opens, so the zero is there when the map entries are made.
    Prefs::SetInt("Map010", 0);
    Open();
    Call("OpenMaps");
    MapsMenu& maps = *mg->mapsMenu;
    ASSERT_EQ(maps.entries.size(), 3u);
    EXPECT_EQ(maps.entries[0].map.mapID, "010");
    EXPECT_TRUE(maps.entries[0].map.unlocked) << "whatever its key says";
    EXPECT_EQ(maps.entries[0].map.mapSceneName, "Freeroam");
    EXPECT_FALSE(maps.entries[1].map.unlocked);
    EXPECT_FALSE(mg->mainCamera->enabled()) << "the carousel covers the view";
    Call("ClickedMapArrowRight");
    EXPECT_EQ(maps.currentMapArrayNo, 1);
    EXPECT_FALSE(maps.nextMapButton->isEnabled);
    // Called although its button is disabled, so the operation itself has to refuse.
    Call("SelectMap");
    // Longer than the 0.4 seconds in which an allowed departure names its scene, so an empty name
    // means a refusal and not a fade still running.
    Seconds(0.5f);
    EXPECT_TRUE(SceneLoaderManager::sceneNameToLoad.empty()) << "a locked map is not driven";
    EXPECT_FALSE(Prefs::Raw("LastMap").has_value());
}

TEST_F(Garage, UnlockingAMapTakesItsPriceAndSelectingItLeavesForItsScene) {
    Open();
    Call("OpenMaps");
    MapsMenu& maps = *mg->mapsMenu;
    Call("ClickedMapArrowRight");
    Call("ClickedMapArrowRight");
    EXPECT_FALSE(maps.rightMapArrow->isEnabled) << "the last map";
    // A copy, so the price and ID compared below stay as they were before the unlock.
    const MapRecord m = maps.entries[2].map;
    // One short of the price first, then exactly the price, which must leave 0.
    Prefs::SetInt("Cash", m.mapPrice - 1);
    Call("UnlockMap");
    EXPECT_FALSE(mg->purchase->open());
    EXPECT_TRUE(mg->messages->open());
    Call("CloseMessage");
    Prefs::SetInt("Cash", m.mapPrice);
    Call("UnlockMap");
    ASSERT_TRUE(mg->purchase->open());
    Call("ConfirmYes");
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetInt("Map" + m.mapID), 1);
    EXPECT_TRUE(maps.nextMapButton->isEnabled) << "drivable at once";
    EXPECT_TRUE(maps.entries[2].unlockedParent->activeSelf());
    EXPECT_NE(maps.entries[2].bestScoreLabel->text.find(" 0"), std::string::npos);
    Call("UnlockMap");
    EXPECT_FALSE(mg->purchase->open()) << "an unlocked map is not sold twice";
    Call("CloseUnlocked");
    Call("SelectMap");
    // The choice is recorded at once; the scene's name follows only after the fade.
    EXPECT_EQ(Prefs::GetString("LastMap"), m.mapID);
    EXPECT_EQ(TheManager::currentMapID, m.mapID);
    Seconds(0.4f);
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, m.mapSceneName);
}

TEST_F(Garage, TheCarouselOpensOnTheLastMap) {
    // The map is found by its ID: "020" is the second entry, index 1. It is still locked here,
    // which does not keep the carousel from opening on it.
    Prefs::SetString("LastMap", "020");
    Open();
    Call("OpenMaps");
    EXPECT_EQ(mg->mapsMenu->currentMapArrayNo, 1);
    Call("BackToCarsButton");
    EXPECT_TRUE(mg->carsMenu->isOpen());
    EXPECT_TRUE(mg->mainCamera->enabled());
}

TEST_F(Garage, TheMapsButtonKeepsTheTrafficModeOfTheLastDrive) {
    Open();
    Call("DriveButton");
    Call("TrafficModeButton");
    EXPECT_TRUE(SceneLoaderManager::sceneNameToLoad.empty()) << "after the closing fade";
    Seconds(0.4f);
    EXPECT_TRUE(TheManager::trafficMode);
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, "Freeroam");
    Open(false);  // back in the garage, the hub as the world left it
    Call("OpenCars");
    Call("OpenMapsButton");
    // No mode was chosen since this start, so the flag can only come from the last drive.
    EXPECT_TRUE(TheManager::trafficMode);
    EXPECT_EQ(SceneLoaderManager::sceneNameToLoad, "Freeroam");
    Open(false);
    Call("DriveButton");
    Call("FreeModeButton");
    Seconds(0.4f);
    // The flag was still true before this drive, so free mode has to clear it.
    EXPECT_FALSE(TheManager::trafficMode);
}

TEST_F(Garage, EntriesShrinkWithDistanceFromTheCentre) {
    struct Case {
        float d, scale;
    };
    // Up to 0.25 from the centre an entry keeps its full size. The other numbers fit a divisor of
    // 1 + 0.8 × (d − 0.25): 0.5 gives 1.2 and 1.25 gives 1.8. At -5 it is still 1.8, so the side
    // does not matter and the shrinking stops there.
    for (auto c : {Case{0, 1}, {0.25f, 1}, {0.5f, 1 / 1.2f}, {1.25f, 1 / 1.8f}, {-5, 1 / 1.8f}})
        EXPECT_NEAR(MapsMenu::EntryScale(c.d), c.scale, 1e-5) << c.d;
}

}  // namespace
}  // namespace nl::test
