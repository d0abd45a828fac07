#include "race/race_car_looks.h"

#include <algorithm>
#include <map>

#include "car/car_meshes.h"
#include "car/car_model.h"
#include "car/car_records.h"
#include "car/starting_car.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_layers.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "race/car_engine.h"

namespace nl {

namespace {

constexpr const char* kWheels[4] = {"FL", "FR", "RL", "RR"};

std::string FileOf(const std::string& path) { return Resources::ContentRoot() + "/" + path + ".json"; }

Transform* Need(SceneObject* o, const std::string& path, const std::string& file) {
    Transform* t = o->transform.Find(path);
    if (!t) throw ContentError(file + ": no object \"" + path + "\"");
    return t;
}

// The model's body stretched to the race car's wheels: its track, wheelbase and wheel radius onto the
// race car's, its ground onto where the race car's wheels touch at rest. Every direct child but the
// wheel mounts is stretched about the model's origin, so the shell, the parts mount, the lamp points and
// the camera points stay together; the wheels are not, so they turn without shearing.
void StretchOntoWheels(SceneObject* model, SceneObject* raceCar, const CarEngine& engine,
                       const std::string& modelFile) {
    const std::string raceFile = FileOf("Race/Cars/RaceCar");
    Vec3 mount[4], axle[4];
    float radius = 0;
    for (int i = 0; i < 4; ++i) {
        mount[i] = Need(model, std::string("Wheels/") + kWheels[i], modelFile)->localPosition();
        Transform* w = Need(raceCar, std::string("Wheels/") + kWheels[i], raceFile);
        auto* collider = w->gameObject->GetComponent<WheelCollider>();
        if (!collider)
            throw ContentError(raceFile + ": \"Wheels/" + std::string(kWheels[i]) +
                               "\" has no WheelCollider");
        axle[i] = w->localPosition() + collider->center;
        radius = collider->radius;
    }
    const float modelTrack = mount[1].x - mount[0].x, modelBase = mount[0].z - mount[2].z;
    const float modelRadius = mount[0].y;
    if (modelTrack <= 0 || modelBase <= 0 || modelRadius <= 0)
        throw ContentError(modelFile +
                           ": the wheel mounts are not a car's (left, right, front, rear, above the ground)");
    const Vec3 scale{(axle[1].x - axle[0].x) / modelTrack, radius / modelRadius,
                     (axle[0].z - axle[2].z) / modelBase};
    // At rest a wheel sits at the spring's target: suspensionTarget of the travel up from full extension.
    const float restCentre = axle[0].y - engine.suspensionRange * (1 - engine.suspensionTarget);
    const float modelMidZ = (mount[0].z + mount[2].z) * 0.5f, raceMidZ = (axle[0].z + axle[2].z) * 0.5f;
    model->transform.SetLocalPosition(
        {(axle[0].x + axle[1].x) * 0.5f, restCentre - radius, raceMidZ - modelMidZ * scale.z});
    for (Transform* child : model->transform.children()) {
        if (child->gameObject->name == "Wheels") continue;
        child->SetLocalPosition(Vec3::Scale(child->localPosition(), scale));
        child->SetLocalScale(Vec3::Scale(child->localScale(), scale));
    }
    // The model's wheel mounts ride on the race car's wheel colliders: suspension, steering and spin.
    for (int i = 0; i < 4; ++i) {
        auto* follower = model->transform.Find(std::string("Wheels/") + kWheels[i])
                             ->gameObject->AddComponent<WheelFollower>();
        follower->wheel = raceCar->transform.Find(std::string("Wheels/") + kWheels[i])
                              ->gameObject->GetComponent<WheelCollider>();
    }
}

// An opponent's own materials: the paint on every painted panel, and copies of the shared rim, glass
// and caliper materials in the model's stock colours (the shared ones carry the player's).
void Repaint(SceneObject* model, const StockCarProperties& record, std::shared_ptr<Material> paint) {
    if (!paint) {
        paint = Material::Load("CarMaterials/carpaint_main")->Clone();
        paint->SetColor("_Color", record.stockColor);
        paint->SetTexture("_MainTex", Texture::TryLoad("Vinyls/Plain/000"));
        paint->SetFloat("_Glossiness", TheManager::softnessMultiplier * record.stockBodySoftness);
        paint->SetFloat("_Metallic", 0);
    }
    std::map<const Material*, std::shared_ptr<Material>> own;
    for (const char* panel : {"carpaint_main", "carpaint_hood", "carpaint_roof", "carpaint_spoiler"})
        own[Material::Load(std::string("CarMaterials/") + panel).get()] = paint;
    auto copy = [&](const char* name, auto&& set) {
        std::shared_ptr<Material> shared = Material::Load(std::string("CarMaterials/") + name);
        std::shared_ptr<Material> m = shared->Clone();
        set(*m);
        own[shared.get()] = m;
    };
    copy("rim", [&](Material& m) {
        m.SetColor("_Color", record.stockRimColor);
        m.SetFloat("_Glossiness", record.stockRimSoftness);
        m.SetFloat("_Metallic", record.stockRimMetallic);
    });
    for (const char* glass : {"carpaint_windows", "carpaint_windows_sideback"})
        copy(glass, [&](Material& m) { m.SetColor("_Color", record.stockWindowColor); });
    copy("caliper", [&](Material& m) { m.SetColor("_Color", record.stockCaliperColor); });
    for (auto* r : model->GetComponentsInChildren<MeshRenderer>(true))
        for (auto& m : r->materials)
            if (auto it = own.find(m.get()); it != own.end()) m = it->second;
}

// The race car's own lamps and camera points moved onto the model's: head lamps and their flares, tail
// flares, reverse lamp, exhaust and driver's seat.
void MoveLamps(SceneObject* raceCar, SceneObject* model, const CarBodyShape& shape,
               const std::string& modelFile) {
    const Transform& car = raceCar->transform;
    auto at = [&](const char* path) {
        return car.InverseTransformPoint(Need(model, path, modelFile)->position());
    };
    auto place = [&](const char* pivotPath, const Vec3& left, const Vec3& right) {
        Transform* pivot = car.Find(pivotPath);
        if (!pivot) return;
        const Vec3 mid = (left + right) * 0.5f;
        pivot->SetLocalPosition(mid);
        if (Transform* l = pivot->Find("FlareL")) l->SetLocalPosition({left.x - mid.x, 0, 0});
        if (Transform* r = pivot->Find("FlareR")) r->SetLocalPosition({right.x - mid.x, 0, 0});
    };
    place("HeadLightPivot", at("Lights/Head/L"), at("Lights/Head/R"));
    const Vec3 brakeL = at("Lights/Brake/L"), brakeR = at("Lights/Brake/R");
    place("RearLightPivot", brakeL, brakeR);
    if (Transform* reverse = car.Find("ReverseLight")) {
        // On the tail's face, beside the tail lamps.
        const Transform* shell = Need(model, "Body", modelFile);
        const Vec3 tail = car.InverseTransformPoint(shell->TransformPoint({0, 0, -shape.length * 0.5f}));
        const Vec3 lamp = at("Lights/Reverse/L");
        reverse->SetLocalPosition({lamp.x, lamp.y, tail.z - 0.005f});
    }
    if (Transform* exhaust = car.Find("Exhaust")) exhaust->SetLocalPosition(at("Exhaust"));
    if (Transform* seat = car.Find("DriverSeat")) seat->SetLocalPosition(at("Cameras/Inside"));
}

}  // namespace

std::string PrepareRaceLooks() {
    EnsureStartingCar();
    TheManager::GetMaterials();
    TheManager::GetCurrentCarValues(true);
    TheManager::SetPartColors();
    return TheManager::currentCarID;
}

std::vector<std::string> OpponentModels(const std::string& playerCarID,
                                        const std::vector<std::string>& preferred, int count) {
    std::vector<std::string> out;
    for (const std::string& id : preferred) {
        if (static_cast<int>(out.size()) >= count) break;
        if (id != playerCarID && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    return out;
}

SceneObject* DressRaceCar(SceneObject* raceCar, const RaceCarLook& look) {
    auto* engine = raceCar->GetComponent<CarEngine>();
    if (!engine) throw ContentError(FileOf("Race/Cars/RaceCar") + ": the race car has no CarEngine");
    const std::string modelFile = FileOf("CarPlexas/" + look.carID + "_Car");
    SceneObject* model = SpawnCarModel(look.carID, raceCar, raceCar->scene(), ModelLamps::kMarkers);
    model->name = "Model";
    auto* record = model->GetComponent<StockCarProperties>();
    SceneObject* body = model->FindChild("Body");
    auto* shape = body ? body->GetComponent<CarBody>() : nullptr;
    if (!record || !shape || !model->GetComponent<PartKeeperSimple>())
        throw ContentError(modelFile +
                           ": a race car's model needs StockCarProperties, PartKeeperSimple and a "
                           "\"Body\" with a CarBody");
    StretchOntoWheels(model, raceCar, *engine, modelFile);
    if (look.storedLooks) {
        TheManager::FitStoredLooks(model);
    } else {
        TheManager::FitStockLooks(model);
        Repaint(model, *record, look.paint);
    }
    SetLayerRecursively(model, raceCar->layer);

    // The tail lamps are this car's own, so they light up with its brakes alone.
    if (SceneObject* shell = model->FindChild("Body/Shell"))
        if (auto* r = shell->GetComponent<MeshRenderer>();
            r && r->materials.size() > kTailLights && r->materials[kTailLights]) {
            r->materials[kTailLights] = r->materials[kTailLights]->Clone();
            if (engine->brakeEffects) {
                auto* glow = engine->brakeEffects->AddComponent<BrakeLampGlow>();
                glow->lamps = r->materials[kTailLights];
                glow->idle = glow->lamps->GetFloat("_Intensity");
            }
        }
    MoveLamps(raceCar, model, shape->shape, modelFile);
    return model;
}

void BrakeLampGlow::OnEnable() {
    if (lamps) lamps->SetFloat("_Intensity", braking);
}

void BrakeLampGlow::OnDisable() {
    if (lamps) lamps->SetFloat("_Intensity", idle);
}

}  // namespace nl
