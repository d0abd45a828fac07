#pragma once
// What a challenge kind reaches during a replay: the world's own host, less what belongs to a run the
// player drives. The driver's controls, the run's buttons (leave, boosts, parkour return) and the
// wallet stay off the screen, the camera stays with the replay's cinematic shots, and the car's
// inputs come from the recording, never from the gas pedal. The rest (course, marker, clock,
// dashboard, countdown) passes through, so the replay shows the run as it went.
#include <string>
#include <vector>

#include "world/challenges/scene_challenge_host.h"

namespace nl {

class ReplayHost : public ChallengeHost {
public:
    explicit ReplayHost(SceneChallengeHost& world) : w_(world) {}
    bool paused = false;  // the replay's pause holds the time scale at 0

    // Widgets a replay never shows, and hides as it starts (the run may have left them shown).
    static bool RunOnly(const std::string& widget);
    static const std::vector<std::string>& RunOnlyWidgets();

    SceneObject* Car() override { return w_.Car(); }
    VehicleController* CarController() override { return w_.CarController(); }
    float CarSpeedKmh() override { return w_.CarSpeedKmh(); }
    void PlaceCar(const Vec3& p, const Quat& q) override { w_.PlaceCar(p, q); }
    void SetCarControl(bool on) override { w_.SetCarControl(on); }
    void EnableCarController(bool on) override { w_.EnableCarController(on); }
    void ResetCarInputs() override { w_.ResetCarInputs(); }
    void SetHandbrakeInput(float v) override { w_.SetHandbrakeInput(v); }
    void ReapplyGasInput() override {}
    void KeepCarSamePlace() override { w_.KeepCarSamePlace(); }
    void EnableCarSounds(bool on) override { w_.EnableCarSounds(on); }
    void RefillNOSTank() override { w_.RefillNOSTank(); }
    void ApplyDriftGrip() override { w_.ApplyDriftGrip(); }

    void UseChaseCamera() override {}
    void UseCinematicCamera() override { w_.UseCinematicCamera(); }
    void TurnCameraTo(const Quat&) override {}
    void ShowCaptureView(const Quat&) override {}
    void RestoreCameraAfterCapture() override {}

    void SetShown(const std::string& widget, bool shown) override {
        // The run's dashboard stands in the challenge HUD's gameplay panel, the driver's controls in
        // the world's: only the first shows.
        if (widget == "gamePlayParent")
            w_.hud.SetShown(widget, shown);
        else if (!(shown && RunOnly(widget)))
            w_.SetShown(widget, shown);
    }
    void FadeIn(const std::string& widget) override {
        if (!RunOnly(widget)) w_.FadeIn(widget);
    }
    void SetText(const std::string& widget, const std::string& text) override { w_.SetText(widget, text); }
    void SetTextColor(const std::string& widget, const Color& c) override { w_.SetTextColor(widget, c); }
    void SetEnabled(const std::string& widget, bool on) override { w_.SetEnabled(widget, on); }
    void SetValue(const std::string& widget, float v) override { w_.SetValue(widget, v); }
    void DrainValue(const std::string& widget, float s) override { w_.DrainValue(widget, s); }
    void Replay(const std::string& widget, const std::string& tween) override { w_.Replay(widget, tween); }
    void UpdateTopBar() override {}
    void BackToFreeRoam() override {}
    void SetBlur(bool on) override { w_.SetBlur(on); }

    void SetTimeScale(float s) override { w_.SetTimeScale(paused ? 0 : s); }
    SceneObject* EventsParent() override { return w_.EventsParent(); }
    void SetStartersShown(bool on) override { w_.SetStartersShown(on); }
    void SetCashPickupsShown(bool on) override { w_.SetCashPickupsShown(on); }
    void SetDetailAreasShown(bool on) override { w_.SetDetailAreasShown(on); }
    void SetTrafficShown(bool on) override { w_.SetTrafficShown(on); }
    void ExitNoGravityZone() override { w_.ExitNoGravityZone(); }
    void ReleaseUnusedResources() override { w_.ReleaseUnusedResources(); }
    void FinishedScore() override { w_.FinishedScore(); }
    void HideScorePopup() override { w_.HideScorePopup(); }
    void PlayEffect(const std::string& clip) override { w_.PlayEffect(clip); }

private:
    SceneChallengeHost& w_;
};

}  // namespace nl
