#pragma once
// The paint shop: body, hood, roof, spoiler, rims or calipers in a paint or a metal finish, previewed
// live on the car; applying charges through the purchase flow and stores the look under the car's
// keys, the back step (or a refused purchase) puts the stored look back.
#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiLabel;

class PaintMenu : public Menu {
public:
    explicit PaintMenu(MainGarageManager& mg) : Menu(mg, "Visual", "定制") {}

    struct Area {
        const char* name;      // "BODY", ...: the key part ("Current" + key + "Color")
        const char* key;       // "Body", "Hood", "Roof", "Spoiler", "Rim", "Caliper"
        const char* title;
        int paintBase;         // paintPrice(base) for paint; metal costs twice that
        UiButton* button = nullptr;
    };
    // The full body covers every painted panel: body, hood, roof and spoiler take the colour together.
    std::array<Area, 6> areas{{{"FULL BODY", "Body", "BODY  车身", 500},
                               {"HOOD", "Hood", "HOOD  引擎盖", 100},
                               {"ROOF", "Roof", "ROOF  车顶", 100},
                               {"SPOILER", "Spoiler", "SPOILER  尾翼", 100},
                               {"RIMS", "Rim", "RIMS  轮毂", 300},
                               {"CALIPER", "Caliper", "CALIPER  卡钳", 50}}};
    static const std::array<Color, 12> kSwatches;
    int area = 0;          // the area being painted
    bool metal = false;    // the finish: false paint (gloss, no metalness), true metal
    int swatch = -1;       // the chosen colour, -1 none yet
    std::string currentCustomizationName;
    int currentCustomizationPrice = 0;
    UiButton* paintButton = nullptr;
    UiButton* metalButton = nullptr;
    UiButton* installButton = nullptr;
    UiLabel* installTextLabel = nullptr;
    UiLabel* customizationCostLabel = nullptr;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;
    void Back() override;  // puts the stored look back, to the car menu
    std::optional<CameraView> view() const override;

    void SelectArea(int i);
    void SelectFinish(bool metalFinish);
    void SelectSwatch(int i);
    // The previewed look on the shared materials: colour, gloss, metalness of the area.
    void Preview();
    // The install button: offers the previewed look for its price.
    void ConfirmationAskCustomization();
    // Softness and metalness of a finish.
    static float Softness(bool metalFinish) { return metalFinish ? 0.85f : 0.97f; }
    static float Metallic(bool metalFinish) { return metalFinish ? 0.9f : 0.0f; }
    int Price() const;
    // The key parts an area paints ("Body" paints the hood, roof and spoiler too).
    std::vector<std::string> KeysOf(int i) const;

private:
    void ShowChoice();
};

}  // namespace nl
