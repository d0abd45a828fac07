#include "race/ui_manager.h"

#include <cstdio>

#include "engine/application.h"
#include "engine/command_line.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/telemetry.h"
#include "engine/time.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "props/lamp_effects.h"
#include "race/car_engine.h"
#include "race/race_driver.h"
#include "race/race_rules.h"
#include "race/track_manager.h"

namespace nl {

namespace {

void Show(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetText(UiLabel* l, const std::string& t) {
    if (l) l->text = t;
}
template <class T>
T* WidgetIn(SceneObject* root, const char* name) {
    if (!root) return nullptr;
    Transform* t = root->transform.Find(name);
    return t ? t->gameObject->GetComponent<T>() : nullptr;
}
SceneObject* ObjectIn(SceneObject* root, const char* name) {
    if (!root) return nullptr;
    Transform* t = root->transform.Find(name);
    return t ? t->gameObject : nullptr;
}

}  // namespace

void UiManager::Awake() {
    scene().controller = this;
    RegisterOperation("NextCamera", [this](const std::string&) { NextCamera(); });
    RegisterOperation("SceneLoad", [this](const std::string&) { SceneLoad(); });
    RegisterOperation("Quit", [this](const std::string&) { Quit(); });

    if (!instMenuUi && menuTemplate) instMenuUi = Resources::Instantiate(*menuTemplate, nullptr, &scene());
    // Widgets not wired by the scene are looked up by name in the race menu.
    SceneObject* m = instMenuUi;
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

    Show(speedometer, false);
    Show(interiorLow, true);
    Show(interiorHi, false);
    Show(finalMenu, false);
    running = false;
    SetText(txtCamName, "Change camera");

    for (size_t k = 0; k < car.size(); ++k) {
        if (!car[k]) continue;
        car[k]->start = false;
        if (k < carControl.size()) carControl[k] = car[k]->gameObject->GetComponent<TrackManager>();
    }
    StartLightSequence();
    if (rendStartLight && lightTextureR) rendStartLight->SetMaterial(lightTextureR);
    for (auto* l : startLights) Show(l, false);
}

void UiManager::StartLightSequence() {
    if (lights_) StopSequence(lights_);
    lights_ = StartSequence(StartWait());
}

Sequence UiManager::StartWait() {
    co_await WaitSeconds(5);  // game time
    Show(startLights[0], true);
    co_await Lamp01Wait();
}

Sequence UiManager::Lamp01Wait() {
    co_await WaitSeconds(waitTime);
    Show(startLights[0], false);
    Show(startLights[1], true);
    co_await Lamp02Wait();
}

Sequence UiManager::Lamp02Wait() {
    co_await WaitSeconds(waitTime);
    Show(startLights[0], false);
    Show(startLights[1], false);
    Show(startLights[2], true);
    co_await Lamp03Wait();
}

Sequence UiManager::Lamp03Wait() {
    co_await WaitSeconds(waitTime);
    if (rendStartLight && lightTextureG) rendStartLight->SetMaterial(lightTextureG);
    running = true;
    raceStartTime = Time::time;
    for (auto* c : car)
        if (c) c->start = true;
    lights_ = 0;
}

void UiManager::IniciaStartGird() {
    if (!cameras.empty()) Show(cameras[0], true);
    currentActiveCam = 0;
    // A restart of the lights once the race is on would hold nothing and only flash red again.
    if (!running) StartLightSequence();
    Show(btoCams, true);
    Show(speedometer, true);
    Show(interiorLow, true);
    Show(interiorHi, false);
}

void UiManager::Update() {
    CarEngine* player = car.empty() ? nullptr : car[0];
    if (!player) return;
    const bool mph = player->speedTypeMPH;
    const float speed = mph ? player->GetCurrentMPH() : player->GetCurrentKPH();
    if (speed > 0) {
        SetText(txtKm, mph ? "mph" : "Km/h");
        const std::string s = RaceSpeedText(speed, mph);
        SetText(txtSpeed, s);
        SetText(txtSpeedPainel, s + (mph ? " mph" : " Km/h"));
    } else {
        SetText(txtSpeed, "000");
    }
    const int gear = std::clamp(player->currentGear, 0, 5);
    if (imgGear && gear < static_cast<int>(sptGear.size())) imgGear->SetSprite(sptGear[gear]);
    const float revs = player->GetCurrentRPM();
    if (rpmSlider && rpmSliderMax > 0) rpmSlider->SetValue(revs / rpmSliderMax);
    SetText(txtRPMPainel, std::to_string(static_cast<int>(revs)));
    if (running) Posicao();
    if (carControl[0]) lap = carControl[0]->CurrentLap();
    SetText(txtLap, std::to_string(lap));
    TrackFinishes();
    if (lap > totalLaps && !finalShown) ShowFinal();
    if (finalShown && quitWhenDone && (AllCarsFinished() || Time::time - finalShownAt_ > quitTimeout)) {
        if (!AllCarsFinished()) LogError("race: ended before every car finished the race");
        char line[80];
        std::snprintf(line, sizeof line, "race: over after %.2f s of game time", Time::time);
        Log(line);
        Application::Quit();
    }
}

void UiManager::Posicao() {
    // The position is kept as it stood when the player finished.
    if (finalShown || !carControl[0]) return;
    std::array<float, 3> others{-1e30f, -1e30f, -1e30f};
    for (int k = 1; k < 4; ++k)
        if (carControl[k]) others[k - 1] = carControl[k]->progressDistance;
    position = RacePosition(carControl[0]->progressDistance, others);
    SetText(pos1, std::to_string(position));
    carControl[0]->startPosition = position;
    SetText(txtFinal, FinishedText(position));
}

void UiManager::TrackFinishes() {
    for (int k = 0; k < 4; ++k) {
        if (!carControl[k] || finishTime[k] >= 0 || carControl[k]->CurrentLap() <= totalLaps) continue;
        finishTime[k] = Time::time;
        int place = 1;
        for (int j = 0; j < 4; ++j)
            if (j != k && finishTime[j] >= 0) ++place;
        int resets = 0;
        const char* name = "?";
        if (car.size() > static_cast<size_t>(k) && car[k]) {
            name = car[k]->gameObject->name.c_str();
            if (auto* d = car[k]->gameObject->GetComponent<RaceDriver>()) resets = d->resets;
        }
        static const char* kPlaces[] = {"1st", "2nd", "3rd", "4th"};
        char line[200];
        std::snprintf(line, sizeof line,
                      "race: car %d (%s) finished %d laps in %.2f s, crossing the line %s (put back on the "
                      "route %d times)",
                      k, name, totalLaps, Time::time - (raceStartTime >= 0 ? raceStartTime : 0),
                      kPlaces[place - 1], resets);
        Log(line);
    }
}

bool UiManager::AllCarsFinished() const {
    for (int k = 0; k < 4; ++k)
        if (carControl[k] && finishTime[k] < 0) return false;
    return true;
}

void UiManager::ShowFinal() {
    Posicao();
    finalShown = true;
    finalShownAt_ = Time::time;
    Show(btoCams, false);
    Show(finalMenu, true);
    Show(finalCam, true);
    for (auto* c : cameras) Show(c, false);
    Log(FinishedText(position));
}

void UiManager::LateUpdate() {
    // The lamp flares fade by the distance from whichever camera is showing the race.
    Transform* showing = nullptr;
    for (SceneObject* c : cameras)
        if (c && c->activeInHierarchy()) showing = &c->transform;
    if (!showing && finalCam && finalCam->activeInHierarchy()) showing = &finalCam->transform;
    if (!showing)
        if (Camera* cam = Camera::main()) showing = cam->transform;
    TheManager::cameraPosition = showing;
}

void UiManager::OnDestroy() {
    // The pointers into this scene must not outlive it.
    TheManager::cameraPosition = nullptr;
    FrontLens::pivot = nullptr;
    RearLensFlare::pivot = nullptr;
    if (scene().controller == this) scene().controller = nullptr;
}

void UiManager::NextCamera() {
    // Empty slots (a camera left unset in the scene) are skipped; with none set there is nothing to show.
    const int count = static_cast<int>(cameras.size());
    int next = -1;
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
    const bool driver = name == "Driver Camera";
    if (player) player->interiorActive = driver ? 1 : 0;
    Show(speedometer, !driver);
    Show(interiorLow, !driver);
    Show(interiorHi, driver);
}

void UiManager::SceneLoad() { SceneManager::LoadScene(scene().name); }

void UiManager::Quit() { Application::Quit(); }

void UiManager::ReportTelemetry(Telemetry& row) {
    CarEngine* player = car.empty() ? nullptr : car[0];
    Vec3 p = player ? player->transform->position() : Vec3{};
    row.Add("x", p.x, 2);
    row.Add("y", p.y, 2);
    row.Add("z", p.z, 2);
    row.Add("speed_kmh", player ? player->GetCurrentMPS() * 3.6 : 0.0, 1);
    row.Add("gear", player ? player->currentGear : 0);
    row.Add("rpm", player ? static_cast<double>(player->GetCurrentRPM()) : 0.0, 0);
    row.Add("position", position);
    row.Add("lap", lap);
    int finished = 0;
    for (float t : finishTime)
        if (t >= 0) ++finished;
    row.Add("cars_finished", finished);
}

}  // namespace nl
