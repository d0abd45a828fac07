// The performance model: a car's stock values raised by its upgrade levels, set on the vehicle
// controller for the world and normalised for the garage's bars.
#include "car/car_hub.h"
#include "car/car_records.h"
#include "car/controller_link.h"
#include "engine/resources.h"
#include "profile/prefs.h"

namespace nl {

// All of these are static, so there is one working set of figures, belonging to the car named by
// currentCarID. Working out another car's values overwrites it.
int CarHub::currentEngineLevel = 0, CarHub::currentTransmissionLevel = 0, CarHub::currentTurboLevel = 0,
    CarHub::currentTireLevel = 0, CarHub::currentSuspensionLevel = 0, CarHub::currentChassisLevel = 0;
float CarHub::engineTorqueToSet = 0, CarHub::maxSpeedToSet = 0, CarHub::steerHelperToSet = 0,
      CarHub::gearDelayToSet = 0, CarHub::turboToSet = 0;
// Starts at 1 and not 0 because VehicleController::ApplySurface divides its extra drag by this
// value.
float CarHub::currentOffroadAbility = 1;
float CarHub::transmissionBarMultiplier = 0;
float CarHub::normalizedTorque = 0, CarHub::normalizedHandling = 0, CarHub::normalizedOffroad = 0;
float CarHub::maxNosTank = 100;
std::string CarHub::currentDriveline;

// Puts back the same values the definitions above start with. The car id, type, fuel type and
// weight are not touched here.
void CarHub::ResetPerformance() {
    currentEngineLevel = currentTransmissionLevel = currentTurboLevel = 0;
    currentTireLevel = currentSuspensionLevel = currentChassisLevel = 0;
    engineTorqueToSet = maxSpeedToSet = steerHelperToSet = gearDelayToSet = turboToSet = 0;
    currentOffroadAbility = 1;
    transmissionBarMultiplier = 0;
    normalizedTorque = normalizedHandling = normalizedOffroad = 0;
    maxNosTank = 100;
    currentDriveline.clear();
}

// Reads the saved levels under keys made of the car id plus a suffix, so currentCarID must be set
// first.
void CarHub::GetCurrentPerformanceValues() {
    const std::string& id = currentCarID;
    currentEngineLevel = Prefs::GetIntIn(id + "CurrentEngineLevel", 0, kMaxUpgradeLevel);
    currentTransmissionLevel = Prefs::GetIntIn(id + "CurrentTransmissionLevel", 0, kMaxUpgradeLevel);
    currentTurboLevel = Prefs::GetIntIn(id + "CurrentTurboLevel", 0, kMaxUpgradeLevel);
    currentTireLevel = Prefs::GetIntIn(id + "CurrentTireLevel", 0, kMaxUpgradeLevel);
    currentSuspensionLevel = Prefs::GetIntIn(id + "CurrentSuspensionLevel", 0, kMaxUpgradeLevel);
    currentChassisLevel = Prefs::GetIntIn(id + "CurrentChassisLevel", 0, kMaxUpgradeLevel);
}

// Assigns and never adds, which is what makes a repeated calculation start again from stock
// instead of stacking upgrades.
void CarHub::GetStockPerformanceValues() {
    const StockCarProperties& p = LoadStockCarProperties(currentCarID);
    engineTorqueToSet = p.stockTorque;
    maxSpeedToSet = p.stockTopSpeed;
    steerHelperToSet = p.stockHandling;
    gearDelayToSet = p.stockGearDelay;
    currentOffroadAbility = p.stockOffroadAbility;
    currentCarType = p.carType;
    currentFuelType = p.fuelType;
    currentWeight = p.weight;
}

// Adds to what GetStockPerformanceValues left; the public operations always pair the two.
void CarHub::GetPerformanceValues() {
    GetCurrentPerformanceValues();
    float E = static_cast<float>(currentEngineLevel), T = static_cast<float>(currentTransmissionLevel),
          U = static_cast<float>(currentTurboLevel), W = static_cast<float>(currentTireLevel),
          S = static_cast<float>(currentSuspensionLevel);
    // This line and the next assign outright. The lines after them add to or subtract from the
    // stock figure already in the variable.
    transmissionBarMultiplier = T * 0.01f;
    turboToSet = U / 14.0f;
    // Transmission upgrades shorten the delay: level 3 takes 0.2 off the stock figure.
    gearDelayToSet = gearDelayToSet - T / 15.0f;
    steerHelperToSet = steerHelperToSet + (W / 35.0f + S / 30.0f);
    // Engine level 2, tire level 3 and turbo level 1 add 360 + 3 + 40 = 403 to the stock torque.
    engineTorqueToSet = engineTorqueToSet + (E * 180.0f + W) + U * 40.0f;
    maxSpeedToSet = maxSpeedToSet + (E * 4.0f + W) + T + U;
    currentOffroadAbility = currentOffroadAbility + (W / 20.0f + S / 30.0f);
}

void CarHub::SetCarPerformance() {
    GetStockPerformanceValues();
    GetPerformanceValues();
    // The statics are already up to date here, so without a controller the call still refreshes
    // the figures.
    if (!carController) return;
    // Torque is handed over divided by 1.3: a computed 650 arrives as 500.
    controller_link::SetPerformance(
        carController, {engineTorqueToSet / 1.3f, maxSpeedToSet, steerHelperToSet, gearDelayToSet, turboToSet,
                        5000.0f, currentTurboLevel > 0});
    if (carKeeper && carKeeper->updateEnginePitch) {
        // The level is used directly as an index, so level 3 needs at least four pitch entries.
        // The other performance values have already been passed on when this throws.
        if (currentEngineLevel < 0 || currentEngineLevel >= static_cast<int>(carKeeper->enginePitch.size()))
            throw ContentError(Resources::ContentRoot() + "/CarPlexas/" + currentCarID +
                               "_Car.json: CarKeeper field \"enginePitch\" has " +
                               std::to_string(carKeeper->enginePitch.size()) + " entries, engine level " +
                               std::to_string(currentEngineLevel) + " needs one");
        controller_link::SetMaxEnginePitch(carController, carKeeper->enginePitch[currentEngineLevel]);
    }
}

void CarHub::GetNormalizedPerformanceValues(bool) {
    GetStockPerformanceValues();
    GetPerformanceValues();
    normalizedHandling = steerHelperToSet;
    normalizedOffroad = (currentOffroadAbility - 0.9f) / 3.0f;
    // With transmission level 3, top speed 240 and turbo level 5 this gives 0.02 + 0.5 + 0.05 =
    // 0.57. Nothing clamps the result to 0..1.
    normalizedTorque = transmissionBarMultiplier / 1.5f +
                       ((maxSpeedToSet - 140.0f) / 200.0f + static_cast<float>(currentTurboLevel) / 100.0f);
    currentDriveline = defaultDrivelineTransmission();
}

// Depends on the transmission level already being loaded. Levels 0 and 1 give FWD, 2 to 9 give
// RWD, and 10 upwards gives AWD.
std::string CarHub::defaultDrivelineTransmission() {
    if (currentTransmissionLevel < 2) return "FWD";
    if (currentTransmissionLevel > 9) return "AWD";
    return "RWD";
}

void CarHub::RefillNOSTank() {
    if (carController) controller_link::SetNosAmount(carController, maxNosTank);
}

}  // namespace nl
