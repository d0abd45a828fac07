/*
 * Moves per-car settings from keys that start with the car key to keys that start with the profile
 * name. The public entry walks the profiles and their cars, builds a car key from an ID and a
 * number, and hands it to RepairCar, which joins it with each suffix in the tables below. There is
 * one table per Prefs value kind, plus one whose keys get a fixed value instead of a copy. The
 * unprefixed keys are read and left in place, so a second run overwrites the prefixed ones again.
 */
#include "profile/update_game.h"

#include <string>
#include <vector>

#include "profile/prefs.h"

namespace nl {

namespace {

// A suffix belongs in the table of the kind its value is stored as, whatever its name suggests:
// the IDs here are strings, even where they look like numbers.
const char* const kTextSuffixes[] = {
    "CurrentBackBumperID",
    "CurrentFrontBumperID",
    "CurrentHoodID",
    "CurrentSidePanelID",
    "CurrentWideBodyID",
    "CurrentSpoilerID",
    "CurrentRoofScoopID",
    "CurrentLedID",
    "CurrentBarID",
    "CurrentTireSizeID",
    "CurrentTireType",
    "CurrentRimID",
    "CurrentRimType",
    "CurrentTireSideID",
    "CurrentVinylType",
    "CurrentVinylName",
    "CurrentBuildType",
    "CurrentFrontWindowStickerType",
    "CurrentBackWindowStickerType",
    "CurrentSideWindowStickerType",
};

// ElectricLevel stands alone; the other levels come as a Current and a Stock entry for the same
// twelve parts.
const char* const kIntSuffixes[] = {
    "ElectricLevel",        "CurrentEngineLevel",     "CurrentTransmissionLevel", "CurrentGearLevel",
    "CurrentNOSLevel",      "CurrentTurboLevel",      "CurrentSuperchargerLevel", "CurrentSteeringLevel",
    "CurrentTireLevel",     "CurrentSuspensionLevel", "CurrentBrakeLevel",        "CurrentECULevel",
    "CurrentFuelTankLevel", "StockEngineLevel",       "StockTransmissionLevel",   "StockGearLevel",
    "StockNOSLevel",        "StockTurboLevel",        "StockSuperchargerLevel",   "StockSteeringLevel",
    "StockTireLevel",       "StockSuspensionLevel",   "StockBrakeLevel",          "StockECULevel",
    "StockFuelTankLevel",
};

// A part with a Softness entry also has a Metallic one here and a Color one in the next table, so
// a new painted part needs all three.
const char* const kFloatSuffixes[] = {
    "StockTorque",
    "StockTopSpeed",
    "StockHandling",
    "StockGearDelay",
    "CurrentVinylSoftness",
    "CurrentVinylMetallic",
    "CurrentSpoilerSoftness",
    "CurrentHoodSoftness",
    "CurrentRoofSoftness",
    "CurrentRoofScoopSoftness",
    "CurrentTrunkLidSoftness",
    "CurrentWideBodySoftness",
    "CurrentRearBumperSoftness",
    "CurrentFrontBumperSoftness",
    "CurrentDoorsSoftness",
    "CurrentSideSkirtsSoftness",
    "CurrentHoodInletSoftness",
    "CurrentCaliperSoftness",
    "CurrentBarSoftness",
    "CurrentSpoilerMetallic",
    "CurrentHoodMetallic",
    "CurrentRoofMetallic",
    "CurrentRoofScoopMetallic",
    "CurrentTrunkLidMetallic",
    "CurrentWideBodyMetallic",
    "CurrentRearBumperMetallic",
    "CurrentFrontBumperMetallic",
    "CurrentDoorsMetallic",
    "CurrentSideSkirtsMetallic",
    "CurrentHoodInletMetallic",
    "CurrentCaliperMetallic",
    "CurrentBarMetallic",
    "CurrentRimSoftness",
    "CurrentRimMetallic",
    "CurrentWeight",
    "CurrentSuspensionHeight",
    "CurrentCamber",
    "CurrentCarAttraction",
    "CurrentCarPointMultiplier",
    "StockCarViewDistance",
};

const char* const kColorSuffixes[] = {
    "CurrentRearBumperColor",  "CurrentFrontBumperColor", "CurrentSideSkirtsColor", "CurrentWideBodyColor",
    "CurrentDoorsColor",       "CurrentHoodColor",        "CurrentRoofColor",       "CurrentTrunkLidColor",
    "CurrentSpoilerColor",     "CurrentHoodInletColor",   "CurrentRoofScoopColor",  "CurrentCaliperColor",
    "CurrentLedColor",         "CurrentBarColor",         "CurrentRimColor",        "CurrentVinylColor",
    "CurrentFrontWindowColor", "CurrentRearWindowColor",  "CurrentSideWindowColor", "CurrentFrontLightColor",
    "CurrentRearLightColor",
};

// These are not copied: the prefixed key is set to "000" and its earlier value is lost.
const char* const kResetSuffixes[] = {
    "CurrentFrontWindowStickerID",
    "CurrentRearWindowStickerID",
    "CurrentSideWindowStickerID",
};

// carKey is the ID joined to the number, without the profile. For profile "P1" and car key "Car2",
// "Car2CurrentHoodID" is read and "P1Car2CurrentHoodID" written. Nothing checks that the source
// key exists, so whatever the getter returns replaces the prefixed value.
void RepairCar(const std::string& profile, const std::string& carKey) {
    const std::string to = profile + carKey;
    for (const char* s : kTextSuffixes) Prefs::SetString(to + s, Prefs::GetString(carKey + s));
    for (const char* s : kIntSuffixes) Prefs::SetInt(to + s, Prefs::GetInt(carKey + s));
    for (const char* s : kFloatSuffixes) Prefs::SetFloat(to + s, Prefs::GetFloat(carKey + s));
    for (const char* s : kColorSuffixes) Prefs::SetColor(to + s, Prefs::GetColor(carKey + s));
    for (const char* s : kResetSuffixes) Prefs::SetString(to + s, "000");
}

}  // namespace

void UpdateGame::UpdateCareerCurrentCarBug() {
    for (size_t p = 0; p < Prefs::GetStringArray("PlayerNames").size(); ++p) {
        const std::string profile = Prefs::GetStringArray("PlayerNames")[p];
        // An empty name would copy each key onto itself, and a key kept under another kind than the
        // copy reads it with would be overwritten with zero: there is nothing to repair, so skip it.
        if (profile.empty()) continue;
        // The ID and number lists are parallel: index j in both describes one car. With IDs {"A",
        // "B"} and numbers {"1"}, only "A1" is repaired.
        for (size_t j = 0; j < Prefs::GetStringArray(profile + "MyCarsID").size(); ++j) {
            std::vector<std::string> numbers = Prefs::GetStringArray(profile + "MyCarsNo");
            if (j >= numbers.size()) continue;  // no number, so no car key to copy from
            // The number is joined as text, so "1" and "01" would name different cars.
            RepairCar(profile, Prefs::GetStringArray(profile + "MyCarsID")[j] + numbers[j]);
        }
    }
}

}  // namespace nl
