// Car assembly: the drivable world car and the light menu car, built from the car's template, its
// saved configuration and the shared car materials.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "car/car_camera.h"
#include "car/car_hub.h"
#include "car/car_looks.h"
#include "car/car_records.h"
#include "car/controller_link.h"
#include "car/starting_car.h"
#include "engine/audio/audio_source.h"
#include "engine/config_file.h"
#include "engine/log.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl {

// Builds the drivable world car or the light menu car and keeps the hub's static references to the
// pieces. The world path loads the shared materials, reads the car's stored values, colours the
// materials, then spawns camera, car and fitted parts, and finally sets performance and heading.
// The menu path only reads the values and spawns and fits the simple parts template. The steps
// hand results on through the statics, so their order matters: the parts step, for instance, needs
// the part keeper that the spawn step stored. A marker component on the spawned camera, car and
// parts clears those statics when its object is destroyed.
std::string CarHub::currentRimType, CarHub::currentRimID, CarHub::currentTireSizeID, CarHub::currentTireType,
    CarHub::currentHoodID, CarHub::currentRoofScoopID, CarHub::currentSpoilerID, CarHub::currentVinylID,
    CarHub::currentVinylType, CarHub::currentWindowStickerID, CarHub::currentTireSideID;
SceneObject* CarHub::carObject = nullptr;
VehicleController* CarHub::carController = nullptr;
CarCamera* CarHub::carCamera = nullptr;
CarCollision* CarHub::carCollision = nullptr;
CarKeeper* CarHub::carKeeper = nullptr;
// Set only at the end of CreateCarForGamePlay. Steps that run during assembly get the record from
// the car object or through LoadStockCarProperties instead.
StockCarProperties* CarHub::scp = nullptr;
PartKeeperSimple* CarHub::currentPartKeeperSimple = nullptr;
SceneObject* CarHub::currentPartsPosition = nullptr;
std::array<SceneObject*, 4> CarHub::currentWheelPositions{};
// Root of the menu car. The world car is in carObject, and FitStoredLooks is given one or the
// other depending on the menu flag.
SceneObject* CarHub::carPartsSimple = nullptr;
std::shared_ptr<Material> CarHub::carMainMaterial, CarHub::hoodMat, CarHub::roofMat, CarHub::spoilerMat,
    CarHub::caliperMat, CarHub::windowMat, CarHub::sideBackWindowMat, CarHub::rimMat, CarHub::tireSideMat,
    CarHub::diskMat, CarHub::diskMatDiffuse, CarHub::wheelsLOD, CarHub::carLedMat, CarHub::helmetMat;
std::shared_ptr<Material> CarHub::brakeLightMat;
std::shared_ptr<Material> CarHub::skidMat;
SceneObject* CarHub::brakeLensFlares = nullptr;
SceneObject* CarHub::backLensFlares = nullptr;
SceneObject* CarHub::reverseLensFlares = nullptr;
SceneObject* CarHub::indicatorLensFlares = nullptr;
SceneObject* CarHub::headLensFlares = nullptr;
SceneObject* CarHub::headLightsParent = nullptr;
Light* CarHub::headLight = nullptr;
Transform* CarHub::headLensPivot = nullptr;
Transform* CarHub::rearLensPivot = nullptr;
// Borrowed from the caller of CreateCarForGamePlay. Its position is used when the car is spawned
// and its rotation only after the car is complete, so it has to stay alive through the whole
// assembly.
Transform* CarHub::carStartTransform = nullptr;
AudioSource* CarHub::offroadAudioSource = nullptr;
SceneObject* CarHub::nosLightEffectParent = nullptr;
MotionBlurEffect* CarHub::motionBlurEffect = nullptr;
float CarHub::stockFrontPositionX = 0, CarHub::stockRearPositionX = 0;
float CarHub::currentHeadLensFlareStrenght = 1;
bool CarHub::carInstantiated = false;
float CarHub::defaultRigidDrag = 0.17f;
float CarHub::brakeLightsOnDefaultEmmision = 0.5f;
std::string CarHub::currentCarType, CarHub::currentFuelType;
float CarHub::currentWeight = 0;

namespace {

// A function-local static is created on first use, so a slot can be registered even from another
// file's static initialisation, before the statics of this file are set up.
std::vector<Transform**>& ForgottenWithCarPieces() {
    static std::vector<Transform**> slots;
    return slots;
}

// The hub keeps plain references into the scene; this marker on each spawned piece clears them when
// the piece dies with its scene, so no later call reaches a freed object.
class HubCarLink : public Component {
public:
    // Works by identity: a static is cleared only if it points at the dying object or, where
    // inside() is used, at something below it. When a new car has already replaced the old one in
    // the hub, the old one's destruction leaves the new references alone.
    void OnDestroy() override {
        SceneObject* o = gameObject;
        auto inside = [o](SceneObject* x) { return x && (x == o || x->transform.IsChildOf(&o->transform)); };
        // This must come before the pointers are cleared, because the test for whether the camera
        // still follows this car compares its controller with carController.
        if (CarHub::carObject == o) {
            // The camera outlives a car removed on its own; it must stop reading the freed body.
            if (CarHub::carCamera && CarHub::carCamera->carController == CarHub::carController)
                CarHub::carCamera->SetTarget(nullptr);
            CarHub::carObject = nullptr;
            CarHub::carController = nullptr;
            CarHub::carCollision = nullptr;
            CarHub::carKeeper = nullptr;
            CarHub::scp = nullptr;
            CarHub::brakeLensFlares = CarHub::backLensFlares = CarHub::reverseLensFlares = nullptr;
            CarHub::indicatorLensFlares = CarHub::headLensFlares = nullptr;
            CarHub::headLightsParent = nullptr;
            CarHub::headLight = nullptr;
            CarHub::offroadAudioSource = nullptr;
        }
        // These two are tested by position in the hierarchy and not as part of the car branch,
        // since they may sit under whichever marked piece is being destroyed.
        if (CarHub::nosLightEffectParent && inside(CarHub::nosLightEffectParent))
            CarHub::nosLightEffectParent = nullptr;
        if (CarHub::motionBlurEffect && inside(CarHub::motionBlurEffect->gameObject))
            CarHub::motionBlurEffect = nullptr;
        if (CarHub::carPartsSimple == o) CarHub::carPartsSimple = nullptr;
        if (CarHub::carCamera && CarHub::carCamera->gameObject == o) CarHub::carCamera = nullptr;
        // The part keeper belongs either to the world car or to the simple parts template. The
        // mount and the wheel positions were copied out of it, so they become invalid together
        // with it.
        if (CarHub::currentPartKeeperSimple && inside(CarHub::currentPartKeeperSimple->gameObject)) {
            CarHub::currentPartKeeperSimple = nullptr;
            CarHub::currentPartsPosition = nullptr;
            CarHub::currentWheelPositions = {};
        }
        if (CarHub::carStartTransform && inside(CarHub::carStartTransform->gameObject))
            CarHub::carStartTransform = nullptr;
        // The lamp pivots and the fade camera are statics too: the next scene's flares must not
        // measure from a freed transform.
        for (Transform** t : {&CarHub::headLensPivot, &CarHub::rearLensPivot})
            if (*t && inside((*t)->gameObject)) *t = nullptr;
        // The registered addresses stay in the list after their pointers are nulled, so a slot
        // registered once is covered for later cars as well.
        for (Transform** t : ForgottenWithCarPieces())
            if (*t && inside((*t)->gameObject)) *t = nullptr;
    }
};

std::string FileOf(const std::string& path) { return Resources::ContentRoot() + "/" + path + ".json"; }

// Looks on the object itself, not its children. The path and type name serve only the error text,
// so they must be kept in step with the object and T by hand.
template <class T>
T* RequireComponent(SceneObject* o, const std::string& path, const char* type) {
    T* c = o->GetComponent<T>();
    if (!c) throw ContentError(FileOf(path) + ": the root has no " + type + " component");
    return c;
}

// Gives the object the default rotation Quat{}. Callers pass world positions even when they also
// pass a parent.
SceneObject* Spawn(const std::string& path, const Vec3& position, SceneObject* parent = nullptr) {
    return Resources::Instantiate(Resources::Load(path), position, Quat{}, parent);
}

}  // namespace

// Takes the address of the pointer, not its value, so the slot follows later assignments. The
// variable must live as long as the program, because nothing here removes an entry. Registering
// the same slot twice has no further effect.
void CarHub::ForgetWithCarPieces(Transform** slot) {
    auto& slots = ForgottenWithCarPieces();
    if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
}

void (*CarHub::resetHub)() = nullptr;

// Returns the statics to the values they are defined with above, so a static added there needs a
// line here too. It drops references without destroying scene objects, and the slots given to
// ForgetWithCarPieces stay registered.
void CarHub::ResetCars() {
    currentCarID.clear();
    for (auto* s : {&currentRimType, &currentRimID, &currentTireSizeID, &currentTireType, &currentHoodID,
                    &currentRoofScoopID, &currentSpoilerID, &currentVinylID, &currentVinylType,
                    &currentWindowStickerID, &currentTireSideID})
        s->clear();
    carObject = nullptr;
    carController = nullptr;
    carCamera = nullptr;
    carCollision = nullptr;
    carKeeper = nullptr;
    scp = nullptr;
    currentPartKeeperSimple = nullptr;
    currentPartsPosition = nullptr;
    currentWheelPositions = {};
    carPartsSimple = nullptr;
    // Resetting a shared_ptr gives up only the hub's share. Renderers that hold the same material
    // keep it alive.
    for (auto* m : {&carMainMaterial, &hoodMat, &roofMat, &spoilerMat, &caliperMat, &windowMat,
                    &sideBackWindowMat, &rimMat, &tireSideMat, &diskMat, &diskMatDiffuse, &wheelsLOD,
                    &carLedMat, &helmetMat, &brakeLightMat, &skidMat})
        m->reset();
    brakeLensFlares = backLensFlares = reverseLensFlares = indicatorLensFlares = headLensFlares = nullptr;
    headLightsParent = nullptr;
    headLight = nullptr;
    headLensPivot = rearLensPivot = nullptr;
    carStartTransform = nullptr;
    offroadAudioSource = nullptr;
    nosLightEffectParent = nullptr;
    motionBlurEffect = nullptr;
    stockFrontPositionX = stockRearPositionX = 0;
    currentHeadLensFlareStrenght = 1;
    carInstantiated = false;
    defaultRigidDrag = 0.17f;
    brakeLightsOnDefaultEmmision = 0.5f;
    currentCarType.clear();
    currentFuelType.clear();
    currentWeight = 0;
    ResetPerformance();
}

// The camera is made before the car so that InstantiateCarTemplate can target it and set its
// distance. The part keeper and flare groups that the parts step needs come from the template
// step. A ContentError on the way leaves the sequence unfinished, with the statics set so far
// still in place.
void CarHub::CreateCarForGamePlay(Transform* p) {
    GetMaterials();
    GetCurrentCarValues(true);
    SetPartColors();
    InstantiateCarCamera();
    InstantiateCarTemplate(p);
    InstantiateBodyParts(false);
    SetCarPerformance();
    // Turned only now: the steps above place pieces such as the sand emitter by world coordinates
    // on a car that still has its spawn rotation.
    carObject->transform.SetRotation(carStartTransform->rotation());
    carCamera->transform->SetRotation(carStartTransform->rotation());
    // The camera starts behind the car as it now stands.
    carCamera->ChangeMode(carCamera->mode);

    WheelCollider* front = controller_link::FrontWheel(carController);
    WheelCollider* rear = controller_link::RearWheel(carController);
    // Read after parts and performance have been fitted, and copied into the car's own record at
    // the end of this method.
    stockFrontPositionX = front->transform->localPosition().x;
    stockRearPositionX = rear->transform->localPosition().x;

    Scene& scene = carObject->scene();
    // Reference points for the lamp flares, 4.5 ahead of and 4.5 behind the parts mount and 1
    // above it. They are made after InstantiateBodyParts has set the layer of the mount's
    // children, so that call does not reach them.
    SceneObject* head = scene.CreateObject("HeadLensPivot", currentPartsPosition);
    SceneObject* rearPivot = scene.CreateObject("RearLensPivot", currentPartsPosition);
    head->transform.SetLocalPosition({0, 1, 4.5f});
    rearPivot->transform.SetLocalPosition({0, 1, -4.5f});
    carKeeper->headLensPivot = &head->transform;
    carKeeper->rearLensPivot = &rearPivot->transform;
    headLensPivot = carKeeper->headLensPivot;
    rearLensPivot = carKeeper->rearLensPivot;

    currentHeadLensFlareStrenght =
        RequireComponent<StockCarProperties>(carKeeper->gameObject, "CarPlexas/" + currentCarID + "_Car",
                                             "StockCarProperties")
            ->headLensStrenght;
    // On such a car both the flares and the head light move under the steered part, so they turn
    // with it. This has to follow InstantiateBodyParts, which creates the light and places it from
    // the first flare.
    if (carKeeper->headLightSteer) {
        headLensFlares->transform.SetParent(&carKeeper->frontSteerParent->transform);
        headLightsParent->transform.SetParent(&carKeeper->frontSteerParent->transform);
    }
    // No null check is needed: the record was already required above on carKeeper's object, which
    // is this same car root.
    scp = carObject->GetComponent<StockCarProperties>();
    scp->stockFrontPositionX = stockFrontPositionX;
    scp->stockRearPositionX = stockRearPositionX;
}

// With getCar true the selected, owned car is shown. With false the caller must have set
// currentCarID first, which lets the menu show a car that is not owned. Materials and colours are
// not touched here, so the caller sees to GetMaterials and SetPartColors.
void CarHub::CreateCarForMenu(Transform* p, bool getCar) {
    GetCurrentCarValues(getCar);
    InstantiateCarPartsSimple(p);
    InstantiateBodyParts(true);
}

void CarHub::GetMaterials() {
    struct Slot {
        std::shared_ptr<Material>* field;
        const char* name;
    };
    // Each entry pairs the address of a static with a material name, so a new shared material
    // needs one entry here and one in the reset list of ResetCars.
    for (auto [field, name] : {Slot{&carMainMaterial, "carpaint_main"},
                               {&hoodMat, "carpaint_hood"},
                               {&roofMat, "carpaint_roof"},
                               {&spoilerMat, "carpaint_spoiler"},
                               {&caliperMat, "caliper"},
                               {&windowMat, "carpaint_windows"},
                               {&sideBackWindowMat, "carpaint_windows_sideback"},
                               {&rimMat, "rim"},
                               {&tireSideMat, "tire_side"},
                               {&diskMat, "disk"},
                               {&diskMatDiffuse, "diskDiffuse"},
                               {&wheelsLOD, "WheelsLOD"},
                               {&carLedMat, "carled"},
                               {&helmetMat, "helmet"}})
        *field = Material::Load(std::string("CarMaterials/") + name);
    // The stored selection, not the hub's car: the garage may be showing another one.
    brakeLightMat = Material::Load("BrakeLightMaterials/" + SelectedCarID());
}

// The record is loaded before the part keys are read, so a car without a valid template throws
// while the part IDs still hold their earlier values. Each key is the car ID followed by a suffix,
// for example "010CurrentRimID".
void CarHub::GetCurrentCarValues(bool getRealCarValues) {
    // Only an owned car is ever driven: a broken or crafted selection gives the starting car.
    if (getRealCarValues) currentCarID = SelectedCarID();
    currentCarLevel = LoadStockCarProperties(currentCarID).requiredLevel;
    const std::string& id = currentCarID;
    currentRimType = Prefs::GetString(id + "CurrentRimType");
    currentRimID = Prefs::GetString(id + "CurrentRimID");
    currentTireSizeID = Prefs::GetString(id + "CurrentTireSizeID");
    currentTireType = Prefs::GetString(id + "CurrentTireType");
    currentHoodID = Prefs::GetString(id + "CurrentHoodID");
    currentRoofScoopID = Prefs::GetString(id + "CurrentRoofScoopID");
    currentSpoilerID = Prefs::GetString(id + "CurrentSpoilerID");
    currentVinylID = Prefs::GetString(id + "CurrentVinylName");
    currentVinylType = Prefs::GetString(id + "CurrentVinylType");
    currentWindowStickerID = Prefs::GetString(id + "CurrentWindowStickerID");
    currentTireSideID = Prefs::GetString(id + "CurrentTireSideID");
}

// Writes into the shared materials, so whatever uses them changes at once. GetMaterials and
// GetCurrentCarValues must have run: the main, rim and caliper materials are used without a null
// check, and every key starts with currentCarID.
void CarHub::SetPartColors() {
    const std::string& id = currentCarID;
    // A stored colour that is not one shows the car's stock colour (logged, the value kept).
    const StockCarProperties& stock = LoadStockCarProperties(id);
    // Kept because it is also the fallback for hood, roof and spoiler: if one of their stored
    // colours is unreadable, the part takes the body's present colour rather than the stock one.
    const Color body = StoredColor(id + "CurrentBodyColor", stock.stockColor);
    carMainMaterial->SetColor("_Color", body);
    // A vinyl that names nothing leaves the paint without a texture (with a log line naming the keys).
    std::shared_ptr<Texture> vinyl = FittedVinyl();
    // Set even when vinyl is null, which removes a texture left on the shared material by an
    // earlier car or vinyl.
    carMainMaterial->SetTexture("_MainTex", vinyl);
    // A vinyl that names nothing is not drawn, and neither is its colour.
    if (vinyl && currentVinylID != "000")
        carMainMaterial->SetColor("_Color", StoredColor(id + "CurrentVinylColor", Color::White()));
    rimMat->SetColor("_Color", StoredColor(id + "CurrentRimColor", stock.stockRimColor));
    rimMat->SetFloat("_Glossiness", Prefs::GetFloat(id + "CurrentRimSoftness"));
    rimMat->SetFloat("_Metallic", Prefs::GetFloat(id + "CurrentRimMetallic"));
    carMainMaterial->SetFloat("_Glossiness",
                              Prefs::GetFloat(id + "CurrentBodySoftness") * softnessMultiplier);
    carMainMaterial->SetFloat("_Metallic", Prefs::GetFloat(id + "CurrentBodyMetallic"));
    caliperMat->SetFloat("_Metallic", Prefs::GetFloat(id + "CurrentCaliperMetallic"));
    // The fallback is the material's present colour, since the car record has no stock LED colour.
    if (Prefs::GetInt(id + "CarLedEnabled") == 1)
        carLedMat->SetColor("_Color", StoredColor(id + "CurrentCarLedColor", carLedMat->GetColor("_Color")));
    // The painted parts and the glass from their own keys; a part whose keys are absent (a car set up
    // before they existed) keeps its material as it is.
    struct Part {
        const std::shared_ptr<Material>* m;
        const char* key;
        Color stock;
    };
    for (auto [m, key, partStock] : {Part{&hoodMat, "Hood", body}, Part{&roofMat, "Roof", body},
                                     Part{&spoilerMat, "Spoiler", body}, Part{&caliperMat, "Caliper", stock.stockCaliperColor}}) {
        const std::string k = id + "Current" + key;
        // Only the colour key decides whether the part is skipped. Once it exists, softness and
        // metallic are read and applied as well.
        if (!*m || !Prefs::Raw(k + "Color")) continue;
        (*m)->SetColor("_Color", StoredColor(k + "Color", partStock));
        (*m)->SetFloat("_Glossiness", Prefs::GetFloat(k + "Softness") * softnessMultiplier);
        (*m)->SetFloat("_Metallic", Prefs::GetFloat(k + "Metallic"));
    }
    // One key colours both glass materials, so the windscreen and the side and back windows cannot
    // differ in colour here.
    if (Prefs::Raw(id + "CurrentWindowColor")) {
        const Color glass = StoredColor(id + "CurrentWindowColor", stock.stockWindowColor);
        for (const auto* w : {&windowMat, &sideBackWindowMat})
            if (*w) (*w)->SetColor("_Color", glass);
    }
}

// Run before InstantiateCarTemplate, which skips the targeting and the view distance when there is
// no camera.
void CarHub::InstantiateCarCamera() {
    SceneObject* o = Resources::Instantiate(Resources::Load("VexCamera"));
    carCamera = RequireComponent<CarCamera>(o, "VexCamera", "VehicleCamera");
    o->AddComponent<HubCarLink>();
}

// Spawns the car at the start position but does not turn it. The template is checked piece by
// piece, and a missing one throws a ContentError naming the file, so later steps can use the
// controller, both wheel colliders, the keepers and the flare groups directly.
void CarHub::InstantiateCarTemplate(Transform* carPosition) {
    const std::string path = "CarPlexas/" + currentCarID + "_Car";
    carObject = Spawn(path, carPosition->position());
    // Added before the checks below can throw, so that a car rejected halfway still clears the
    // hub's pointers when it is destroyed.
    carObject->AddComponent<HubCarLink>();
    carController = controller_link::Find(carObject);
    if (!carController) throw ContentError(FileOf(path) + ": the root has no VehicleController component");
    carCollision = controller_link::FindCarCollision(carObject);
    carKeeper = RequireComponent<CarKeeper>(carObject, path, "CarKeeper");
    currentPartKeeperSimple = RequireComponent<PartKeeperSimple>(carObject, path, "PartKeeperSimple");
    if (!controller_link::FrontWheel(carController) || !controller_link::RearWheel(carController))
        throw ContentError(FileOf(path) + ": the VehicleController needs a front and a rear wheel collider");

    // Checked before SetTarget so that a template without this child fails with the file's name
    // rather than inside the camera.
    if (!carObject->FindChild("c"))
        throw ContentError(FileOf(path) + ": no direct child named \"c\" for the camera to follow");
    if (carCamera) carCamera->SetTarget(carObject);

    auto* flares = RequireComponent<LensFlaresArray>(carObject, path, "LensFlaresArray");
    brakeLensFlares = flares->brakelights;
    backLensFlares = flares->backlights;
    reverseLensFlares = flares->reverselights;
    indicatorLensFlares = flares->indicators;
    headLensFlares = flares->headlights;
    // A fresh car starts with only the back lights showing.
    brakeLensFlares->SetActive(false);
    backLensFlares->SetActive(true);
    reverseLensFlares->SetActive(false);
    indicatorLensFlares->SetActive(false);
    headLensFlares->SetActive(false);

    carStartTransform = carPosition;

    if (carCamera) {
        const float m = Prefs::GetFloatIn("CarViewDistanceMultiplier", 0.87f, 1.37f, 0);
        // The distance grows from the car's stock value at m = 0.87 to 1.75 times that at m =
        // 1.37: a stock distance of 6 becomes 0.5 * 1.5 + 1 = 1.75 times 6, or 10.5. The height
        // changes far less, by a factor of 0.98 to 1.08 over the same range.
        carCamera->distance = stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1.0f);
        carCamera->height = carCamera->templateHeight * ((m - 0.97f) * 0.2f + 1.0f);
    }

    // The engine has no joints: the cockpit mount simply rides on the body.
    if (carKeeper->hoodCameraTransform) carKeeper->hoodCameraTransform->gameObject->SetActive(true);
    if (carKeeper->insideCameraTransform) carKeeper->insideCameraTransform->gameObject->SetActive(true);

    SceneObject* offroad = Spawn("Misc/OffroadSound", carObject->transform.position(), carObject);
    offroadAudioSource = offroad->GetComponentInChildren<AudioSource>(true);
    if (!offroadAudioSource) throw ContentError(FileOf("Misc/OffroadSound") + ": no AudioSource component");
    // Silent until something activates the object. The source has been looked up already, so
    // offroadAudioSource stays valid while the object is inactive.
    offroad->SetActive(false);

    // The emitter sits on the car's centre line at the height and z of the rear wheel collider.
    // Mixing world x and z like this fits only because the car has not been turned yet.
    Vec3 rearAt = controller_link::RearWheel(carController)->transform->position();
    SceneObject* sand =
        Spawn("Misc/VexWheelSandDefault", {carObject->transform.position().x, rearAt.y, rearAt.z}, carObject);
    controller_link::SetOffroadParticles(carController, sand);

    // Loaded here and not in GetMaterials, so the menu path leaves skidMat as it was.
    skidMat = Material::Load("Misc/SkidMat");

    // The level is the one last read, possibly for another car: one this car's table lacks is left to
    // the performance step, which reads this car's own level next and sets (or refuses) its pitch.
    if (carKeeper->updateEnginePitch && currentEngineLevel >= 0 &&
        currentEngineLevel < static_cast<int>(carKeeper->enginePitch.size()))
        controller_link::SetMaxEnginePitch(carController, carKeeper->enginePitch[currentEngineLevel]);
}

// Serves both paths. With menu true it leaves out the head light and the log line and fits the
// simple parts object; the rest is shared. Calling it before either spawn step is a programming
// error, hence logic_error rather than ContentError.
void CarHub::InstantiateBodyParts(bool menu) {
    if (!currentPartKeeperSimple) throw std::logic_error("InstantiateBodyParts before the car or its parts");
    currentPartsPosition = currentPartKeeperSimple->partsParentPosition;
    currentWheelPositions = currentPartKeeperSimple->wheelPositions;

    if (!menu) {
        if (!headLensFlares || headLensFlares->transform.childCount() == 0)
            throw ContentError(FileOf("CarPlexas/" + currentCarID + "_Car") +
                               ": the head-light flare group has no flare to place the head light at");
        // The first flare gives the height and z of the light. The local x is then set to 0, so a
        // single light shines from the middle of the car, and its local x angle is set to 10
        // degrees.
        Vec3 at = headLensFlares->transform.GetChild(0)->position();
        SceneObject* chassis = controller_link::Chassis(carController);
        SceneObject* light = Spawn("Misc/HeadLight", at, chassis ? chassis : carObject);
        light->name = "HeadLight";
        headLightsParent = light;
        Vec3 lp = light->transform.localPosition();
        light->transform.SetLocalPosition({0, lp.y, lp.z});
        Vec3 e = light->transform.localEulerAngles();
        light->transform.SetLocalEulerAngles({10, e.y, e.z});
        headLight = light->GetComponentInChildren<Light>(true);
        if (!headLight) throw ContentError(FileOf("Misc/HeadLight") + ": no Light component");
    }

    // The rims, tyres, hood, spoiler and stance the car's keys hold.
    FitStoredLooks(menu ? carPartsSimple : carObject);
    if (!menu) Log("car: \"" + currentCarID + "\" drives with " + FittedLooksText(carObject));

    // The LED glow takes the place of the blob shadow. Only a car of this scene has a shadow to swap.
    if (Prefs::GetInt(currentCarID + "CarLedEnabled") == 1 && carKeeper && carKeeper->shadowProjector) {
        SceneObject* shadow = carKeeper->shadowProjector;
        auto* source = shadow->GetComponent<Projector>();
        if (!source)
            throw ContentError(FileOf("CarPlexas/" + currentCarID + "_Car") +
                               ": the shadow projector object has no Projector component");
        // The copy takes the parent, name, tag, layer and scale of the shadow but sits 0.1 lower
        // and is 1.15 times as large: a shadow of size 2 gives a glow of 2.3.
        SceneObject* copy = shadow->scene().CreateObject(shadow->name, shadow->parent());
        copy->tag = shadow->tag;
        copy->layer = shadow->layer;
        copy->transform.SetPositionAndRotation(shadow->transform.position() - Vec3{0, 0.1f, 0},
                                               shadow->transform.rotation());
        copy->transform.SetLocalScale(shadow->transform.localScale());
        auto* projector = copy->AddComponent<Projector>();
        projector->orthographic = source->orthographic;
        projector->orthographicSize = source->orthographicSize * 1.15f;
        projector->nearClipPlane = source->nearClipPlane;
        projector->farClipPlane = source->farClipPlane;
        projector->aspectRatio = source->aspectRatio;
        // Shares the hub's material rather than a copy, so the colour SetPartColors gives
        // carLedMat shows in the glow.
        projector->material = carLedMat;
        carKeeper->ledProjector = copy;
        // Destroyed last, since the copy is read from it. With the pointer nulled, a second call
        // for this car finds no shadow and adds no second glow.
        shadow->scene().Destroy(shadow);
        carKeeper->shadowProjector = nullptr;
    }

    // Must follow FitStoredLooks so that the parts it has just placed under the mount get the
    // layer too.
    if (currentPartsPosition) SetLayerRecursively(currentPartsPosition, kCarPartsLayer);
    carInstantiated = true;
}

// Replaces the hub's part keeper with the one of the simple parts, which is how
// InstantiateBodyParts then works on the menu car. The world car's controller and keeper are left
// alone.
void CarHub::InstantiateCarPartsSimple(Transform* p) {
    const std::string path = "CarPartsSimple/" + currentCarID + "_PartsSimple";
    carPartsSimple = Spawn(path, p->position());
    carPartsSimple->AddComponent<HubCarLink>();
    currentPartKeeperSimple = RequireComponent<PartKeeperSimple>(carPartsSimple, path, "PartKeeperSimple");
}

float CarHub::CurrentRimSize(const std::string& tireSizeID) {
    // content/config/rims.json, read once: the rim scale by tyre size ID.
    struct Sizes {
        std::map<std::string, float> byTireSize;
        float other = 0;
    };
    // If reading the file throws, the static counts as not initialised, and the next call tries
    // again. After a success the table stays fixed for the rest of the run.
    static const Sizes sizes = [] {
        const ComponentData d = ConfigFile("rims");
        const ComponentData table = ConfigObject(d, "rimSizeByTireSize");
        Sizes s;
        for (const auto& [id, value] : table.json().items()) table.Require(id.c_str(), s.byTireSize[id]);
        d.Require("otherRimSize", s.other);
        return s;
    }();
    // A tyre size without an entry gets otherRimSize and raises no error.
    const auto it = sizes.byTireSize.find(tireSizeID);
    return it != sizes.byTireSize.end() ? it->second : sizes.other;
}

// The shader value is twice the argument: 0.5, the starting value of brakeLightsOnDefaultEmmision,
// gives an intensity of 1. Does nothing before GetMaterials has loaded the material.
void CarHub::SetBrakeMaterial(float emmissive) {
    if (brakeLightMat) brakeLightMat->SetFloat("_Intensity", 2.0f * emmissive);
}

// Direction 1 switches the brake flares and direction -1 the reverse flares, with the other group
// off. For any other direction the reverse flares go off and the brake flares stay as they were.
// Braking at 1 and then changing to -1 with active true thus swaps one group for the other.
void CarHub::SetActiveLensFlares(bool active) {
    if (!carController || !brakeLensFlares || !reverseLensFlares) return;
    int direction = controller_link::Direction(carController);
    if (direction == 1) brakeLensFlares->SetActive(active);
    reverseLensFlares->SetActive(false);
    if (direction == -1) {
        reverseLensFlares->SetActive(active);
        brakeLensFlares->SetActive(false);
    }
}

void CarHub::RepairCarBody() {
    if (carController) controller_link::RepairBody(carController);
}

// Reaches sources anywhere below the world car, including the off-road sound spawned as its child.
// The menu car is not affected.
void CarHub::EnableCarSounds(bool enabledSources) {
    if (!carObject) return;
    for (auto* s : carObject->GetComponentsInChildren<AudioSource>(true)) s->SetEnabled(enabledSources);
}

// The spawned car's record comes first because currentCarID may since have been changed to another
// car being shown. Without a spawned car the template of currentCarID is read, which throws if
// that ID has none.
float CarHub::stockCarViewDistance() {
    if (carObject)
        if (auto* p = carObject->GetComponent<StockCarProperties>()) return p->stockCarViewDistance;
    return LoadStockCarProperties(currentCarID).stockCarViewDistance;
}

}  // namespace nl
