#include "world/hud/driving_hud.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "car/car_collision.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/menu_controller.h"
#include "world/replay/run_replay.h"
#include "world/stunts/stunt_scoring.h"
#include "world/touch/touch_controls.h"

namespace nl {

float DrivingHud::NeedleAngle(float rpm) { return mathf::Clamp(rpm / -100.0f, -46, 0); }

std::string DrivingHud::SpeedText(float kmh, float mileMultiplier) {
    return FormatF0(std::fabs(kmh * mileMultiplier));
}

std::string DrivingHud::GearText(int gear, int direction) {
    return direction == 1 ? std::to_string(gear + 1) : "R";
}

void DrivingHud::Start() {
    const std::string car = TheManager::currentCarID;
    topSpeed = Prefs::GetFloat(car + "TopSpeed");
    bestJump = Prefs::GetFloat(car + "BestJump");
    startedDriveKM = Prefs::GetFloat("DriveKM");
    startedCarDriveKM = Prefs::GetFloat(car + "TotalDrive");
    startedDriftKM = Prefs::GetFloat(car + "TotalDrift");
    startedJumpKM = Prefs::GetFloat(car + "TotalJump");
    if (SceneObject* c = mc_.Car()) lastCarPosition = currentCarPosition = c->transform.position();
    ShowRecords();
}

void DrivingHud::ShowRecords() {
    // The stunt scorer keeps the jump record of this visit; before it starts, the stored one.
    shownJump_ = mc_.stunts ? mc_.stunts->bestJump : bestJump;
    mc_.widgets.SetText("recordsLabel", "BEST " + FormatN0(topSpeed * mc_.mileMultiplier) + " " +
                                            TheManager::currentSpeedUnit + "   JUMP " + FormatN0(shownJump_) +
                                            " m");
}

void DrivingHud::Update() {
    if (cash_.counting() || diamonds_.counting()) {
        cash_.Advance(Time::unscaledDeltaTime);
        diamonds_.Advance(Time::unscaledDeltaTime);
        ShowWallet();
    }
    VehicleController* c = mc_.carController;
    if (!c) return;
    const float v = c->speed;
    if (v > 100 && v > topSpeed && !RunReplay::Showing()) {
        if (!mc_.widgets.ShownSelf("topSpeedParent")) mc_.widgets.FadeIn("topSpeedParent");
        topSpeed = v;
        mc_.widgets.SetText("topSpeedLabel", "最高速度: " + FormatN0(topSpeed * mc_.mileMultiplier) + " " +
                                                 TheManager::currentSpeedUnit);
        Prefs::SetFloat(TheManager::currentCarID + "TopSpeed", topSpeed);
        ShowRecords();
    }
    if (mc_.stunts && mc_.stunts->bestJump != shownJump_) ShowRecords();
    mc_.widgets.SetText("speedLabel", SpeedText(v, mc_.mileMultiplier));
    mc_.widgets.SetText("gearLabel", GearText(c->currentGear, c->direction));
    revNeedle = NeedleAngle(c->engineRPM);
    if (SceneObject* needle = mc_.widgets.Find("rpmArrowGui")) needle->transform.SetLocalRotation(Quat::Euler(0, 0, revNeedle));
    if (SceneObject* bar = mc_.widgets.Find("revBar"))
        if (auto* s = bar->GetComponent<UiSprite>()) s->fillAmount = -revNeedle / 46.0f;
    mc_.widgets.SetText("distanceLabel", FormatN2((driveKM) * mc_.mileMultiplier) + " " +
                                             TheManager::currentDistanceUnit);
}

void DrivingHud::UpdateDriveKM() {
    SceneObject* car = mc_.Car();
    if (!car) return;
    currentCarPosition = car->transform.position();
    const float d = Vec3::Distance(lastCarPosition, currentCarPosition);
    if (std::isfinite(d) && !RunReplay::Showing()) driveKM += d / 1000.0f;
    lastCarPosition = currentCarPosition;
}

void DrivingHud::UpdateTopBar() {
    cash_.Jump(Prefs::GetInt("Cash"));
    diamonds_.Jump(Prefs::GetInt("Diamond"));
    ShowWallet();
}

void DrivingHud::CountTopBar() {
    cash_.CountTo(Prefs::GetInt("Cash"));
    diamonds_.CountTo(Prefs::GetInt("Diamond"));
    ShowWallet();
}

void DrivingHud::ShowWallet() {
    mc_.widgets.SetText("cashLabel", FormatN0(cash_.Shown()));
    mc_.widgets.SetText("diamondLabel", FormatN0(diamonds_.Shown()));
}

void DrivingHud::RefreshPauseTotals() {
    mc_.widgets.SetText("pauseDriveLabel", FormatN2(driveKM * mc_.mileMultiplier));
    mc_.widgets.SetText("pauseDriftLabel", FormatN2(driftKM * mc_.mileMultiplier));
    mc_.widgets.SetText("pauseJumpLabel", FormatN2(jumpKM * mc_.mileMultiplier));
}

namespace {
// The highlight is deep enough that its white label reads (contrast above 3).
const Color kActivated{0.78f, 0.44f, 0.05f, 1}, kDefault{0.1f, 0.12f, 0.18f, 0.8f};
}

void DrivingHud::UseUnits(const Units& u) {
    TheManager::currentSpeedUnit = u.speed;
    TheManager::currentDistanceUnit = u.distance;
    mc_.mileMultiplier = TheManager::mileMultiplier = u.mileMultiplier;
    mc_.widgets.SetText("KMLabel", u.distance);
    mc_.widgets.SetText("KMHLabel", u.speed);
    Prefs::SetString("DistanceUnit", u.stored);
    mc_.widgets.SetColor(u.chosenButton, kActivated);
    mc_.widgets.SetColor(u.otherButton, kDefault);
    RefreshPauseTotals();
    ShowRecords();
}

void DrivingHud::UseKM() { UseUnits({"KPH", "KM", units::kKilometres, "KM", "kmButton", "mileButton"}); }

void DrivingHud::UseMile() { UseUnits({"MPH", "MI", units::kMiles, "Mile", "mileButton", "kmButton"}); }

void DrivingHud::SetGuiSizes() {
    const float g = Prefs::GetFloat("GuiSizeMultiplier", 0.95f);
    const float s = std::isfinite(g) ? GuiScale(mathf::Clamp(g, -0.6f, 0.4f)) : GuiScale(0.95f);
    for (const char* pivot : {"Speedometer", "StatusParent", "DistanceParent", "GpsCam"})
        if (SceneObject* o = mc_.widgets.Find(pivot)) o->transform.SetLocalScale({s, s, s});
}

void DrivingHud::SetGuiSizeValue(float slider) {
    if (!std::isfinite(slider)) {  // a NaN stored here would size the HUD of every later game
        Log("SetGuiSizeValue: " + std::to_string(slider) + " is not a slider value from 0 to 1; the setting is kept");
        return;
    }
    Prefs::SetFloat("GuiSizeMultiplier", slider - 0.6f);
    SetGuiSizes();
}

void DrivingHud::EnableManualShifting() {
    if (mc_.carController) mc_.carController->automaticGear = false;
    mc_.widgets.SetShown("manualGearShiftingParent", true);
    mc_.widgets.SetColor("ManualButton", kActivated);
    mc_.widgets.SetColor("AutomaticButton", kDefault);
}
void DrivingHud::EnableAutomaticShifting() {
    if (mc_.carController) mc_.carController->automaticGear = true;
    mc_.widgets.SetShown("manualGearShiftingParent", false);
    mc_.widgets.SetColor("AutomaticButton", kActivated);
    mc_.widgets.SetColor("ManualButton", kDefault);
}
void DrivingHud::ManualShiftingButton() {
    EnableManualShifting();
    Prefs::SetInt("CurrentGearShiftingType", 1);
}
void DrivingHud::AutomaticShiftingButton() {
    EnableAutomaticShifting();
    Prefs::SetInt("CurrentGearShiftingType", 0);
}

void DrivingHud::GearUp() {
    VehicleController* c = mc_.carController;
    if (!c || c->currentGear >= c->totalGears() - 1 || c->changingGear) return;
    c->ChangeGear(c->direction == -1 ? 0 : c->currentGear + 1);
}
void DrivingHud::GearDown() {
    VehicleController* c = mc_.carController;
    if (!c || c->currentGear < 0) return;
    c->ChangeGear(c->currentGear - 1);
}

void DrivingHud::EnableHeadLights() {
    if (TheManager::headLightsParent) TheManager::headLightsParent->SetActive(true);
    mc_.widgets.SetColor("headLightButton", {0.55f, 0.45f, 0.2f, 0.9f});  // lit: warm, off: grey
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(mc_.currentCameraMode == "TPS");
    mc_.headLightsOn = true;
    mc_.widgets.SetShown("headlightsOnObject", true);
    mc_.widgets.SetShown("headlightsOffObject", false);
}
void DrivingHud::DisableHeadLights() {
    if (TheManager::headLightsParent) TheManager::headLightsParent->SetActive(false);
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(false);
    mc_.widgets.SetColor("headLightButton", {0.2f, 0.2f, 0.22f, 0.8f});
    mc_.headLightsOn = false;
    mc_.widgets.SetShown("headlightsOnObject", false);
    mc_.widgets.SetShown("headlightsOffObject", true);
}
void DrivingHud::HeadLightsButton() { mc_.headLightsOn ? DisableHeadLights() : EnableHeadLights(); }

void DrivingHud::AbsButton() {
    VehicleController* c = mc_.carController;
    if (!c) return;
    const bool was = c->ABS;
    c->ABS = !c->ABS;
    mc_.widgets.SetShown("absOffObject", was);
    mc_.widgets.SetShown("absOnObject", !was);
}
void DrivingHud::EspButton() {
    VehicleController* c = mc_.carController;
    if (!c) return;
    const bool was = c->ESP;
    c->ESP = !c->ESP;
    c->TCS = !c->TCS;
    mc_.widgets.SetShown("espOffObject", was);
    mc_.widgets.SetShown("espOnObject", !was);
}
void DrivingHud::DriftGripButton() {
    TheManager::driftExtremeMode = !TheManager::driftExtremeMode;
    TheManager::driftMode = !TheManager::driftMode;
    ApplyTyreMode();
    mc_.widgets.SetShown("driftOnObject", TheManager::driftExtremeMode);
    mc_.widgets.SetShown("gripOnObject", !TheManager::driftExtremeMode);
}

void DrivingHud::ApplyTyreMode() {
    VehicleController* c = mc_.carController;
    if (!c) return;
    for (WheelCollider* w : {c->frontWheel, c->rearWheel}) {
        if (!w) continue;
        auto it = stock_.find(w);
        if (it == stock_.end()) it = stock_.emplace(w, Stock{w->forwardFriction, w->sidewaysFriction, w->forceAppPointDistance}).first;
        if (TheManager::driftMode) {
            w->forwardFriction.extremumSlip = 0.25f, w->forwardFriction.extremumValue = 1;
            w->forwardFriction.asymptoteSlip = 0.8f, w->forwardFriction.asymptoteValue = 0.5f;
            w->sidewaysFriction.extremumSlip = 0.4f, w->sidewaysFriction.extremumValue = 1;
            w->sidewaysFriction.asymptoteSlip = 0.5f, w->sidewaysFriction.asymptoteValue = 0.75f;
            w->forceAppPointDistance = mathf::Clamp(w->forceAppPointDistance, 0.1f, 1);
        } else {
            w->forwardFriction = it->second.forward;
            w->sidewaysFriction = it->second.sideways;
            w->forceAppPointDistance = it->second.forceApp;
        }
    }
}

void DrivingHud::ResetCarInputs() {
    if (VehicleController* c = mc_.carController) {
        c->gasInput = c->steerInput = c->handbrakeInput = c->brakeInput = 0;
        c->boostInput = 1;
    }
    if (mc_.touch) mc_.touch->ResetInputs();  // the on-screen pedals, arrows, wheel and handbrake too
    TheManager::SetActiveLensFlares(false);
    TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
    if (!TheManager::driftExtremeMode) {
        TheManager::driftMode = false;
        ApplyTyreMode();
    }
}

void DrivingHud::EnableCarSounds(bool enabled) { TheManager::EnableCarSounds(enabled); }

void DrivingHud::CrashedCar(float) { PlayCrashHuman(); }

void DrivingHud::PlayCrashHuman() {
    if (!mc_.effectAudioSource || mc_.crashHumanClips.empty()) return;
    static std::mt19937 pick(11);
    const int i = static_cast<int>(pick() % mc_.crashHumanClips.size());
    mc_.effectAudioSource->PlayOneShot(mc_.crashHumanClips[i]);
}

void DrivingHud::ExtraNos(float driftScoreOnShow) {
    VehicleController* c = mc_.carController;
    if (!c) return;
    nosDif = TheManager::maxNosTank - c->nosAmount;
    if (nosDif <= 0) return;
    extraNos = mathf::Clamp(driftScoreOnShow * 0.5f, 0, nosDif);
    mc_.widgets.SetText("ExtraNosText", "+" + FormatN0(extraNos));
    c->nosAmount += extraNos;
    mc_.widgets.FadeIn("extraNosLabel");
}

void DrivingHud::SaveCurrentValues() {
    const std::string car = TheManager::currentCarID;
    Prefs::SetFloat("DriveKM", startedDriveKM + driveKM);
    Prefs::SetFloat(car + "TotalDrive", startedCarDriveKM + driveKM);
    Prefs::SetFloat(car + "TotalDrift", startedDriftKM + driftKM);
    Prefs::SetFloat(car + "TotalJump", startedJumpKM + jumpKM);
}

}  // namespace nl
