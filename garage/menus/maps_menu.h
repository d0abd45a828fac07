#pragma once
// The map carousel: every map of "MapObjects/" side by side, the centred one largest; a locked map is
// unlocked once for cash, an unlocked one is driven (its own scene through the loading scene).
#include <vector>

#include "garage/map_keeper.h"
#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;
class UiSprite;

class MapsMenu : public Menu {
public:
    explicit MapsMenu(GarageContext& ctx) : Menu(ctx, "Maps", TextId("garage.title.maps")) {}

    struct Entry {
        MapRecord map;
        SceneObject* parent = nullptr;
        SceneObject* lockedParent = nullptr;
        SceneObject* unlockedParent = nullptr;
        UiSprite* mapTexture = nullptr;
        UiLabel* bestScoreLabel = nullptr;
        UiLabel* totalDriftLabel = nullptr;
        UiLabel* totalDriftKMLabel = nullptr;
        UiLabel* costLabel = nullptr;
    };
    std::vector<Entry> entries;
    int currentMapArrayNo = 0;
    bool built = false;
    SceneObject* mapScroll = nullptr;  // the row of entries; slides to centre one
    UiButton* leftMapArrow = nullptr;
    UiButton* rightMapArrow = nullptr;
    UiButton* nextMapButton = nullptr;  // drive the centred map
    UiButton* unlockMapButton = nullptr;
    SceneObject* mapUnlockedParent = nullptr;
    std::string openedFrom;                 // the menu state the carousel was opened from ("Drive", "Garage")
    static constexpr float kSpacing = 470;  // virtual units between entries

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenMaps
    void Back() override;  // BackCars: one step up, to the menu the carousel was opened from
    void Close() override;
    // Entries' scale by distance from the centre: full size within 0.25 of it, down to 1 / 1.8.
    static float EntryScale(float distanceInEntries);
    void UpdateSizes();
    void ClickedMapArrowRight();
    void ClickedMapArrowLeft();
    void SetActiveMapArrows();
    void UiCenterMap(bool animate);
    void UnlockMap();
    void SelectMap();
    void CloseUnlocked();

private:
    Scene* scene_ = nullptr;  // the garage scene, where the carousel is made at the first opening
    void BuildCarousel();
    void FillEntry(Entry& e);
};

}  // namespace nl
