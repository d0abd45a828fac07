/*
 * Spawns the car templates at the turntable, keeps one of them active and dresses it.
 * InstantiateCars builds the list, passing each spawn through PrepareCar; after that
 * UpdateShowingCar steps along the list and ShowSelectedCar jumps back to the selected car, both
 * by way of Show. Show points this object's fields and the TheManager statics at the new car, then
 * applies its look and LED glow and starts the sequence that stills its body. The cars share their
 * materials, so a look has to be written again at every change of car.
 */
#include "garage/showroom.h"

#include "car/car_records.h"
#include "car/controller_link.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "garage/main_garage_manager.h"
#include "profile/prefs.h"
#include "hub/the_manager.h"
#include "props/lamp_effects.h"

namespace nl {

namespace {
const char* const kFolder = "CarPlexas/";
}

bool Showroom::shownOwned() const { return IsCarOwned(currentCarID); }

// Null while the list is empty: currentCarNumber is then 0 and fails the upper bound.
SceneObject* Showroom::shownCar() const {
    return currentCarNumber >= 0 && currentCarNumber < static_cast<int>(cars.size()) ? cars[currentCarNumber]
                                                                                     : nullptr;
}

// When two templates carry the same ID, the first in the list wins.
int Showroom::IndexOf(const std::string& carID) const {
    for (size_t i = 0; i < cars.size(); ++i)
        if (auto* p = cars[i]->GetComponent<StockCarProperties>(); p && p->carID == carID)
            return static_cast<int>(i);
    return -1;
}

// Turns a fresh spawn into an exhibit. It relies on InstantiateCars having checked for the three
// components, and must run once per spawn, since each call halves the suspension and adds another
// LED projector. It leaves TheManager's car references at this car, so after the spawning loop
// they name the last one until Show sets them again.
void Showroom::PrepareCar(SceneObject* car, const std::string& file) {
    auto* record = car->GetComponent<StockCarProperties>();
    auto* keeper = car->GetComponent<CarKeeper>();
    auto* parts = car->GetComponent<PartKeeperSimple>();
    VehicleController* controller = controller_link::Find(car);
    TheManager::carController = controller;
    TheManager::carObject = car;
    TheManager::EnableCarSounds(false);
    if (controller) {
        WheelCollider* front = controller_link::FrontWheel(controller);
        WheelCollider* rear = controller_link::RearWheel(controller);
        if (front && rear) {
            // Read from the wheels as spawned, before Show fits a stored look, so these are the
            // template's own axle positions.
            record->stockFrontPositionX = front->transform->localPosition().x;
            record->stockRearPositionX = rear->transform->localPosition().x;
            TheManager::stockFrontPositionX = record->stockFrontPositionX;
            TheManager::stockRearPositionX = record->stockRearPositionX;
        }
        // Scales the template's value in place: 0.2 becomes 0.1, and a second pass would make it
        // 0.05.
        for (WheelCollider* w : {front, rear})
            if (w) w->suspensionDistance *= 0.5f;
        controller->steerInput = 0;
        controller->canControl = false;
    }
    // On show, not driven: the turntable turns the car, the body follows its transform.
    if (auto* rb = car->GetComponent<Rigidbody>()) {
        rb->isKinematic = true;
        rb->constraints = FreezePositionX | FreezePositionZ;
    }
    // The world's collision dispatcher has nothing to do in the showroom.
    for (auto& c : car->components())
        if (c->typeName() == "CarCollision") c->SetEnabled(false);
    if (auto* flares = car->GetComponent<LensFlaresArray>()) {
        for (SceneObject* g : {flares->reverselights, flares->brakelights, flares->indicators})
            if (g) g->SetActive(false);
        // Lamps lit: the car stands in a dark room, head and tail lamps show its face and its back.
        if (flares->headlights) flares->headlights->SetActive(true);
        if (flares->backlights) flares->backlights->SetActive(true);
    }
    const bool owned = record && IsCarOwned(record->carID);
    if (owned) {
        // The call below is given no car, so TheManager has to name this one first.
        TheManager::currentCarID = record->carID;
        TheManager::GetCurrentCarValues(false);
    } else if (record) {
        TheManager::currentTireSizeID = record->stockTireSizeID;
        TheManager::currentRimID = record->stockRimID;
    }
    // The LED glow under the car: a copy of the blob shadow that adds the LED colour.
    if (keeper && keeper->shadowProjector) {
        SceneObject* shadow = keeper->shadowProjector;
        // Hung from the shadow's own parent, so the glow keeps its place under the car as the
        // turntable turns. The drop of 0.1 is along world y, as the position is read and set in
        // world space.
        SceneObject* copy = car->scene().CreateObject("LedProjector", shadow->parent());
        copy->transform.SetPositionAndRotation(shadow->transform.position() - Vec3{0, 0.1f, 0},
                                               shadow->transform.rotation());
        if (auto* source = shadow->GetComponent<Projector>()) {
            // As the world car's glow: a little wider than the shadow, so it shows round the sills.
            auto* p = copy->AddComponent<Projector>();
            p->orthographic = source->orthographic;
            // The aspect ratio is copied unchanged, so both sides grow alike: a size of 2 becomes
            // 2.3.
            p->orthographicSize = source->orthographicSize * 1.15f;
            p->aspectRatio = source->aspectRatio;
            p->nearClipPlane = source->nearClipPlane;
            p->farClipPlane = source->farClipPlane;
            // One material serves the glow of each car, which is why UpdateCarLeds sets its colour
            // again for the car on show.
            p->material = TheManager::carLedMat;
        }
        keeper->ledProjector = copy;
    }
    if (keeper && parts && parts->partsParentPosition) {
        Scene& s = car->scene();
        SceneObject* head = s.CreateObject("HeadLensPivot", parts->partsParentPosition);
        SceneObject* rearPivot = s.CreateObject("RearLensPivot", parts->partsParentPosition);
        // Both offsets are local to partsParentPosition: 1 up and 4.5 along z to either side, so
        // the pivots stand 9 apart.
        head->transform.SetLocalPosition({0, 1, 4.5f});
        rearPivot->transform.SetLocalPosition({0, 1, -4.5f});
        keeper->headLensPivot = &head->transform;
        keeper->rearLensPivot = &rearPivot->transform;
    }
    // The showroom shows the car alone: a rider figure, where a template has one, is taken off.
    if (SceneObject* rider = car->FindChild("Rider"))
        car->scene().Destroy(rider);
    else
        Log(file + ": no rider figure to take off; the car is shown as it is");
}

void Showroom::InstantiateCars() {
    // Tells UpdateShowingCar that the cars exist; otherwise the next browsing step would spawn a
    // second set.
    garageLoaded = true;
    const std::string selected = SelectedCarID();
    currentCarID = selected;
    TheManager::currentCarID = selected;
    TheManager::carMainMaterial = Material::Load("CarMaterials/carpaint_main");
    TheManager::rimMat = Material::Load("CarMaterials/rim");
    TheManager::menu = true;
    Scene& s = mg.scene();
    cars.clear();
    for (const Template* tpl : Resources::LoadAll(kFolder)) {
        SceneObject* car = Resources::Instantiate(*tpl, mg.carPosition->transform.position(),
                                                  mg.carPosition->transform.rotation(), mg.carPosition);
        auto* record = car->GetComponent<StockCarProperties>();
        // A refused template leaves no gap in the list: if the second of three is dropped, the
        // third gets index 1.
        if (!record || !car->GetComponent<CarKeeper>() || !car->GetComponent<PartKeeperSimple>()) {
            LogError("content/" + std::string(kFolder) + car->name +
                     ".json: not a showroom car (it needs StockCarProperties, CarKeeper and PartKeeperSimple); "
                     "left out");
            s.Destroy(car);
            continue;
        }
        PrepareCar(car, "content/" + std::string(kFolder) + car->name + ".json");
        cars.push_back(car);
    }
    TheManager::brakeLightMat = Material::TryLoad("BrakeLightMaterials/" + selected);
    TheManager::SetBrakeMaterial(0.5f);
    int index = IndexOf(selected);
    // The selected ID may match no spawned car; the first one is shown instead. With an empty list
    // Show returns at once for index 0.
    if (index < 0) index = 0;
    for (size_t i = 0; i < cars.size(); ++i) cars[i]->SetActive(static_cast<int>(i) == index);
    currentCarNumber = index;
    TheManager::GetCurrentCarValues(true);
    Show(index);
    TheManager::SetPartColors();
}

// Switches the new car on but not the previous one off; that is left to the callers. An index out
// of range changes nothing.
void Showroom::Show(int index) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    currentCarNumber = index;
    SceneObject* car = cars[index];
    car->SetActive(true);
    // Back to the turntable's centre and heading, whatever pose the car was left in when last
    // shown.
    car->transform.SetLocalPosition({0, 0, 0});
    car->transform.SetLocalRotation(Quat{});
    scp = car->GetComponent<StockCarProperties>();
    carKeeper = car->GetComponent<CarKeeper>();
    currentPartKeeper = car->GetComponent<PartKeeperSimple>();
    partsPivot = currentPartKeeper ? currentPartKeeper->partsParentPosition : nullptr;
    // The fields come before the look: shownOwned tests currentCarID, UpdateMaterials reads scp,
    // and UpdateCarLeds reads carKeeper and currentCarID. Set later, they would dress the new car
    // as the old one.
    currentCarID = scp->carID;
    TheManager::currentCarID = scp->carID;
    TheManager::carController = controller_link::Find(car);
    TheManager::carObject = car;
    TheManager::carKeeper = carKeeper;
    TheManager::scp = scp;
    TheManager::currentHeadLensFlareStrenght = scp->headLensStrenght;
    if (carKeeper) {
        // Each flare class has a single static pivot, which would otherwise stay on the car shown
        // before.
        RearLensFlare::pivot = carKeeper->rearLensPivot;
        FrontLens::pivot = carKeeper->headLensPivot;
    }
    mg.currentPrice = scp->price;
    ApplyStoredLook();
    UpdateCarLeds();
    mg.StartSequence(KeepCarSamePlace());
}

// The bounds are tested before the old car is hidden: at index 2 of 3 cars a step of +1 gives 3,
// so the call returns false with the car still standing. A first call that has to spawn the cars
// still takes its step, counted from the selected car.
bool Showroom::UpdateShowingCar() {
    if (!garageLoaded) InstantiateCars();
    const int next = currentCarNumber + currentDirection;
    if (next < 0 || next >= static_cast<int>(cars.size())) return false;
    if (SceneObject* old = shownCar()) old->SetActive(false);
    Show(next);
    return true;
}

// Unlike UpdateShowingCar this does not spawn, so InstantiateCars must have run. It goes over the
// whole list, so it works from whichever car was being browsed.
void Showroom::ShowSelectedCar() {
    const std::string selected = SelectedCarID();
    int index = IndexOf(selected);
    if (index < 0) index = 0;
    for (size_t i = 0; i < cars.size(); ++i) cars[i]->SetActive(static_cast<int>(i) == index);
    TheManager::GetCurrentCarValues(true);
    Show(index);
}

// Either branch writes the shared materials first and fits the parts to the car afterwards.
void Showroom::ApplyStoredLook() {
    if (!shownOwned()) {
        UpdateMaterials();
        if (SceneObject* car = shownCar()) TheManager::FitStockLooks(car);
        return;
    }
    TheManager::GetCurrentCarValues(false);
    TheManager::SetPartColors();
    // The rims, tyres, hood, spoiler and stance the player bought, as the world car will have them.
    if (SceneObject* car = shownCar()) TheManager::FitStoredLooks(car);
}

// Takes its colours and gloss from scp alone and overwrites what the car shown before left on the
// shared materials.
void Showroom::UpdateMaterials() {
    if (!scp) return;
    // A material that is not loaded is passed over, so the others still get their values.
    auto set = [](const std::shared_ptr<Material>& m, auto&& fn) {
        if (m) fn(*m);
    };
    set(TheManager::carMainMaterial, [&](Material& m) {
        m.SetColor("_Color", scp->stockColor);
        // Without this the vinyl of an owned car shown before would stay on the body.
        m.SetTexture("_MainTex", Texture::TryLoad("Vinyls/Plain/000"));
        // Body gloss is scaled: a multiplier of 0.5 and a stock softness of 0.8 give 0.4. The rims
        // further down take their softness unscaled.
        m.SetFloat("_Glossiness", TheManager::softnessMultiplier * scp->stockBodySoftness);
        m.SetFloat("_Metallic", 0);
    });
    // Hood, roof and spoiler carry the body colour too, not the last car's paint.
    for (const auto& part : {TheManager::hoodMat, TheManager::roofMat, TheManager::spoilerMat})
        set(part, [&](Material& m) {
            m.SetColor("_Color", scp->stockColor);
            m.SetFloat("_Glossiness", TheManager::softnessMultiplier * scp->stockBodySoftness);
            m.SetFloat("_Metallic", 0);
        });
    set(TheManager::caliperMat, [&](Material& m) {
        m.SetColor("_Color", scp->stockCaliperColor);
        m.SetFloat("_Glossiness", TheManager::softnessMultiplier * scp->stockBodySoftness);
        m.SetFloat("_Metallic", 0);
    });
    set(TheManager::windowMat, [&](Material& m) { m.SetColor("_Color", scp->stockWindowColor); });
    set(TheManager::sideBackWindowMat, [&](Material& m) { m.SetColor("_Color", scp->stockWindowColor); });
    set(TheManager::rimMat, [&](Material& m) {
        m.SetColor("_Color", scp->stockRimColor);
        m.SetFloat("_Glossiness", scp->stockRimSoftness);
        m.SetFloat("_Metallic", scp->stockRimMetallic);
    });
}

void Showroom::UpdateCarLeds() {
    if (!carKeeper || !carKeeper->ledProjector) return;
    // An absent key reads 0, so a car with no LED entry has its glow off, and its colour key is
    // then not read.
    const bool on = Prefs::GetInt(currentCarID + "CarLedEnabled") == 1;
    carKeeper->ledProjector->SetActive(on);
    if (on && TheManager::carLedMat) TheManager::carLedMat->SetColor("_Color", Prefs::GetColor(currentCarID + "CurrentCarLedColor"));
}

// Looks the car up anew on each frame, so a run still going when the player browses on acts on the
// new car. Overlapping runs do no more than zero the same velocities again.
Sequence Showroom::KeepCarSamePlace() {
    for (int i = 0; i < 10; ++i) {
        co_await WaitFrame();
        if (SceneObject* car = TheManager::carObject)
            if (auto* rb = car->GetComponent<Rigidbody>()) {
                rb->SetVelocity({0, 0, 0});
                rb->SetAngularVelocity({0, 0, 0});
            }
    }
}

}  // namespace nl
