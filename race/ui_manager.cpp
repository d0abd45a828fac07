/*
 * Runs the race screen from its waking to its end. Awake registers the named operations, finds the
 * menu's widgets, holds the cars and starts the light sequence, which later releases them. After
 * that the operations switch cameras, pause, put the car back, restart or leave, while LateUpdate
 * publishes the camera that is showing. Pausing works through the global clock and sound, so code
 * that leaves a paused race has to take care of them.
 */
#include "race/ui_manager.h"

#include <cstdio>

#include "engine/application.h"
#include "engine/audio/audio_source.h"
#include "engine/command_line.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/strings.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "engine/units.h"
#include "hub/the_manager.h"
#include "props/lamp_effects.h"
#include "props/road_reset.h"
#include "race/car_engine.h"
#include "race/race_driver.h"
#include "race/race_rules.h"
#include "race/race_ui_helpers.h"
#include "race/track_manager.h"
#include "shell/scene_loader.h"

namespace nl {

using race_ui::ObjectIn;
using race_ui::SetText;
using race_ui::Show;
using race_ui::WidgetIn;

// Relies on the cars, cameras, lights and menu template having been assigned before the object
// wakes, as BuildRaceScene does by deferring activation.
void UiManager::Awake() {
    scene().controller = this;
    RegisterOperation("NextCamera", [this](const std::string&) { NextCamera(); });
    RegisterOperation("SceneLoad", [this](const std::string&) { SceneLoad(); });
    RegisterOperation("Quit", [this](const std::string&) { Quit(); });
    RegisterOperation("TogglePause", [this](const std::string&) { TogglePause(); });
    RegisterOperation("ResetCar", [this](const std::string&) { ResetCar(); });
    RegisterOperation("BackToGarageButton", [this](const std::string&) { BackToGarageButton(); });

    if (!instMenuUi && menuTemplate) instMenuUi = Resources::Instantiate(*menuTemplate, nullptr, &scene());
    // Widgets not wired by the scene are looked up by name in the race menu.
    SceneObject* m = instMenuUi;
    // A pointer that is already set is kept. A name that is not found leaves null, which Show and
    // SetText accept, so a menu may lack some of these widgets.
    if (!speedometer) speedometer = ObjectIn(m, "Speedometer");
    if (!interiorLow) interiorLow = ObjectIn(m, "InteriorLow");
    if (!interiorHi) interiorHi = ObjectIn(m, "InteriorHi");
    if (!btoCams) btoCams = ObjectIn(m, "BtoCams");
    if (!finalMenu) finalMenu = ObjectIn(m, "FinalMenu");
    if (!txtCamName) txtCamName = WidgetIn<UiLabel>(m, "BtoCams/TxtCamName");
    if (!txtSpeed) txtSpeed = WidgetIn<UiLabel>(m, "Speedometer/TxtSpeed");
    if (!txtKm) txtKm = WidgetIn<UiLabel>(m, "Speedometer/TxtKm");
    if (!rpmSlider) rpmSlider = WidgetIn<UiSlider>(m, "Speedometer/RpmSlider");
    if (!imgGear) imgGear = WidgetIn<UiSprite>(m, "Speedometer/ImgGear");
    if (!txtSpeedPainel) txtSpeedPainel = WidgetIn<UiLabel>(m, "InteriorHi/TxtSpeedPainel");
    if (!txtRPMPainel) txtRPMPainel = WidgetIn<UiLabel>(m, "InteriorHi/TxtRPMPainel");
    if (!pos1) pos1 = WidgetIn<UiLabel>(m, "InteriorLow/Pos1");
    if (!txtLap) txtLap = WidgetIn<UiLabel>(m, "InteriorLow/TxtLap");
    if (!txtFinal) txtFinal = WidgetIn<UiLabel>(m, "FinalMenu/TxtFinal");
    if (!txtPrize) txtPrize = WidgetIn<UiLabel>(m, "FinalMenu/TxtPrize");
    if (!txtGear) txtGear = WidgetIn<UiLabel>(m, "Speedometer/TxtGear");
    if (!countdown) countdown = ObjectIn(m, "Countdown");
    if (!txtCountdown) txtCountdown = WidgetIn<UiLabel>(m, "Countdown/Text");
    if (!pausePanel) pausePanel = ObjectIn(m, "Pause");
    // While it shows, the pause panel is all the race answers: back (Escape, controller B) and the pause
    // key drive on, R puts the car back on the road as its button does; nothing behind takes a touch.
    if (UiModal* modal = MakeModal(pausePanel, [this] { ResumeFromPause(); })) {
        modal->keySteps = {{kPauseKey, [this] { ResumeFromPause(); }}, {kResetKey, [this] { ResetCar(); }}};
    }
    Show(pausePanel, false);

    Show(speedometer, false);
    Show(interiorLow, true);
    Show(interiorHi, false);
    Show(finalMenu, false);
    running = false;
    SetText(txtCamName, Strings::Get("race.changeCamera"));

    for (size_t k = 0; k < car.size(); ++k) {
        if (!car[k]) continue;
        // The cars stay held until the last step of the light sequence sets this flag to true.
        car[k]->start = false;
        // carControl shares its index with car, so entry k follows car k; a car beyond its size
        // gets no entry.
        if (k < carControl.size()) carControl[k] = car[k]->gameObject->GetComponent<TrackManager>();
    }
    // IniciaStartGird starts the sequence afresh if the race is not yet running, so the wait of 5
    // seconds is then counted from the hand-over. The lamps can still be put out below, because
    // the first one lights only after that wait.
    StartLightSequence();
    if (rendStartLight && lightTextureR) rendStartLight->SetMaterial(lightTextureR);
    for (auto* l : startLights) Show(l, false);
}

void UiManager::LateUpdate() {
    // The lamp flares fade by the distance from whichever camera is showing the race.
    Transform* showing = nullptr;
    // There is no early exit, so the last active camera would win; NextCamera leaves just one of
    // them on.
    for (SceneObject* c : cameras)
        if (c && c->activeInHierarchy()) showing = &c->transform;
    if (!showing && finalCam && finalCam->activeInHierarchy()) showing = &finalCam->transform;
    // During the opening the race cameras are still off, and the main camera is used instead.
    if (!showing)
        if (Camera* cam = Camera::main()) showing = cam->transform;
    TheManager::cameraPosition = showing;
}

void UiManager::OnDestroy() {
    // The pointers into this scene must not outlive it.
    TheManager::cameraPosition = nullptr;
    FrontLens::pivot = nullptr;
    RearLensFlare::pivot = nullptr;
    // Cleared only while it still names this object, so a controller that has since taken over is
    // left in place.
    if (scene().controller == this) scene().controller = nullptr;
}

void UiManager::NextCamera() {
    // Empty slots (a camera left unset in the scene) are skipped; with none set there is nothing to show.
    const int count = static_cast<int>(cameras.size());
    int next = -1;
    // Tries each slot once, beginning after the current one and ending with the current one
    // itself, so a lone camera is simply chosen again. With three cameras and index 2, step 1
    // gives 3 % 3 = 0. Adding count before the second remainder keeps a negative index in range:
    // -1 leads to slot 0.
    for (int step = 1; step <= count && next < 0; ++step) {
        const int k = ((currentActiveCam + step) % count + count) % count;
        if (cameras[k]) next = k;
    }
    if (next < 0) return;
    currentActiveCam = next;
    for (size_t k = 0; k < cameras.size(); ++k) Show(cameras[k], static_cast<int>(k) == next);
    const std::string& name = cameras[next]->name;
    SetText(txtCamName, name);
    CarEngine* player = car.empty() ? nullptr : car[0];
    // The view is recognised by the name BuildRaceScene gives the camera, not by its index, so the
    // order of the cameras may change freely.
    const bool driver = name == "Driver Camera";
    if (player) player->interiorActive = driver ? 1 : 0;
    Show(speedometer, !driver);
    Show(interiorLow, !driver);
    Show(interiorHi, driver);
}

void UiManager::TogglePause() {
    paused = !paused;
    // The light sequence waits in game time, so a scale of 0 holds the countdown where it is and 1
    // lets it go on.
    Time::timeScale = paused ? 0.0f : 1.0f;
    AudioListener::SetPause(paused);
    Show(pausePanel, paused);
    // The start's countdown would read through the panel's title; it waits, as the lights do.
    Show(countdown, !paused && !countdownText.empty());
}

void UiManager::ResumeFromPause() {
    // The test matters because ResetCar also calls this while the race is being driven, when a
    // bare toggle would pause it.
    if (paused) TogglePause();
}

void UiManager::ResetCar() {
    CarEngine* player = car.empty() ? nullptr : car[0];
    if (player)
        if (auto* r = player->gameObject->GetComponent<RoadReset>()) r->ResetToRoad();
    ResumeFromPause();
}

void UiManager::SceneLoad() {
    // The clock and the sound pause are global and outlast the scene. A restart from the pause
    // panel would otherwise load a race whose clock stands still.
    Time::timeScale = 1;
    AudioListener::SetPause(false);
    SceneManager::LoadScene(scene().name);
}

void UiManager::BackToGarageButton() {
    // As the world's pause: out of the pause (clock and sound) and back to the garage through the loader.
    AudioListener::SetPause(false);
    SceneLoaderManager::OpenThroughLoader("MainGarage");
}

void UiManager::Quit() { Application::Quit(); }

void UiManager::ReportTelemetry(Telemetry& row) {
    // Without a player the row still gets the same columns in the same order, filled with zeros.
    CarEngine* player = car.empty() ? nullptr : car[0];
    Vec3 p = player ? player->transform->position() : Vec3{};
    row.Add("x", p.x, 2);
    row.Add("y", p.y, 2);
    row.Add("z", p.z, 2);
    row.Add("speed_kmh", player ? units::MpsToKmh(player->GetCurrentMPS()) : 0.0f, 1);
    row.Add("gear", player ? player->currentGear : 0);
    row.Add("rpm", player ? static_cast<double>(player->GetCurrentRPM()) : 0.0, 0);
    row.Add("position", position);
    row.Add("lap", lap);
    int finished = 0;
    // A negative time marks a car that has not finished: times of 62.5, -1, -1 and -1 count as one
    // car home, and a time of 0 counts as finished.
    for (float t : finishTime)
        if (t >= 0) ++finished;
    row.Add("cars_finished", finished);
}

}  // namespace nl
