#pragma once
// The shops on the world's maps. A shop's ShopIconSpawner puts its sign over the entrance ("Misc/" +
// iconNameToSpawn) and gives it a badge on the minimap and on the pause map
// ("Freeroam/MapCursors/" + iconNameToSpawn); the pause map's badge carries a ShopMapInfoButton that
// pops the shop's information panel in. So the car shop the welcome message sends the player to can
// be found from anywhere.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class SceneObject;

class ShopIconSpawner : public Component {
public:
    std::string iconNameToSpawn;  // "CarShopIcon", "TuningShopIcon"
    SceneObject* cursorForMap = nullptr;
    SceneObject* cursorForMiniMap = nullptr;
    void Awake() override;  // the sign, at its own position, unrotated, as its child
    void OnDestroy() override;
    void Configure(const ComponentData& d) override;
};

class ShopMapInfoButton : public Component {
public:
    SceneObject* infoParent = nullptr;  // the panel; its first child pops in
    void Awake() override;
    // Shows the panel with its first child popping in from a tenth of its size; a second click hides it.
    void OnClick();
    void Configure(const ComponentData& d) override;
};

namespace shop_cursors {
// Keeps one badge per shop below holder at the shop's point of the map picture window uvMin..uvMax
// (a rect of size UI units centred on holder); outside the window it hides. The minimap's badges
// (forMap false) are the icon alone.
void Place(SceneObject* holder, bool forMap, const Vec2& uvMin, const Vec2& uvMax, Vec2 size);
}  // namespace shop_cursors

}  // namespace nl
