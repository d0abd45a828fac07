#pragma once
// The pause screen and its settings (controls, sensitivities, HUD size, music, camera distance,
// units), the camera modes, restart and the way back to the garage, and the message banner.
#include <string>

namespace nl {

class MenuController;

class PauseMenu {
public:
    explicit PauseMenu(MenuController& mc) : mc_(mc) {}

    void PauseGame();
    void PlayGame();
    void OpenPauseSettings();
    void OpenPauseGeneral();
    void SetArrowSensitivity(float slider);
    void SetSteeringWheelSensitivity(float slider);
    void SetTiltSensitivity(float slider);
    void SetAudioVolume(float slider);
    void SetCameraViewDistance(float slider);
    void ActivateController(int type);  // 0 arrows, 1 steering wheel, 2 tilt (stored)
    void ShowController(int type);      // the same without storing; other values show none
    void ApplySensitivities();
    void ApplyCameraDistance();
    // The camera modes (world/pause/camera_modes.h), here for the pause screen's buttons.
    void ChangeCamera();
    void UseTPSCamera();
    void UseInsideCamera();
    void UseHoodCamera();
    void RestartGameButton();
    void BackToGarageButton();
    void OpenMessage(const std::string& text);
    // The world behind the pause screen and dialogs: a still picture blurred by size (0: live again).
    void SetBlur(float size);
    float messageFade = 0;  // seconds the last message fades over

    // The settings' formulas, from stored values (each -0.5..0.5).
    static float ArrowSensitivity(float a) { return (a * 1.5f + 1) * 2; }
    static float SteeringMaxAngle(float s) { return 300 / (s * 1.5f + 1); }
    static float TiltSensitivity(float t) { return t * 1.5f + 0.8f; }
    static float ViewDistanceMultiplier(float slider) { return slider * 0.5f + 0.87f; }

private:
    MenuController& mc_;
};

}  // namespace nl
