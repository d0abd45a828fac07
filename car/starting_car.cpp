/*
 * Decides which car the profile drives and fills in the stored keys a car needs. EnsureStartingCar
 * runs first on a new profile and writes the settings, the owned car and its set-up in one
 * transaction. From then on SelectedCarID turns the stored selection into an ID that can be
 * loaded, using IsCarOwned as its last check. All state lives in Prefs, except the hub's current
 * car ID, which is set once the transaction has succeeded.
 */
#include "car/starting_car.h"

#include "car/car_hub.h"
#include "car/car_records.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "profile/prefs.h"

namespace nl {

void WriteCarSetUpValues(const StockCarProperties& scp) {
    // Each key is the car ID followed by a suffix, so car "010" stores its body paint under
    // "010CurrentBodyColor". CarHub builds the same names when it reads them, so a suffix must
    // change in both places.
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
    // With "000" CarHub::SetPartColors keeps the body colour; another value makes it paint with
    // the vinyl colour instead.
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

// The empty ID is refused before the store is asked, so a value under an empty key cannot count as
// a car.
bool IsCarOwned(const std::string& carID) { return !carID.empty() && Prefs::GetInt(carID) == 1; }

std::string SelectedCarID() {
    const std::string stored = Prefs::GetString("CurrentCarID");
    // A plain ID only: the value becomes part of a content path.
    const bool plain = !stored.empty() && stored.find_first_of("/\\.") == std::string::npos;
    // The checks run from cheapest to last resort and the first failure supplies the reason, so
    // the template is looked up only for an ID already found plain. An ID such as "a/b" stops at
    // the first test.
    std::string why;
    if (!plain)
        why = stored.empty() ? "is empty" : "is not a car ID";
    else if (!Resources::TryLoad("CarPlexas/" + stored + "_Car"))
        why = "names no car template";
    else if (!IsCarOwned(stored))
        why = "names a car that is not owned";
    if (why.empty()) return stored;
    LogError("profile " + Prefs::Path() + ": \"CurrentCarID\" (\"" + stored + "\") " + why +
             "; using the starting car \"" + kStartingCarID + "\"");
    return kStartingCarID;
}

bool EnsureStartingCar() {
    if (Prefs::GetInt("GameStatus") != 0) return false;
    // Read before writing anything, so broken content leaves the profile as it was.
    const StockCarProperties& scp = LoadStockCarProperties(kStartingCarID);
    const bool stored = Prefs::Transaction([&] {
        Prefs::SetInt("CurrentGraphicsLevel", 1);
        Prefs::SetString("DistanceUnit", "KM");
        Prefs::SetFloat("AudioVolume", 1.0f);
        Prefs::SetFloat("CarViewDistanceMultiplier", 1.0f);
        Prefs::SetString("CurrentCarID", kStartingCarID);
        Prefs::SetInt(kStartingCarID, 1);
        WriteCarSetUpValues(scp);
        Prefs::SetInt("GameStatus", 1);
        return true;
    });
    // Set after the commit, so a failed transaction leaves the hub's selection unchanged and the
    // function returns false.
    if (stored) CarHub::currentCarID = kStartingCarID;
    return stored;
}

}  // namespace nl
