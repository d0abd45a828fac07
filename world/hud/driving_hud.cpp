/*
 * Shows the car's state on the dashboard and keeps the driving records and totals. Start loads the
 * stored totals as a base, the drive counts this session's distance separately, and
 * SaveCurrentValues writes base plus session. Distances and speeds stay in kilometres throughout;
 * the mile multiplier is applied only when text is made. The remaining methods answer buttons:
 * each changes the car or a setting and then the widgets that show it.
 */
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
#include "engine/strings.h"
#include "engine/time.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/hud/tyre_grip.h"
#include "world/replay/run_replay.h"
#include "world/touch/touch_controls.h"
#include "world/world_state.h"

namespace nl {

// One degree per 100 rpm, turning negative: 3000 rpm gives -30, and from 4600 rpm the needle rests
// at -46.
float DrivingHud::NeedleAngle(float rpm) { return mathf::Clamp(rpm / -100.0f, -46, 0); }

std::string DrivingHud::SpeedText(float kmh, float mileMultiplier) {
    // The absolute value keeps a minus sign off the display when the speed is negative.
    return FormatF0(std::fabs(kmh * mileMultiplier));
}

std::string DrivingHud::GearText(int gear, int direction) {
    // Gears count from 0, so gear 0 reads "1". Any direction other than 1 reads "R".
    return direction == 1 ? std::to_string(gear + 1) : "R";
}

void DrivingHud::Start() {
    const std::string car = TheManager::currentCarID;
    topSpeed = Prefs::GetFloat(car + "TopSpeed");
    world_.bestJump = Prefs::GetFloat(car + "BestJump");
    startedDriveKM = Prefs::GetFloat("DriveKM");
    startedCarDriveKM = Prefs::GetFloat(car + "TotalDrive");
    startedDriftKM = Prefs::GetFloat(car + "TotalDrift");
    startedJumpKM = Prefs::GetFloat(car + "TotalJump");
    // Both positions start at the car, so the first measured step does not count the way from the
    // map's origin.
    if (SceneObject* c = world_.Car()) lastCarPosition = currentCarPosition = c->transform.position();
    ShowRecords();
}

void DrivingHud::ShowRecords() {
    // Remembers the jump that is on screen. Update compares it with the world's value and redraws
    // the label only after a change made elsewhere.
    shownJump_ = world_.bestJump;
    world_.widgets.ShowText("recordsLabel", TextId("world.hud.records"),
                            {{"speed", FormatN0(topSpeed * world_.mileMultiplier)},
                             {"unit", TheManager::currentSpeedUnit},
                             {"jump", FormatN0(shownJump_)}});
}

void DrivingHud::Update() {
    // Unscaled time lets the wallet finish counting while game time is slowed or stopped.
    if (cash_.counting() || diamonds_.counting()) {
        cash_.Advance(Time::unscaledDeltaTime);
        diamonds_.Advance(Time::unscaledDeltaTime);
        ShowWallet();
    }
    VehicleController* c = world_.carController;
    if (!c) return;
    const float v = c->speed;
    // A record must beat both 100 and the stored value. Replays are left out, so watching a run
    // cannot set one.
    if (v > 100 && v > topSpeed && !RunReplay::Showing()) {
        if (!world_.widgets.ShownSelf("topSpeedParent")) world_.widgets.FadeIn("topSpeedParent");
        topSpeed = v;
        world_.widgets.ShowText(
            "topSpeedLabel", TextId("world.hud.topSpeed"),
            {{"speed", FormatN0(topSpeed * world_.mileMultiplier)}, {"unit", TheManager::currentSpeedUnit}});
        // Saved at once in the car's own unit, without the mile multiplier, so a change of units
        // does not alter the record.
        Prefs::SetFloat(TheManager::currentCarID + "TopSpeed", topSpeed);
        ShowRecords();
    }
    if (world_.bestJump != shownJump_) ShowRecords();
    world_.widgets.SetText("speedLabel", SpeedText(v, world_.mileMultiplier));
    world_.widgets.SetText("gearLabel", GearText(c->currentGear, c->direction));
    revNeedle = NeedleAngle(c->engineRPM);
    if (SceneObject* needle = world_.widgets.Find("rpmArrowGui"))
        needle->transform.SetLocalRotation(Quat::Euler(0, 0, revNeedle));
    // The needle's range becomes a fill from 0 to 1: 2300 rpm gives -23 and half a bar.
    if (SceneObject* bar = world_.widgets.Find("revBar"))
        if (auto* s = bar->GetComponent<UiSprite>()) s->fillAmount = -revNeedle / 46.0f;
    // Shows this session's distance only; the stored total is not added.
    world_.widgets.SetText("distanceLabel",
                           FormatN2((driveKM)*world_.mileMultiplier) + " " + TheManager::currentDistanceUnit);
}

void DrivingHud::UpdateDriveKM() {
    SceneObject* car = world_.Car();
    if (!car) return;
    currentCarPosition = car->transform.position();
    const float d = Vec3::Distance(lastCarPosition, currentCarPosition);
    // A step of 25 m adds 0.025 km. A step that is not finite is skipped, because a single NaN
    // would spoil the total for good.
    if (std::isfinite(d) && !RunReplay::Showing()) driveKM += d / 1000.0f;
    // Moves on during a replay too, so the distance the car was carried is not added in one go
    // when the replay ends.
    lastCarPosition = currentCarPosition;
}

// Puts the stored amounts on screen at once, whereas CountTopBar lets the figures run to them over
// the next updates.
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
    world_.widgets.SetText("cashLabel", FormatN0(cash_.Shown()));
    world_.widgets.SetText("diamondLabel", FormatN0(diamonds_.Shown()));
}

void DrivingHud::RefreshPauseTotals() {
    world_.widgets.SetText("pauseDriveLabel", FormatN2(driveKM * world_.mileMultiplier));
    world_.widgets.SetText("pauseDriftLabel", FormatN2(driftKM * world_.mileMultiplier));
    world_.widgets.SetText("pauseJumpLabel", FormatN2(jumpKM * world_.mileMultiplier));
}

namespace {
// The highlight is deep enough that its white label reads (contrast above 3).
const Color kActivated{0.78f, 0.44f, 0.05f, 1}, kDefault{0.1f, 0.12f, 0.18f, 0.8f};
}

// Sets the multiplier in both places that hold it before any text is redrawn, since the totals and
// records below are formatted with it. The totals themselves stay in kilometres, so switching back
// and forth loses nothing.
void DrivingHud::UseUnits(const Units& u) {
    TheManager::currentSpeedUnit = u.speed;
    TheManager::currentDistanceUnit = u.distance;
    world_.mileMultiplier = TheManager::mileMultiplier = u.mileMultiplier;
    world_.widgets.SetText("KMLabel", u.distance);
    world_.widgets.SetText("KMHLabel", u.speed);
    Prefs::SetString("DistanceUnit", u.stored);
    world_.widgets.SetColor(u.chosenButton, kActivated);
    world_.widgets.SetColor(u.otherButton, kDefault);
    RefreshPauseTotals();
    ShowRecords();
}

void DrivingHud::UseKM() { UseUnits({"KPH", "KM", units::kKilometres, "KM", "kmButton", "mileButton"}); }

void DrivingHud::UseMile() { UseUnits({"MPH", "MI", units::kMiles, "Mile", "mileButton", "kmButton"}); }

void DrivingHud::SetGuiSizes() {
    const float g = Prefs::GetFloat("GuiSizeMultiplier", 0.95f);
    const float s = std::isfinite(g) ? GuiScale(mathf::Clamp(g, -0.6f, 0.4f)) : GuiScale(0.95f);
    for (const char* pivot : {"Speedometer", "StatusParent", "DistanceParent", "GpsCam"})
        if (SceneObject* o = world_.widgets.Find(pivot)) o->transform.SetLocalScale({s, s, s});
}

void DrivingHud::SetGuiSizeValue(float slider) {
    if (!std::isfinite(slider)) {  // a NaN stored here would size the HUD of every later game
        Log("SetGuiSizeValue: " + std::to_string(slider) + " is not a slider value from 0 to 1; the setting is kept");
        return;
    }
    // Moves the slider's 0 to 1 onto the stored range of -0.6 to 0.4, the same limits SetGuiSizes
    // clamps to. A slider at 0.5 stores -0.1.
    Prefs::SetFloat("GuiSizeMultiplier", slider - 0.6f);
    SetGuiSizes();
}

// Changes the car and the widgets but stores nothing. ManualShiftingButton adds the saved
// preference, so only the player's own choice is remembered.
void DrivingHud::EnableManualShifting() {
    if (world_.carController) world_.carController->automaticGear = false;
    world_.widgets.SetShown("manualGearShiftingParent", true);
    world_.widgets.SetColor("ManualButton", kActivated);
    world_.widgets.SetColor("AutomaticButton", kDefault);
}
void DrivingHud::EnableAutomaticShifting() {
    if (world_.carController) world_.carController->automaticGear = true;
    world_.widgets.SetShown("manualGearShiftingParent", false);
    world_.widgets.SetColor("AutomaticButton", kActivated);
    world_.widgets.SetColor("ManualButton", kDefault);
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
    VehicleController* c = world_.carController;
    // With five gears the top index is 4, so a request there is ignored, as is one made while a
    // change is still under way.
    if (!c || c->currentGear >= c->totalGears() - 1 || c->changingGear) return;
    // From reverse the next gear up is the first one, whatever currentGear holds.
    c->ChangeGear(c->direction == -1 ? 0 : c->currentGear + 1);
}
void DrivingHud::GearDown() {
    VehicleController* c = world_.carController;
    // In first gear, index 0, this still passes and asks for -1; below that there is nothing
    // further down.
    if (!c || c->currentGear < 0) return;
    c->ChangeGear(c->currentGear - 1);
}

void DrivingHud::EnableHeadLights() {
    if (TheManager::headLightsParent) TheManager::headLightsParent->SetActive(true);
    world_.widgets.SetColor("headLightButton", {0.55f, 0.45f, 0.2f, 0.9f});  // lit: warm, off: grey
    // The lens flares are lit only in the "TPS" camera mode, even though the lamps themselves are
    // on in every mode.
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(world_.currentCameraMode == "TPS");
    world_.headLightsOn = true;
    world_.widgets.SetShown("headlightsOnObject", true);
    world_.widgets.SetShown("headlightsOffObject", false);
}
void DrivingHud::DisableHeadLights() {
    if (TheManager::headLightsParent) TheManager::headLightsParent->SetActive(false);
    if (TheManager::headLensFlares) TheManager::headLensFlares->SetActive(false);
    world_.widgets.SetColor("headLightButton", {0.2f, 0.2f, 0.22f, 0.8f});
    world_.headLightsOn = false;
    world_.widgets.SetShown("headlightsOnObject", false);
    world_.widgets.SetShown("headlightsOffObject", true);
}
void DrivingHud::HeadLightsButton() { world_.headLightsOn ? DisableHeadLights() : EnableHeadLights(); }

void DrivingHud::AbsButton() {
    VehicleController* c = world_.carController;
    if (!c) return;
    // Keeps the state from before the switch: if it was on, the "off" widget is the one to show
    // now.
    const bool was = c->ABS;
    c->ABS = !c->ABS;
    world_.widgets.SetShown("absOffObject", was);
    world_.widgets.SetShown("absOnObject", !was);
}
void DrivingHud::EspButton() {
    VehicleController* c = world_.carController;
    if (!c) return;
    const bool was = c->ESP;
    c->ESP = !c->ESP;
    // Traction control is switched together with ESP, but the widgets follow ESP alone.
    c->TCS = !c->TCS;
    world_.widgets.SetShown("espOffObject", was);
    world_.widgets.SetShown("espOnObject", !was);
}
void DrivingHud::DriftGripButton() {
    TheManager::driftExtremeMode = !TheManager::driftExtremeMode;
    TheManager::driftMode = !TheManager::driftMode;
    ApplyTyreMode();
    world_.widgets.SetShown("driftOnObject", TheManager::driftExtremeMode);
    world_.widgets.SetShown("gripOnObject", !TheManager::driftExtremeMode);
}

void DrivingHud::ApplyTyreMode() { tyres_.ApplyTyreMode(); }

void DrivingHud::ResetCarInputs() {
    if (VehicleController* c = world_.carController) {
        c->gasInput = c->steerInput = c->handbrakeInput = c->brakeInput = 0;
        // Boost rests at 1, while the other inputs rest at 0.
        c->boostInput = 1;
    }
    touch_.ResetInputs();  // the on-screen pedals, arrows, wheel and handbrake too
    TheManager::SetActiveLensFlares(false);
    TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
    // Outside the extreme mode a drift setting left on is cleared and the tyres are set again. In
    // the extreme mode the player's choice is kept.
    if (!TheManager::driftExtremeMode) {
        TheManager::driftMode = false;
        ApplyTyreMode();
    }
}

void DrivingHud::EnableCarSounds(bool enabled) { TheManager::EnableCarSounds(enabled); }

void DrivingHud::CrashedCar(float) { PlayCrashHuman(); }

void DrivingHud::PlayCrashHuman() {
    if (!world_.effectAudioSource || world_.crashHumanClips.empty()) return;
    // The fixed seed gives the same order of clips in each run of the game. Being static, the
    // generator moves on from crash to crash instead of repeating its first pick.
    static std::mt19937 pick(11);
    const int i = static_cast<int>(pick() % world_.crashHumanClips.size());
    world_.effectAudioSource->PlayOneShot(world_.crashHumanClips[i]);
}

void DrivingHud::ExtraNos(float driftScoreOnShow) {
    VehicleController* c = world_.carController;
    if (!c) return;
    // The room left in the tank limits the gift. With a tank of 100 holding 80, a score of 60
    // offers 30 but adds 20. A full tank gets nothing and shows no label.
    nosDif = TheManager::maxNosTank - c->nosAmount;
    if (nosDif <= 0) return;
    extraNos = mathf::Clamp(driftScoreOnShow * 0.5f, 0, nosDif);
    world_.widgets.SetText("ExtraNosText", "+" + FormatN0(extraNos));
    c->nosAmount += extraNos;
    world_.widgets.FadeIn("extraNosLabel");
}

// Writes base plus session instead of adding to what is stored, so saving twice counts nothing
// twice: 120 km at the start and 3.5 driven give 123.5 each time. The current car must still be
// the one Start loaded, or its totals would go under another car's keys.
void DrivingHud::SaveCurrentValues() {
    const std::string car = TheManager::currentCarID;
    Prefs::SetFloat("DriveKM", startedDriveKM + driveKM);
    Prefs::SetFloat(car + "TotalDrive", startedCarDriveKM + driveKM);
    Prefs::SetFloat(car + "TotalDrift", startedDriftKM + driftKM);
    Prefs::SetFloat(car + "TotalJump", startedJumpKM + jumpKM);
}

}  // namespace nl
