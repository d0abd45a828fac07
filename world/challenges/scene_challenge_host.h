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
    // The world's camera modes, its neutral inputs (the on-screen controls too) and its still picture.
    std::function<void()> chaseCamera, cinematicCamera, resetCarInputs;
    std::function<void()> freeRoamHud;  // the world's free-roam HUD back after a challenge screen
    std::function<void(bool)> freezeFrame;
    // Told after every placement of the car (the replay records and replays them).
    std::function<void(const Vec3&, const Quat&)> carPlaced;
    // The world's own HUD. A request goes to the world's widget of that name when it has one (its
    // gameplay panel, pause variants, ...) and to the challenge HUD's too, but the offer is only the
    // challenge HUD's and the wallet only the world's top bar when the world has one.
    std::function<bool(const std::string& widget)> worldHas;
    std::function<void(const std::string& widget, bool shown)> worldShown;
    std::function<void(const std::string& widget)> worldFadeIn;
    std::function<void(const std::string& widget, const std::string& text)> worldText;
    std::function<void(const std::string& widget, const std::string& id, const TextValues& values)>
        worldShowText;
    std::function<void(const std::string& widget, const Color& colour)> worldTextColor;
    std::function<void(const std::string& widget, bool enabled)> worldEnabled;
    std::function<void(const std::string& widget, float value)> worldValue;
    bool ToWorld(const std::string& widget) const;
    bool ToChallengeHud(const std::string& widget) const;

    SceneObject* Car() override;
    VehicleController* CarController() override;
    float CarSpeedKmh() override;
    void PlaceCar(const Vec3& position, const Quat& rotation) override;
    void SetCarControl(bool canControl) override;
    void EnableCarController(bool enabled) override;
    void ResetCarInputs() override;
    void UseCinematicCamera() override;
    void SetBlur(bool on) override;
    void SetHandbrakeInput(float value) override;
    void KeepCarSamePlace() override;
    void EnableCarSounds(bool on) override;
    void RefillNOSTank() override;
    void UseChaseCamera() override;

    void SetShown(const std::string& widget, bool shown) override;
    void FadeIn(const std::string& widget) override;
    void SetText(const std::string& widget, const std::string& text) override;
    void ShowText(const std::string& widget, const std::string& id, const TextValues& values = {}) override;
    void SetTextColor(const std::string& widget, const Color& colour) override;
    void SetEnabled(const std::string& widget, bool enabled) override;
    void SetValue(const std::string& widget, float value) override;
    void DrainValue(const std::string& widget, float seconds) override;
    void Replay(const std::string& widget, const std::string& tween) override;
    void UpdateTopBar() override;
    void BackToFreeRoam() override;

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
