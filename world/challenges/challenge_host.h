#pragma once
// What the challenges need from the world scene, and nothing more. The world controller
// (MenuController) implements it; tests implement it with a small fake. The wallet and the level keys
// are read and written through Prefs directly, adverts through the engine's Adverts layer, so neither
// appears here.
//
// Widgets are named by the controller's field names ("eventTriggerParent", "acceptButton",
// "starterWaitLabel", "timeTrialTimerLabel", ...; challenge_widgets.h lists every one the challenges
// use). A name the world has no widget for is simply ignored by the world, so content can grow its HUD
// at its own pace.
#include <string>

#include "engine/math.h"
#include "engine/strings.h"
#include "world/hud/live_texts.h"

namespace nl {

class SceneObject;
class Rigidbody;
class VehicleController;

class ChallengeHost {
public:
    virtual ~ChallengeHost() = default;

    // ---- The player's car ----
    virtual SceneObject* Car() = 0;                 // the car's root object, or nullptr
    virtual VehicleController* CarController() = 0; // may be nullptr in tests
    virtual float CarSpeedKmh() = 0;                // the controller's current speed, km/h
    // Puts the car at a pose at rest (velocity and spin zero).
    virtual void PlaceCar(const Vec3& position, const Quat& rotation) = 0;
    // The driver's control of the car (the controller's can-control flag).
    virtual void SetCarControl(bool canControl) = 0;
    virtual void EnableCarController(bool enabled) {}
    // Neutral inputs: gas, brake, steer, handbrake 0, normal grip unless drift mode is locked.
    virtual void ResetCarInputs() = 0;
    virtual void SetHandbrakeInput(float value) {}
    // Re-applies the gas pedal's current input to the car (after control comes back).
    virtual void ReapplyGasInput() {}
    // Holds the car where it is for a frame (zeroes its velocity again next frame).
    virtual void KeepCarSamePlace() {}
    virtual void EnableCarSounds(bool on) {}
    virtual void RefillNOSTank() {}
    // Front and rear wheels take drift grip or their own settings as TheManager::driftMode says.
    virtual void ApplyDriftGrip() {}

    // ---- Camera ----
    virtual void UseChaseCamera() {}
    // The results screen's view of a won run: the car from the cinematic shots (back to the chase
    // camera with UseChaseCamera).
    virtual void UseCinematicCamera() {}
    virtual void TurnCameraTo(const Quat& rotation) {}
    // Speed-camera capture view: the camera looks at the car from ahead along speedCameraRot.
    virtual void ShowCaptureView(const Quat& speedCameraRot) {}
    // Back to the camera mode the player had before the capture.
    virtual void RestoreCameraAfterCapture() {}

    // ---- HUD and dialogs (by widget name) ----
    virtual void SetShown(const std::string& widget, bool shown) = 0;
    // Shows the widget and plays its fade-in (alpha from 0) and any other entrance tweens.
    virtual void FadeIn(const std::string& widget) { SetShown(widget, true); }
    virtual void SetText(const std::string& widget, const std::string& text) = 0;
    // The text of id from the string tables (placeholders filled from values), in the chosen language
    // and again after a change of it where the HUD can follow.
    virtual void ShowText(const std::string& widget, const std::string& id, const TextValues& values = {}) {
        SetText(widget, Strings::Format(id, values));
    }
    virtual void SetTextColor(const std::string& widget, const Color& colour) {}
    virtual void SetEnabled(const std::string& widget, bool enabled) = 0;  // buttons
    virtual void SetValue(const std::string& widget, float value) {}       // sliders, 0 to 1
    // The slider empties by itself over seconds of game time (its SliderDecreaseValueOverTime).
    virtual void DrainValue(const std::string& widget, float seconds) {}
    // Replays the widget's tween of that kind ("fade", "scale", "position", "colour").
    virtual void Replay(const std::string& widget, const std::string& tween) {}
    // Refreshes the wallet of the top bar from "Cash" and "Diamond".
    virtual void UpdateTopBar() {}
    // An offer, a stake dialog or a run is over: the scene's own free-roam HUD comes back as it was
    // before (the world's wallet bar, which the challenge screens hid).
    virtual void BackToFreeRoam() {}
    // The blurred, frozen picture behind the stake dialog.
    virtual void SetBlur(bool on) {}

    // ---- The world around ----
    virtual void SetTimeScale(float scale) = 0;
    // The challenge starters' parent (TheManager::currentEventParent): spawned starters go under it.
    virtual SceneObject* EventsParent() = 0;
    virtual void SetStartersShown(bool shown) = 0;
    virtual void SetCashPickupsShown(bool shown) {}
    virtual void SetDetailAreasShown(bool shown) {}
    virtual void SetTrafficShown(bool shown) {}
    // The parkour's fall zones may leave the car in a no-gravity zone.
    virtual void ExitNoGravityZone() {}
    // Frees content no longer in use (between runs).
    virtual void ReleaseUnusedResources() {}

    // ---- Drift scoring (the world's stunt scorer) ----
    // Banks the running drift now; the scorer then reports it with ChallengeRunner::AddDriftPoints
    // while a drift contest runs.
    virtual void FinishedScore() {}
    virtual void HideScorePopup() { SetShown("scorePopupParent", false); }

    // ---- Sounds ----
    // Plays a clip ("Audios/Three", "Audios/Go", "Audios/SpeedCaptured") on the effect source.
    virtual void PlayEffect(const std::string& clip) {}
};

}  // namespace nl
