// Car assembly: the drivable world car and the light menu car, built from the car's template, its
// saved configuration and the shared car materials.
#include <stdexcept>

#include "car/car_records.h"
#include "car/controller_link.h"
#include "car/starting_car.h"
#include "controls/vehicle_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"
#include "profile/the_manager.h"
#include "props/lamp_effects.h"
#include "props/scene_utilities.h"

namespace nl {

std::string TheManager::currentCarID;
std::string TheManager::currentRimType, TheManager::currentRimID, TheManager::currentTireSizeID,
    TheManager::currentTireType, TheManager::currentHoodID, TheManager::currentRoofScoopID,
    TheManager::currentSpoilerID, TheManager::currentVinylID, TheManager::currentVinylType,
    TheManager::currentWindowStickerID, TheManager::currentTireSideID;
SceneObject* TheManager::carObject = nullptr;
VehicleController* TheManager::carController = nullptr;
VehicleCamera* TheManager::carCamera = nullptr;
CarCollision* TheManager::carCollision = nullptr;
CarKeeper* TheManager::carKeeper = nullptr;
StockCarProperties* TheManager::scp = nullptr;
PartKeeperSimple* TheManager::currentPartKeeperSimple = nullptr;
SceneObject* TheManager::currentPartsPosition = nullptr;
std::array<SceneObject*, 4> TheManager::currentWheelPositions{};
SceneObject* TheManager::carPartsSimple = nullptr;
std::shared_ptr<Material> TheManager::carMainMaterial, TheManager::hoodMat, TheManager::roofMat,
    TheManager::spoilerMat, TheManager::caliperMat, TheManager::windowMat, TheManager::sideBackWindowMat,
    TheManager::rimMat, TheManager::tireSideMat, TheManager::diskMat, TheManager::diskMatDiffuse,
    TheManager::wheelsLOD, TheManager::carLedMat, TheManager::helmetMat;
std::shared_ptr<Material> TheManager::brakeLightMat;
std::shared_ptr<Material> TheManager::skidMat;
SceneObject* TheManager::brakeLensFlares = nullptr;
SceneObject* TheManager::backLensFlares = nullptr;
SceneObject* TheManager::reverseLensFlares = nullptr;
SceneObject* TheManager::indicatorLensFlares = nullptr;
SceneObject* TheManager::headLensFlares = nullptr;
SceneObject* TheManager::headLightsParent = nullptr;
Light* TheManager::headLight = nullptr;
Transform* TheManager::carStartTransform = nullptr;
AudioSource* TheManager::offroadAudioSource = nullptr;
float TheManager::stockFrontPositionX = 0, TheManager::stockRearPositionX = 0;
float TheManager::currentHeadLensFlareStrenght = 1;
bool TheManager::carInstantiated = false;
float TheManager::defaultRigidDrag = 0.17f;
float TheManager::brakeLightsOnDefaultEmmision = 0.5f;
std::string TheManager::currentCarType, TheManager::currentFuelType;
float TheManager::currentWeight = 0;

namespace {

// The hub keeps plain references into the scene; this marker on each spawned piece clears them when
// the piece dies with its scene, so no later call reaches a freed object.
class HubCarLink : public Component {
public:
    void OnDestroy() override {
        SceneObject* o = gameObject;
        auto inside = [o](SceneObject* x) { return x && (x == o || x->transform.IsChildOf(&o->transform)); };
        if (TheManager::carObject == o) {
            // The camera outlives a car removed on its own; it must stop reading the freed body.
            if (TheManager::carCamera && TheManager::carCamera->carController == TheManager::carController)
                TheManager::carCamera->SetTarget(nullptr);
            TheManager::carObject = nullptr;
            TheManager::carController = nullptr;
            TheManager::carCollision = nullptr;
            TheManager::carKeeper = nullptr;
            TheManager::scp = nullptr;
            TheManager::brakeLensFlares = TheManager::backLensFlares = TheManager::reverseLensFlares =
                nullptr;
            TheManager::indicatorLensFlares = TheManager::headLensFlares = nullptr;
            TheManager::headLightsParent = nullptr;
            TheManager::headLight = nullptr;
            TheManager::offroadAudioSource = nullptr;
        }
        if (TheManager::carPartsSimple == o) TheManager::carPartsSimple = nullptr;
        if (TheManager::carCamera && TheManager::carCamera->gameObject == o) TheManager::carCamera = nullptr;
        if (TheManager::currentPartKeeperSimple && inside(TheManager::currentPartKeeperSimple->gameObject)) {
            TheManager::currentPartKeeperSimple = nullptr;
            TheManager::currentPartsPosition = nullptr;
            TheManager::currentWheelPositions = {};
        }
        if (TheManager::carStartTransform && inside(TheManager::carStartTransform->gameObject))
            TheManager::carStartTransform = nullptr;
        // The lamp pivots and the fade camera are statics too: the next scene's flares must not
        // measure from a freed transform.
        for (Transform** t : {&FrontLens::pivot, &RearLensFlare::pivot, &TheManager::cameraPosition})
            if (*t && inside((*t)->gameObject)) *t = nullptr;
    }
};

std::string FileOf(const std::string& path) { return Resources::ContentRoot() + "/" + path + ".json"; }

template <class T>
T* RequireComponent(SceneObject* o, const std::string& path, const char* type) {
    T* c = o->GetComponent<T>();
    if (!c) throw ContentError(FileOf(path) + ": the root has no " + type + " component");
    return c;
}

SceneObject* Spawn(const std::string& path, const Vec3& position, SceneObject* parent = nullptr) {
    return Resources::Instantiate(Resources::Load(path), position, Quat{}, parent);
}

}  // namespace

void TheManager::ResetCars() {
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
    for (auto* m : {&carMainMaterial, &hoodMat, &roofMat, &spoilerMat, &caliperMat, &windowMat,
                    &sideBackWindowMat, &rimMat, &tireSideMat, &diskMat, &diskMatDiffuse, &wheelsLOD,
                    &carLedMat, &helmetMat, &brakeLightMat, &skidMat})
        m->reset();
    brakeLensFlares = backLensFlares = reverseLensFlares = indicatorLensFlares = headLensFlares = nullptr;
    headLightsParent = nullptr;
    headLight = nullptr;
    carStartTransform = nullptr;
    offroadAudioSource = nullptr;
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

void TheManager::CreateCarForGamePlay(Transform* p) {
    GetMaterials();
    GetCurrentCarValues(true);
    SetPartColors();
    InstantiateCarCamera();
    InstantiateCarTemplate(p);
    InstantiateBodyParts(false);
    SetCarPerformance();
    carObject->transform.SetRotation(carStartTransform->rotation());
    carCamera->transform->SetRotation(carStartTransform->rotation());
    // The camera starts behind the car as it now stands.
    carCamera->ChangeMode(carCamera->mode);

    WheelCollider* front = controller_link::FrontWheel(carController);
    WheelCollider* rear = controller_link::RearWheel(carController);
    stockFrontPositionX = front->transform->localPosition().x;
    stockRearPositionX = rear->transform->localPosition().x;

    Scene& scene = carObject->scene();
    SceneObject* head = scene.CreateObject("HeadLensPivot", currentPartsPosition);
    SceneObject* rearPivot = scene.CreateObject("RearLensPivot", currentPartsPosition);
    head->transform.SetLocalPosition({0, 1, 4.5f});
    rearPivot->transform.SetLocalPosition({0, 1, -4.5f});
    carKeeper->headLensPivot = &head->transform;
    carKeeper->rearLensPivot = &rearPivot->transform;
    FrontLens::pivot = carKeeper->headLensPivot;
    RearLensFlare::pivot = carKeeper->rearLensPivot;

    currentHeadLensFlareStrenght =
        RequireComponent<StockCarProperties>(carKeeper->gameObject, "CarPlexas/" + currentCarID + "_Car",
                                             "StockCarProperties")
            ->headLensStrenght;
    if (carKeeper->headLightSteer) {
        headLensFlares->transform.SetParent(&carKeeper->frontSteerParent->transform);
        headLightsParent->transform.SetParent(&carKeeper->frontSteerParent->transform);
    }
    scp = carObject->GetComponent<StockCarProperties>();
    scp->stockFrontPositionX = stockFrontPositionX;
    scp->stockRearPositionX = stockRearPositionX;
}

void TheManager::CreateCarForMenu(Transform* p, bool getCar) {
    GetCurrentCarValues(getCar);
    InstantiateCarPartsSimple(p);
    InstantiateBodyParts(true);
}

void TheManager::GetMaterials() {
    struct Slot {
        std::shared_ptr<Material>* field;
        const char* name;
    };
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

void TheManager::GetCurrentCarValues(bool getRealCarValues) {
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

void TheManager::SetPartColors() {
    const std::string& id = currentCarID;
    carMainMaterial->SetColor("_Color", Prefs::GetColor(id + "CurrentBodyColor"));
    // A missing vinyl leaves the paint without a texture; a stored name that is not a plain name
    // (a path that would leave the vinyl folders) counts as missing.
    std::shared_ptr<Texture> vinyl;
    auto plain = [](const std::string& s) {
        return !s.empty() && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
               s.find("..") == std::string::npos;
    };
    if (plain(currentVinylType) && plain(currentVinylID))
        vinyl = Texture::TryLoad("Vinyls/" + currentVinylType + "/" + currentVinylID);
    carMainMaterial->SetTexture("_MainTex", vinyl);
    if (currentVinylID != "000")
        carMainMaterial->SetColor("_Color", Prefs::GetColor(id + "CurrentVinylColor"));
    rimMat->SetColor("_Color", Prefs::GetColor(id + "CurrentRimColor"));
    rimMat->SetFloat("_Glossiness", Prefs::GetFloat(id + "CurrentRimSoftness"));
    rimMat->SetFloat("_Metallic", Prefs::GetFloat(id + "CurrentRimMetallic"));
    carMainMaterial->SetFloat("_Glossiness",
                              Prefs::GetFloat(id + "CurrentBodySoftness") * softnessMultiplier);
    carMainMaterial->SetFloat("_Metallic", Prefs::GetFloat(id + "CurrentBodyMetallic"));
    caliperMat->SetFloat("_Metallic", Prefs::GetFloat(id + "CurrentCaliperMetallic"));
    if (Prefs::GetInt(id + "CarLedEnabled") == 1)
        carLedMat->SetColor("_Color", Prefs::GetColor(id + "CurrentCarLedColor"));
}

void TheManager::InstantiateCarCamera() {
    SceneObject* o = Resources::Instantiate(Resources::Load("VexCamera"));
    carCamera = RequireComponent<VehicleCamera>(o, "VexCamera", "VehicleCamera");
    o->AddComponent<HubCarLink>();
}

void TheManager::InstantiateCarTemplate(Transform* carPosition) {
    const std::string path = "CarPlexas/" + currentCarID + "_Car";
    carObject = Spawn(path, carPosition->position());
    carObject->AddComponent<HubCarLink>();
    carController = controller_link::Find(carObject);
    if (!carController) throw ContentError(FileOf(path) + ": the root has no VehicleController component");
    carCollision = controller_link::FindCarCollision(carObject);
    carKeeper = RequireComponent<CarKeeper>(carObject, path, "CarKeeper");
    currentPartKeeperSimple = RequireComponent<PartKeeperSimple>(carObject, path, "PartKeeperSimple");
    if (!controller_link::FrontWheel(carController) || !controller_link::RearWheel(carController))
        throw ContentError(FileOf(path) + ": the VehicleController needs a front and a rear wheel collider");

    if (!carObject->FindChild("c"))
        throw ContentError(FileOf(path) + ": no direct child named \"c\" for the camera to follow");
    if (carCamera) carCamera->SetTarget(carObject);

    auto* flares = RequireComponent<LensFlaresArray>(carObject, path, "LensFlaresArray");
    brakeLensFlares = flares->brakelights;
    backLensFlares = flares->backlights;
    reverseLensFlares = flares->reverselights;
    indicatorLensFlares = flares->indicators;
    headLensFlares = flares->headlights;
    brakeLensFlares->SetActive(false);
    backLensFlares->SetActive(true);
    reverseLensFlares->SetActive(false);
    indicatorLensFlares->SetActive(false);
    headLensFlares->SetActive(false);

    carStartTransform = carPosition;

    if (carCamera) {
        float m = Prefs::GetFloat("CarViewDistanceMultiplier");
        carCamera->distance = stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1.0f);
        carCamera->height = carCamera->templateHeight * ((m - 0.97f) * 0.2f + 1.0f);
    }

    // The engine has no joints: the cockpit mount simply rides on the body.
    if (carKeeper->hoodCameraTransform) carKeeper->hoodCameraTransform->gameObject->SetActive(true);
    if (carKeeper->insideCameraTransform) carKeeper->insideCameraTransform->gameObject->SetActive(true);

    SceneObject* offroad = Spawn("Misc/OffroadSound", carObject->transform.position(), carObject);
    offroadAudioSource = offroad->GetComponentInChildren<AudioSource>(true);
    if (!offroadAudioSource) throw ContentError(FileOf("Misc/OffroadSound") + ": no AudioSource component");
    offroad->SetActive(false);

    Vec3 rearAt = controller_link::RearWheel(carController)->transform->position();
    SceneObject* sand =
        Spawn("Misc/VexWheelSandDefault", {carObject->transform.position().x, rearAt.y, rearAt.z}, carObject);
    controller_link::SetOffroadParticles(carController, sand);

    skidMat = Material::Load("Misc/SkidMat");

    // The level is the one last read, possibly for another car: one this car's table lacks is left to
    // the performance step, which reads this car's own level next and sets (or refuses) its pitch.
    if (carKeeper->updateEnginePitch && currentEngineLevel >= 0 &&
        currentEngineLevel < static_cast<int>(carKeeper->enginePitch.size()))
        controller_link::SetMaxEnginePitch(carController, carKeeper->enginePitch[currentEngineLevel]);
}

void TheManager::InstantiateBodyParts(bool menu) {
    if (!currentPartKeeperSimple) throw std::logic_error("InstantiateBodyParts before the car or its parts");
    currentPartsPosition = currentPartKeeperSimple->partsParentPosition;
    currentWheelPositions = currentPartKeeperSimple->wheelPositions;

    if (!menu) {
        if (!headLensFlares || headLensFlares->transform.childCount() == 0)
            throw ContentError(FileOf("CarPlexas/" + currentCarID + "_Car") +
                               ": the head-light flare group has no flare to place the head light at");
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

    // The LED glow takes the place of the blob shadow. Only a car of this scene has a shadow to swap.
    if (Prefs::GetInt(currentCarID + "CarLedEnabled") == 1 && carKeeper && carKeeper->shadowProjector) {
        SceneObject* shadow = carKeeper->shadowProjector;
        auto* source = shadow->GetComponent<Projector>();
        if (!source)
            throw ContentError(FileOf("CarPlexas/" + currentCarID + "_Car") +
                               ": the shadow projector object has no Projector component");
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
        projector->material = carLedMat;
        carKeeper->ledProjector = copy;
        shadow->scene().Destroy(shadow);
        carKeeper->shadowProjector = nullptr;
    }

    if (currentPartsPosition) SetLayerRecursively(currentPartsPosition, 9);
    carInstantiated = true;
}

void TheManager::InstantiateCarPartsSimple(Transform* p) {
    const std::string path = "CarPartsSimple/" + currentCarID + "_PartsSimple";
    carPartsSimple = Spawn(path, p->position());
    carPartsSimple->AddComponent<HubCarLink>();
    currentPartKeeperSimple = RequireComponent<PartKeeperSimple>(carPartsSimple, path, "PartKeeperSimple");
}

float TheManager::CurrentRimSize(const std::string& tireSizeID) {
    struct Size {
        const char* id;
        float scale;
    };
    for (auto [id, scale] : {Size{"010", 1.21f},
                             {"020", 1.17f},
                             {"030", 1.09f},
                             {"040", 1.0f},
                             {"050", 0.9f},
                             {"060", 0.8f},
                             {"070", 0.75f}})
        if (tireSizeID == id) return scale;
    return 1.0f;
}

void TheManager::SetBrakeMaterial(float emmissive) {
    if (brakeLightMat) brakeLightMat->SetFloat("_Intensity", 2.0f * emmissive);
}

void TheManager::SetActiveLensFlares(bool active) {
    if (!carController || !brakeLensFlares || !reverseLensFlares) return;
    int direction = controller_link::Direction(carController);
    if (direction == 1) brakeLensFlares->SetActive(active);
    reverseLensFlares->SetActive(false);
    if (direction == -1) {
        reverseLensFlares->SetActive(active);
        brakeLensFlares->SetActive(false);
    }
}

void TheManager::RepairCarBody() {
    if (carController) controller_link::RepairBody(carController);
}

void TheManager::EnableCarSounds(bool enabledSources) {
    if (!carObject) return;
    for (auto* s : carObject->GetComponentsInChildren<AudioSource>(true)) s->SetEnabled(enabledSources);
}

void TheManager::SetSuspension(float, float) {}

float TheManager::stockCarViewDistance() {
    if (carObject)
        if (auto* p = carObject->GetComponent<StockCarProperties>()) return p->stockCarViewDistance;
    return LoadStockCarProperties(currentCarID).stockCarViewDistance;
}

}  // namespace nl
