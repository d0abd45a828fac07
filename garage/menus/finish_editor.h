#pragma once
// What the finish editors (paint and metal, vinyls, LEDs, window tint) share: the strip along the
// bottom with the colour setter on its left and, on its right, the install button, the price under it
// and the marker that the shown finish is the fitted one; the opening over the shown car, which becomes
// the selected one; the camera over the car; and the purchase of the previewed finish through the
// purchase flow, after which the editor steps back.
#include <functional>
#include <string>

#include "garage/garage_ui.h"
#include "garage/menus/menu.h"

namespace nl {

class TuningColorSetter;
class UiButton;
class UiLabel;

class FinishEditor : public Menu {
public:
    using Menu::Menu;

    std::string currentCustomizationName;
    int currentCustomizationPrice = 0;
    UiButton* installButton = nullptr;
    UiLabel* installTextLabel = nullptr;
    UiLabel* customizationCostLabel = nullptr;

    // The colour setter's pickers go with the editor.
    void Close() override;
    // The install button's press: offers what the editor shows.
    virtual void ConfirmationAskCustomization() = 0;

protected:
    // The names of the strip's widgets, kept per editor (the scripts press them by name).
    struct StripNames {
        const char* strip;    // "LedColors"
        const char* fitted;   // "LedInstalled"; nullptr for an editor without the marker
        const char* install;  // "LedInstallButton"
        const char* cost;     // "LedCost"
    };
    struct Strip {
        SceneObject* strip = nullptr;
        SceneObject* fitted = nullptr;
    };
    // Makes the strip under root; the install button offers what the editor shows.
    Strip BuildStrip(Scene& s, const StripNames& names, garage_ui::TextOf installText);

    // The shown car, when owned, becomes the selected one and the editor opens over it; false (nothing
    // opened) for a car not owned.
    bool OpenOverOwnedCar();
    // Marks the finish editors' state: tuning "Visual", and which editor.
    void MarkEditing(const std::string& customizationMenu);
    // The colour setter, cleared of the editor before.
    TuningColorSetter& ClearedSetter();
    TuningColorSetter& setter() const;
    // The price of what the editor shows, on the strip.
    void ShowPrice(int price);
    // The camera round the orbit centre, at the car's height unless an editor lowers it to show the
    // car above its panel.
    CameraView ViewOverCar(Vec3 centerRotation, Vec3 cameraLocal, float centerHeight = 1) const;

    // Offers what the editor shows for currentCustomizationPrice; store holds the writes. Too little
    // cash charges nothing and the preview stays on the car.
    void OfferFinish(const std::string& what, std::function<void()> store);
    // Once bought and stored: the paint sound, and back where the editor was opened from.
    virtual void Bought();
    void PlayPaintSound() const;
};

}  // namespace nl
