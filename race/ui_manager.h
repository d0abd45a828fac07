#pragma once
// The race screen and the race scene's controller: holds the cars on the grid, runs the start lights,
// shows the player car's speed, revs, gear and lap, ranks the player, cycles the cameras and shows the
// final screen after the last lap. Its parts live in their own files: start_lights.cpp (the start),
// race_hud.cpp (the read-outs), race_finish.cpp (ranking, finishes and the end of the run) and
// ui_manager.cpp (set-up, cameras, pause and the scene's operations).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/sequence.h"
#include "race/race_prize.h"

namespace nl {

class CarEngine;
class TrackManager;
class Material;
class MeshRenderer;
class UiLabel;
class UiSprite;
class UiSlider;
struct Template;

class UiManager : public Component {
public:
    std::vector<CarEngine*> car;  // entry 0 is the player's
    std::array<TrackManager*, 4> carControl{};
    std::vector<SceneObject*> cameras;
    int currentActiveCam = 0;
    SceneObject* finalCam = nullptr;
    std::array<SceneObject*, 3> startLights{};
    MeshRenderer* rendStartLight = nullptr;
    std::shared_ptr<Material> lightTextureR, lightTextureG;
    float waitTime = 2;
    bool running = false;

    SceneObject* interiorHi = nullptr;
    SceneObject* interiorLow = nullptr;
    SceneObject* speedometer = nullptr;
    SceneObject* btoCams = nullptr;
    SceneObject* finalMenu = nullptr;
    UiLabel* txtCamName = nullptr;
    UiLabel* txtSpeed = nullptr;
    UiLabel* txtKm = nullptr;
    UiLabel* txtSpeedPainel = nullptr;
    UiLabel* txtRPMPainel = nullptr;
    UiLabel* pos1 = nullptr;
    UiLabel* txtLap = nullptr;
    UiLabel* txtFinal = nullptr;
    UiLabel* txtPrize = nullptr;  // the prize the final screen counts up
    UiSprite* imgGear = nullptr;
    std::vector<std::string> sptGear;  // gear sprites by gear 0..5
    UiSlider* rpmSlider = nullptr;
    UiLabel* txtGear = nullptr;        // the gear as a number, as the arena shows it
    SceneObject* countdown = nullptr;  // "GET READY", "3", "2", "1", "GO!" over the race
    UiLabel* txtCountdown = nullptr;
    std::string countdownText;
    SceneObject* pausePanel = nullptr;
    bool paused = false;
    float rpmSliderMax = 7000;  // revs at a full slider

    int lap = 1;
    int totalLaps = 3;
    const Template* menuTemplate = nullptr;
    SceneObject* instMenuUi = nullptr;

    // Beyond the screen: the position shown, the final state and the finish times of the cars.
    int position = 1;
    bool finalShown = false;
    bool quitWhenDone = false;  // end the run once every car has finished (autopilot runs)
    float quitTimeout = 120;    // seconds after the final screen to end it regardless
    std::array<float, 4> finishTime{-1, -1, -1, -1};
    float raceStartTime = -1;
    RacePrizes prizes;  // cash by finishing place, from the race record
    int prizeWon = -1;  // what the finish paid; -1 until the final screen shows

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;  // the player's car held under the final screen
    void LateUpdate() override;
    void OnDestroy() override;
    void ReportTelemetry(Telemetry& row) override;

    void NextCamera();
    // The pause key or "call TogglePause": the clock and the sounds stop, the pause panel shows. The
    // panel is a dialog: while it shows, nothing behind it takes input.
    void TogglePause();
    // Out of the pause, if paused (the panel's back step).
    void ResumeFromPause();
    // The player's car back on the route at its progress ("call ResetCar", the pause panel).
    void ResetCar();
    // The pause panel's way out: the garage, through the loading scene.
    void BackToGarageButton();
    void IniciaStartGird();
    void SceneLoad();
    void Quit();
    void Posicao();
    bool AllCarsFinished() const;

    Sequence StartWait();
    Sequence Lamp01Wait();
    Sequence Lamp02Wait();
    Sequence Lamp03Wait();

private:
    void StartLightSequence();
    void ShowCountdown(const std::string& text);
    void UpdateHud(CarEngine& player);
    void ShowFinal();
    void TakePlayerCar();
    void HoldPlayerCar();
    void EndRunWhenDone();
    void TrackFinishes();
    Sequence CountPrizeUp(int prize);
    SequenceHandle lights_ = 0;
    float finalShownAt_ = 0;
};

}  // namespace nl
