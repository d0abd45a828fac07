#pragma once
// The rim editor: every rim of "Wheels/Rims/" on the shown car's four wheels, stepped through with
// the item selector, the rim size in seven steps (the tyre size IDs "070" to "010"), the price of the
// shown rim, and fitting through the purchase flow. Closing the editor, bought or not, puts the stored
// rims and tyres back on the car.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "garage/menus/menu.h"

namespace nl {

struct Template;
class AudioClip;
class ItemSelector;
class PartProperties;
class UiButton;
class UiLabel;
class UiSlider;

class RimsMenu : public Menu {
public:
    explicit RimsMenu(GarageContext& ctx);
    ~RimsMenu() override;

    static constexpr int kRimSizeLevels = 7;
    // The tyre size ID of a rim size level (0 smallest rim, "070", to 6 largest, "010"); "040" outside.
    static std::string getTireSizeID(int level);
    // The level of a tyre size ID; 3 for an ID not in the table.
    static int getRimSizeLevel(const std::string& tireSizeID);

    // ---- Preview ----
    std::vector<const Template*> showingRims;  // loaded once per garage scene
    // The spawned copies per wheel (0 front-left, 1 front-right, 2 rear-left, 3 rear-right), index-aligned
    // with showingRims and tires.
    std::array<std::vector<SceneObject*>, 4> showingRimsAt;
    std::vector<const Template*> tires;
    std::array<std::vector<SceneObject*>, 4> tiresAt;
    std::vector<std::string> tireIDs;
    int currentTireSizeArrayNumber = 0;  // the car's stock tyre size in tires
    std::string selectedTireSizeID;      // the previewed tyre size
    int currentRimSizeLevel = 3;
    int currentCustomizationPrice = 0;
    bool rimEditing = false;
    std::unique_ptr<ItemSelector> selector;
    std::shared_ptr<AudioClip> installClip;

    // ---- Widgets ----
    SceneObject* rimSizeSetterParent = nullptr;
    UiSlider* rimSizeBar = nullptr;
    UiButton* largerRimButton = nullptr;
    UiButton* smallerRimButton = nullptr;
    UiLabel* rimSizeLabel = nullptr;
    UiLabel* rimNameLabel = nullptr;
    SceneObject* customizationCostParent = nullptr;
    UiLabel* customizationCostLabel = nullptr;
    UiButton* installButton = nullptr;
    SceneObject* installedSprite = nullptr;  // "INSTALLED": the shown rim and size are the fitted ones

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;   // OpenRims
    void Close() override;  // the previews go and the stored rims and tyres come back
    void Back() override;   // to the car menu
    std::optional<CameraView> view() const override;

    // The selector's step: +1 the next rim, -1 the previous one.
    void SelectorArrow(int direction);
    void LargerRimButton();
    void SmallerRimButton();
    // Shows the tyre size and scales every preview rim to it.
    void SetRimSize(const std::string& tireSizeID);
    // Back to the car's stock tyre size.
    void UpdateTireSizeButton();
    // The install button: offers the shown rim at the previewed size for the rim's price.
    void ConfirmationAskCustomization();

    int currentArrayNumber() const;
    // The record of the shown rim, or nullptr while nothing is shown.
    const PartProperties* shownRim() const;

private:
    void InstantiateRims();
    void InstantiateTires();
    void UpdateShowingRim();
    void DestroyPreviews();
    void SetRimSizeSlider();
    void SetActiveRimSizeButtons();
    void ShowChoice();
    SceneObject* Mount(int wheel) const;
};

}  // namespace nl
