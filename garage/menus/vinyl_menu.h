#pragma once
// The vinyl shop: three families of body patterns (camouflage, plain, colourful), browsed one texture
// at a time with the selector arrows and previewed on the body, each but the first of a family in a
// colour picked with the colour setter. Applying charges through the purchase flow, stores type, name
// and colour under the car's keys and steps back to the visual menu; the back step puts the stored
// look back.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "garage/menus/finish_editor.h"

namespace nl {

struct Texture;
class UiButton;
class UiLabel;

class VinylMenu : public FinishEditor {
public:
    explicit VinylMenu(GarageContext& ctx) : FinishEditor(ctx, "Visual", TextId("garage.title.customise")) {}

    struct Family {
        const char* type;    // stored as "CurrentVinylType"
        const char* folder;  // under "Vinyls/"
        const char* title;   // text id
        int base;            // paintPrice(base)
        const char* name;    // currentCustomizationName
        const char* operation;
    };
    std::array<Family, 3> families{
        {{"Camouflage", "Camouflage", TextId("garage.vinyl.camouflage"), 700, "CAMOUFLAGE VINYLS",
          "OpenCamouflageVinyls"},
         {"PlainVinyls", "Plain", TextId("garage.vinyl.plain"), 600, "PLAIN VINYLS", "OpenPlainVinyls"},
         {"ColorfulVinyls", "Colorful", TextId("garage.vinyl.colorful"), 700, "COLORFUL VINYLS",
          "OpenColorfulVinyls"}}};
    // Per family: its button, and its textures, loaded at the first opening and kept.
    std::array<UiButton*, 3> familyButtons{};
    std::array<bool, 3> loaded{};
    std::array<std::vector<std::string>, 3> names;  // texture names ("000", ...) in folder order
    std::array<std::vector<std::shared_ptr<Texture>>, 3> textures;
    int family = 0;                            // the family being browsed
    int currentArrayNumber = 0;                // index of the shown texture
    int currentArrayNumberToRemember = -1000;  // index of the fitted texture, -1000 when none here
    Color vinylColor = Color::White();         // the pattern's colour (texture 0 shows the body colour)
    bool colorChosen = false;                  // a colour was picked for the shown texture
    float dotDistance = 30;

    UiButton* selectorUpArrow = nullptr;    // steps back
    UiButton* selectorDownArrow = nullptr;  // steps forward
    SceneObject* partSelectorDots = nullptr;
    std::vector<SceneObject*> selectorDots;
    UiLabel* itemLabel = nullptr;          // "2 / 4"
    SceneObject* paintedSprite = nullptr;  // the shown vinyl is the fitted one

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenVinyls: the camouflage family first
    void Back() override;  // the stored look back, to the paint menu
    std::optional<CameraView> view() const override;

    // OpenCamouflageVinyls, OpenPlainVinyls, OpenColorfulVinyls.
    void OpenFamily(int i);
    // The selector arrows: +1 the next texture, -1 the one before; nothing past either end.
    void SelectorArrow(int direction);
    void ConfirmationAskCustomization() override;
    // The texture names of a vinyl folder ("Plain" lists content/Vinyls/Plain/*.png), sorted.
    static std::vector<std::string> TextureNames(const std::string& folder);

private:
    void UpdateShowingTexture();
    void DisableSelectorArrow();
    void ShowInstall();
    void Bought() override;        // the car's values read again from the store
    bool ShowsFittedLook() const;  // the shown texture and colour are what the car wears
    void PlaceDots();
    // The colour setter's pickers for the shown pattern, starting from its colour (none for texture 0).
    void ShowPickers(bool shown);
};

}  // namespace nl
