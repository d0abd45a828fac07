#pragma once
// The driving HUD and the driving buttons: speed, gear, rev needle, top-speed record, distance driven,
// wallet, units, HUD size, gear shifting, head lights, ABS/ESP, drift or grip tyres, neutral inputs,
// car sounds, crash voice, NOS top-up and the saved driving totals.
#include <string>

#include "engine/math.h"
#include "world/hud/wallet_count.h"

namespace nl {

struct WorldState;
class TouchControls;
class TyreGrip;

class DrivingHud {
public:
    DrivingHud(WorldState& world, TouchControls& touch, TyreGrip& tyres)
        : world_(world), touch_(touch), tyres_(tyres) {}

    float topSpeed = 0;  // the car's record; its best jump is the world's (WorldState::bestJump)
    float driveKM = 0, driftKM = 0, jumpKM = 0;
    float startedDriveKM = 0, startedCarDriveKM = 0, startedDriftKM = 0, startedJumpKM = 0;
    Vec3 lastCarPosition, currentCarPosition;
    float nosDif = 0, extraNos = 0;
    float revNeedle = 0;  // the needle's angle, degrees

    void Start();  // reads the records and totals of this car
    void Update();  // top speed, speed, gear, rev needle
    void UpdateDriveKM();
    void UpdateTopBar();
    // As UpdateTopBar, but the figures count up to the stored values (a pickup just added to them).
    void CountTopBar();
    void UseKM();
    void UseMile();
    void SetGuiSizes();
    void SetGuiSizeValue(float slider);
    void EnableManualShifting();
    void EnableAutomaticShifting();
    void ManualShiftingButton();
    void AutomaticShiftingButton();
    void GearUp();
    void GearDown();
    void EnableHeadLights();
    void DisableHeadLights();
    void HeadLightsButton();
    void AbsButton();
    void EspButton();
    void DriftGripButton();
    void ApplyTyreMode();
    void ResetCarInputs();
    void KeepCarSamePlace();
    void EnableCarSounds(bool enabled);
    void CrashedCar(float intensity);
    void PlayCrashHuman();
    void ExtraNos(float driftScoreOnShow);
    void SaveCurrentValues();
    void RefreshPauseTotals();

    // The rev needle's angle for an engine speed: rpm / -100, held to -46..0.
    static float NeedleAngle(float rpm);
    static std::string SpeedText(float kmh, float mileMultiplier);
    static std::string GearText(int gear, int direction);
    // "HUD scale" of a stored "GuiSizeMultiplier".
    static float GuiScale(float g) { return (g * 0.2f + 1) * 0.95f; }

private:
    // One unit system for the hub, the HUD's unit labels, the store and the unit buttons.
    struct Units {
        const char* speed;        // "KPH" or "MPH"
        const char* distance;     // "KM" or "MI"
        float mileMultiplier;     // shown = km or km/h x this
        const char* stored;       // "DistanceUnit": "KM" or "Mile"
        const char* chosenButton;  // lit
        const char* otherButton;   // dimmed
    };
    void UseUnits(const Units& u);

    void ShowWallet();
    // The records line ("BEST 130 KPH   JUMP 12 m"), as the records stand now.
    void ShowRecords();
    float shownJump_ = -1;  // the best jump the records line shows

    WorldState& world_;
    TouchControls& touch_;
    TyreGrip& tyres_;
    WalletCount cash_, diamonds_;
};

}  // namespace nl
