#pragma once
// The settings overlay: distance unit, driving controls, graphics level, chase-camera distance, sound
// volume, free currency for a video, and the prompts and links. Each choice is stored when pressed.
// It opens over any menu and the back step shows that menu again.
#include <array>

#include "garage/menus/menu.h"

namespace nl {

class UiButton;
class UiSlider;

class SettingsMenu : public Menu {
public:
    explicit SettingsMenu(GarageContext& ctx) : Menu(ctx, "", TextId("garage.title.settings")) {}
    UiButton* kmButton = nullptr;
    UiButton* mileButton = nullptr;
    std::array<UiButton*, 3> controllerButtons{};  // arrows, steering wheel, tilt
    std::array<UiButton*, 3> graphicsButtons{};    // low, medium, high
    UiSlider* cameraViewDistanceSlider = nullptr;
    UiSlider* audioVolumeSlider = nullptr;
    SceneObject* under = nullptr;  // the panel the overlay covers
    std::string titleUnder;

    void Build(Scene& s, SceneObject* parent) override;
    void Open() override;  // OpenSettings
    void Back() override;  // closes the overlay
    bool open() const { return isOpen(); }

    void SetGraphics(int level);   // LowGraphics, MediumGraphics, HighGraphics
    void SetController(int type);  // ActivateArrows/Steering/TiltController
    void SetCameraViewDistance(float sliderValue);
    void SetAudioVolume(float volume);  // stored, and the sound follows at once
    // Shows the stored choices as highlighted buttons and slider positions.
    void ShowStored();
    // Puts a value on a slider without reporting it.
    static void ShowOn(UiSlider* slider, float value);
    static void Highlight(const std::array<UiButton*, 3>& buttons, int chosen);
};

}  // namespace nl
