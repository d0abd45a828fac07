#pragma once
// The pause screen and its settings (controls, sensitivities, HUD size, music, camera distance,
// units), the camera modes, restart and the way back to the garage, and the message banner.
#include <string>

#include "engine/sequence.h"

namespace nl {

struct WorldState;
class Component;
class DrivingHud;
class TouchControls;
class FreezeFrame;
class CameraModes;

class PauseMenu {
public:
    PauseMenu(WorldState& world, Component& host, DrivingHud& hud, TouchControls& touch,
              FreezeFrame& freezeFrame, CameraModes& cameras)
        : world_(world),
          host_(host),
          hud_(hud),
          touch_(touch),
          freezeFrame_(freezeFrame),
          cameras_(cameras) {}

    void PauseGame();
    void PlayGame();
    // The back step on the pause screen (Escape, controller B): one step up, from a map cursor's
    // panel to the map, from the settings to the general tab, from there back to the drive.
    void Back();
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
    // Both fade the world out (0.3 s, unscaled: they are pressed on the pause screen), then leave
    // through the loading scene: restart opens this scene again.
    void RestartGameButton();
    void BackToGarageButton();
    bool leaving() const { return leaveCo_ != 0; }
    // The banner's text fades over its length / 5 whole seconds (/ 2 on a first visit, eventLevel 0).
    void OpenMessage(const std::string& text);
    static float MessageFadeSeconds(const std::string& text, int eventLevel);
    // The same after waitTime seconds of unscaled time.
    void OpenMessageYield(float waitTime, std::string text);
    // The world behind the pause screen and dialogs: a still picture blurred by size (0: live again).
    void SetBlur(float size);
    float messageFade = 0;  // seconds the last message fades over

    // The settings' formulas, from stored values (each -0.5..0.5).
    static float ArrowSensitivity(float a) { return (a * 1.5f + 1) * 2; }
    static float SteeringMaxAngle(float s) { return 300 / (s * 1.5f + 1); }
    static float TiltSensitivity(float t) { return t * 1.5f + 0.8f; }
    static float ViewDistanceMultiplier(float slider) { return slider * 0.5f + 0.87f; }

private:
    Sequence LeaveWorld(std::string scene);
    Sequence MessageAfter(float waitTime, std::string text);
    WorldState& world_;
    Component& host_;
    DrivingHud& hud_;
    TouchControls& touch_;
    FreezeFrame& freezeFrame_;
    CameraModes& cameras_;
    SequenceHandle leaveCo_ = 0;
};

}  // namespace nl
