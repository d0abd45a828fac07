#pragma once
// The upgrade menu: six areas of the selected car (engine, turbo, tyres, transmission, suspension,
// chassis), bought one level at a time for cash; the price grows with the level and the car's level.
#include <array>
#include <string>

#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;
class UiSprite;

class UpgradesMenu : public Menu {
public:
    explicit UpgradesMenu(GarageContext& ctx) : Menu(ctx, "Upgrade", TextId("garage.title.upgrade")) {}

    struct Area {
        const char* operation;  // "UpgradeEngine", ...
        const char* title;      // text id
        const char* suffix;     // level key suffix: "CurrentEngineLevel", ...
        int maxLevel;
        int priceUnit;
        UiLabel* levelLabel = nullptr;
        UiLabel* priceLabel = nullptr;
        UiSprite* fillCircle = nullptr;
        SceneObject* maxObject = nullptr;
        UiButton* button = nullptr;
    };
    std::array<Area, 6> areas{
        {{"UpgradeEngine", TextId("garage.upgrade.engine"), "CurrentEngineLevel", 20, 500},
         {"UpgradeTurbo", TextId("garage.upgrade.turbo"), "CurrentTurboLevel", 20, 300},
         {"UpgradeTires", TextId("garage.upgrade.tyres"), "CurrentTireLevel", 20, 350},
         {"UpgradeTransmission", TextId("garage.upgrade.gearbox"), "CurrentTransmissionLevel", 20, 400},
         {"UpgradeSuspension", TextId("garage.upgrade.suspension"), "CurrentSuspensionLevel", 20, 300},
         {"UpgradeChassis", TextId("garage.upgrade.chassis"), "CurrentChassisLevel", 20, 350}}};
    int currentCustomizationPrice = 0;
    SceneObject* upgradeEffectParent = nullptr;  // the "+1" that rises from the pressed button
    SceneObject* upgradeEffectArrow = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenUpgrade
    std::optional<CameraView> view() const override;

    // The stored level of an area for the selected car; one out of 0..max is held to it, with a log line.
    int Level(const Area& a) const;
    // unit x (level + 1) x car level, in cash; 0 past the top.
    static int Price(const Area& a, int level, int carLevel);
    // Buys the next level of the area at index i (no confirmation: a press buys). False when the
    // area is at its top or the cash is short.
    bool Upgrade(int i);
    void ShowArea(Area& a);
    // The upgrade effect at the pressed button: a random install sound, the click, and the arrow
    // rising over the button; its own tween hides it again (DisableUpgradeVisual).
    void UpgradePerformanceVisual(SceneObject* pos);
    void DisableUpgradeVisual();
};

}  // namespace nl
