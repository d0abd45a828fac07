#pragma once
// The host the world scene gives the challenges, built from what the engine and the hub already have:
// the car through TheManager (controller, rigid body, camera), the HUD through ChallengeHud, the time
// scale, the starters' parent. The world controller owns one, sets events (and optionally the hooks
// below for its cash pickups, detail areas, traffic and stunt scorer) and hands it to its runner.
#include <functional>
#include <string>

#include "world/challenges/challenge_host.h"
#include "world/challenges/challenge_hud.h"

namespace nl {

class SceneChallengeHost : public ChallengeHost {
public:
    ChallengeHud hud;
    SceneObject* events = nullptr;  // the starters' parent
    // The world's own parts; each may stay empty.
    std::function<void(bool)> showCashPickups, showDetailAreas, showTraffic, showWorldHud;
    std::function<void()> finishedScore, exitNoGravityZone;
    // Widgets the world draws itself: requests the challenge HUD has no widget for go here.
    std::function<void(const std::string& widget, bool shown)> worldShown;
    std::function<void(const std::string& widget, bool enabled)> worldEnabled;

    SceneObject* Car() override;
    VehicleController* CarController() override;
    float CarSpeedKmh() override;
    void PlaceCar(const Vec3& position, const Quat& rotation) override;
    void SetCarControl(bool canControl) override;
    void EnableCarController(bool enabled) override;
    void ResetCarInputs() override;
    void SetHandbrakeInput(float value) override;
    void KeepCarSamePlace() override;
    void EnableCarSounds(bool on) override;
    void RefillNOSTank() override;
    void UseChaseCamera() override;

    void SetShown(const std::string& widget, bool shown) override;
    void FadeIn(const std::string& widget) override;
    void SetText(const std::string& widget, const std::string& text) override;
    void SetTextColor(const std::string& widget, const Color& colour) override;
    void SetEnabled(const std::string& widget, bool enabled) override;
    void SetValue(const std::string& widget, float value) override;
    void Replay(const std::string& widget, const std::string& tween) override;
    void UpdateTopBar() override;

    void SetTimeScale(float scale) override;
    SceneObject* EventsParent() override { return events; }
    void SetStartersShown(bool shown) override;
    void SetCashPickupsShown(bool shown) override;
    void SetDetailAreasShown(bool shown) override;
    void SetTrafficShown(bool shown) override;
    void ExitNoGravityZone() override;
    void ReleaseUnusedResources() override;
    void FinishedScore() override;
};

}  // namespace nl
