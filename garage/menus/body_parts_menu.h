#pragma once
// The parts menu: hoods and spoilers of the shown car ("CarParts/<car>/Hoods/", ".../Spoilers/"),
// each previewed on the car with the item selector and fitted for its price through the purchase
// flow. What the car has fitted is marked; leaving the menu, or a kind unbought, puts the stored
// parts back.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "garage/menus/menu.h"

namespace nl {

class AudioClip;
class ItemSelector;
class UiButton;
class UiLabel;

class BodyPartsMenu : public Menu {
public:
    explicit BodyPartsMenu(GarageContext& ctx);
    ~BodyPartsMenu() override;

    struct Kind {
        const char* folder;   // under "CarParts/<car>/"
        const char* key;      // the car key of the fitted part
        const char* piece;    // the fitted object's name on the parts mount
        const char* title;    // text id
        const char* stockID;  // what an absent or empty key means
    };
    // The car has no hood of its own ("000" fits none); spoiler "010" is the car's own wing or none.
    static const std::array<Kind, 2> kKinds;
    static constexpr const char* kNoHood = "000";

    struct Item {
        std::string id;
        std::string name;
        int price = 0;
        SceneObject* preview = nullptr;  // the spawned copy under the parts mount; none for "no hood"
    };
    int kind = 0;
    std::vector<Item> items;  // of the current kind, in the folder's order
    std::unique_ptr<ItemSelector> selector;
    std::shared_ptr<AudioClip> installClip;
    int currentCustomizationPrice = 0;

    std::array<UiButton*, 2> kindButtons{};
    UiLabel* partNameLabel = nullptr;
    UiButton* installButton = nullptr;
    SceneObject* installedSprite = nullptr;
    SceneObject* customizationCostParent = nullptr;
    UiLabel* customizationCostLabel = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;   // OpenParts
    void Back() override;   // one step up, to the menu the parts were opened from (the car or visual menu)
    std::string openedFrom;  // that menu's state ("Garage", "Visual")
    void Close() override;  // the previews go, the stored parts come back
    std::optional<CameraView> view() const override;

    // Shows the hoods (0) or the spoilers (1), starting at the fitted one.
    void SelectKind(int k);
    // The selector's step: +1 the next part, -1 the previous one.
    void SelectorArrow(int direction);
    // The install button: offers the shown part for its price.
    void ConfirmationAskCustomization();
    // The stored part ID of a kind for the shown car, the stock ID when the key is absent or empty.
    std::string FittedID(int k) const;
    const Item* shown() const;

private:
    void SpawnPreviews();
    void DestroyPreviews();
    void RefitStoredParts();
    void UpdateShowingPart();
    void ShowChoice();
    SceneObject* PartsMount() const;
};

}  // namespace nl
