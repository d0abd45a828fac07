#include "car/starting_car.h"

#include "car/car_hub.h"
#include "car/car_records.h"
#include "engine/math.h"
#include "profile/prefs.h"

namespace nl {

void WriteCarSetUpValues(const StockCarProperties& scp) {
    const std::string& id = scp.carID;
    const Color white = Color::White();
    Prefs::SetString(id + "CurrentSpoilerID", "010");
    Prefs::SetString(id + "CurrentRoofScoopID", "010");
    Prefs::SetString(id + "CurrentTireSizeID", scp.stockTireSizeID);
    Prefs::SetString(id + "CurrentTireType", "Standard");
    Prefs::SetString(id + "CurrentRimID", scp.stockRimID);
    for (const char* key :
         {"CurrentBodyColor", "CurrentHoodColor", "CurrentRoofColor", "CurrentSpoilerColor"})
        Prefs::SetColor(id + key, scp.stockColor);
    Prefs::SetColor(id + "CurrentCaliperColor", scp.stockCaliperColor);
    Prefs::SetString(id + "CurrentVinylType", "Camouflage");
    Prefs::SetString(id + "CurrentVinylName", "000");
    Prefs::SetColor(id + "CurrentVinylColor", white);
    Prefs::SetColor(id + "CurrentWindowStickerColor", white);
    Prefs::SetString(id + "CurrentWindowStickerID", "000");
    Prefs::SetString(id + "CurrentWindowStickerType", "First");
    Prefs::SetColor(id + "CurrentRimColor", scp.stockRimColor);
    Prefs::SetString(id + "CurrentTireSideID", "010");
    for (const char* key : {"CurrentBodySoftness", "CurrentSpoilerSoftness", "CurrentHoodSoftness",
                            "CurrentRoofSoftness", "CurrentCaliperSoftness"})
        Prefs::SetFloat(id + key, 0.97f);
    for (const char* key : {"CurrentBodyMetallic", "CurrentSpoilerMetallic", "CurrentHoodMetallic",
                            "CurrentRoofMetallic", "CurrentCaliperMetallic"})
        Prefs::SetFloat(id + key, 0.0f);
    Prefs::SetFloat(id + "CurrentRimSoftness", scp.stockRimSoftness);
    Prefs::SetFloat(id + "CurrentRimMetallic", scp.stockRimMetallic);
    Prefs::SetColor(id + "CurrentWindowColor", scp.stockWindowColor);
    Prefs::SetString(id + "CurrentBuildType", "Street");
    Prefs::SetFloat(id + "CurrentWeight", scp.weight);
    Prefs::SetFloat(id + "CurrentSuspensionHeightValue", scp.stockSuspensionHeight);
    Prefs::SetFloat(id + "CurrentCamberValue", scp.stockCamber);
    Prefs::SetFloat(id + "StockCarViewDistance", scp.stockCarViewDistance);
    Prefs::SetFloat(id + "CurrentCarPointMultiplier", scp.stockLevelPointMultiplier);
}

bool EnsureStartingCar() {
    if (Prefs::GetInt("GameStatus") != 0) return false;
    // Read before writing anything, so broken content leaves the profile as it was.
    const StockCarProperties& scp = LoadStockCarProperties("010");
    Prefs::SetInt("CurrentGraphicsLevel", 1);
    Prefs::SetString("DistanceUnit", "KM");
    Prefs::SetFloat("AudioVolume", 1.0f);
    Prefs::SetFloat("CarViewDistanceMultiplier", 1.0f);
    Prefs::SetString("CurrentCarID", "010");
    Prefs::SetInt("010", 1);
    CarHub::currentCarID = "010";
    WriteCarSetUpValues(scp);
    Prefs::SetInt("GameStatus", 1);
    return true;
}

}  // namespace nl
