#pragma once
// The showroom: every car template of "CarPlexas/" spawned at the turntable, exactly one shown at a
// time, browsed left and right. An owned car shows its saved look, one not owned its stock look.
#include <string>
#include <vector>

#include "engine/sequence.h"

namespace nl {

class MainGarageManager;
class SceneObject;
class StockCarProperties;
class CarKeeper;
class PartKeeperSimple;

class Showroom {
public:
    explicit Showroom(MainGarageManager& mg) : mg(mg) {}
    MainGarageManager& mg;

    std::vector<SceneObject*> cars;  // in the order the resource folder lists them
    int currentCarNumber = 0;        // index of the shown car
    int currentDirection = 1;        // +1 or -1: the browsing step of the arrows
    std::string currentCarID;        // ID of the shown car
    StockCarProperties* scp = nullptr;
    CarKeeper* carKeeper = nullptr;
    PartKeeperSimple* currentPartKeeper = nullptr;
    SceneObject* partsPivot = nullptr;
    bool garageLoaded = false;

    // Spawns every car and shows the selected one (an owned car; see SelectedCarID).
    void InstantiateCars();
    // Shows the car at currentCarNumber + currentDirection; false (nothing changes) past either end.
    bool UpdateShowingCar();
    // Shows the selected car again and points the hub's car references at it.
    void ShowSelectedCar();
    // The stock look of the shown car on the shared car materials.
    void UpdateMaterials();
    // The LED glow of the shown car from its keys.
    void UpdateCarLeds();
    // The saved look of the shown car (owned) on the shared car materials; the stock look otherwise.
    void ApplyStoredLook();

    bool shownOwned() const;
    SceneObject* shownCar() const;
    bool atFirst() const { return currentCarNumber <= 0; }
    bool atLast() const { return currentCarNumber + 1 >= static_cast<int>(cars.size()); }
    // Index of the car with this ID, or -1.
    int IndexOf(const std::string& carID) const;

    // Holds the shown car still for ten frames after a change.
    Sequence KeepCarSamePlace();

private:
    void PrepareCar(SceneObject* car, const std::string& file);
    void Show(int index);
};

}  // namespace nl
