// The fitted looks of a car from its keys: rims and tyres, hood and spoiler, and the stance. The
// world assembly and the garage's shown car put them on the same way, so what the garage shows is
// what the world drives.
#include "car/car_looks.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "car/car_hub.h"
#include "car/car_meshes.h"
#include "car/car_records.h"
#include "engine/log.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl {

namespace {

// The stance editor's ranges; the tyre meshes are built at this radius and scaled to the car's wheel.
constexpr float kMaxCamber = 15.0f, kMinHeight = 0.02f, kMaxHeight = 0.22f, kMidHeight = 0.12f;
constexpr float kTireMeshRadius = 0.34f;

// A stored ID becomes part of a content path: only a plain name may.
bool PlainName(const std::string& s) {
    // Refuses the empty string, both kinds of slash and any "..", so "010" passes while "a/b" and
    // "..x" fail.
    return !s.empty() && s.find_first_of("/\\") == std::string::npos && s.find("..") == std::string::npos;
}

// Uses the car the hub names at the moment of the call, so currentCarID has to be right before any
// looks are read or logged.
std::string KeyOf(const std::string& suffix) { return CarHub::currentCarID + suffix; }

// Takes the fitted piece `name` off a mount: hidden now, gone at the end of the frame, and no longer
// found by its name in the meantime.
void Unfit(SceneObject* mount, const char* name) {
    // Goes through every child instead of stopping at the first match, so duplicates of the name
    // come off together.
    for (Transform* t : mount->transform.children()) {
        SceneObject* o = t->gameObject;
        if (o->name != name) continue;
        o->name += " (taken off)";
        o->SetActive(false);
        o->scene().Destroy(o);
    }
}

// Does not return null. An unusable id, the empty one included, is logged with its key and
// replaced by the stock part, and a missing stock part throws ContentError.
const Template* PartOrStock(const std::string& folder, const std::string& id, const std::string& stock,
                            const std::string& key) {
    if (PlainName(id))
        if (const Template* t = Resources::TryLoad(folder + id)) return t;
    const Template* fallback = PlainName(stock) ? Resources::TryLoad(folder + stock) : nullptr;
    LogError("profile " + Prefs::Path() + ": \"" + key + "\" (\"" + id + "\") names nothing under \"" +
             folder + "\"; fitting the stock part \"" + stock + "\"");
    if (!fallback)
        throw ContentError(Resources::ContentRoot() + "/" + folder + stock +
                           ".json: the stock part is missing");
    return fallback;
}

// The record on the car itself wins. A car without one gets the record of currentCarID, so the hub
// must already name this car when it is fitted.
const StockCarProperties& RecordOf(SceneObject* car) {
    if (auto* p = car->GetComponent<StockCarProperties>()) return *p;
    return LoadStockCarProperties(CarHub::currentCarID);
}

// Both templates are settled before any mount is touched, so a missing stock rim or tyre throws
// while the old wheels are still on. A null scp is allowed: the wheels are fitted but not noted in
// a record.
void FitWheels(SceneObject* car, StockCarProperties* scp) {
    auto* keeper = car->GetComponent<PartKeeperSimple>();
    if (!keeper) throw ContentError("car \"" + car->name + "\": no PartKeeperSimple with the wheel mounts");
    const StockCarProperties& record = RecordOf(car);
    const Template* rim =
        PartOrStock("Wheels/Rims/", CarHub::currentRimID, record.stockRimID, KeyOf("CurrentRimID"));
    std::string type = CarHub::currentTireType.empty() ? "Standard" : CarHub::currentTireType;
    std::string size = CarHub::currentTireSizeID;
    const Template* tire = nullptr;
    if (PlainName(type) && PlainName(size)) tire = Resources::TryLoad("Wheels/Tires/" + type + "/" + size);
    if (!tire) {
        LogError("profile " + Prefs::Path() + ": \"" + KeyOf("CurrentTireSizeID") + "\" (\"" + size +
                 "\") with \"" + KeyOf("CurrentTireType") + "\" (\"" + type +
                 "\") names no tyre; fitting the stock tyre \"" + record.stockTireSizeID + "\"");
        // The size is overwritten along with the template because the rim scale below is worked
        // out from it; with the old size the rim would not match the tyre really fitted.
        size = record.stockTireSizeID;
        tire = Resources::TryLoad("Wheels/Tires/Standard/" + size);
        if (!tire)
            throw ContentError(Resources::ContentRoot() + "/Wheels/Tires/Standard/" + size +
                               ".json: the stock tyre is missing");
    }
    const float s = CarHub::CurrentRimSize(size);
    for (int i = 0; i < 4; ++i) {
        SceneObject* mount = keeper->wheelPositions[i];
        if (!mount) continue;
        // Must be read before the old tyre is taken off: on a mount without a usable wheel
        // collider the scale comes from the child named "Tire", and once that is renamed the
        // result would drop to 1.
        const float k = WheelMeshScale(mount);
        Unfit(mount, "Rim");
        Unfit(mount, "Tire");
        // The right-hand wheels are turned round so their show face looks outwards.
        const Quat turn = i % 2 == 1 ? Quat::Euler(0, 180, 0) : Quat{};
        SceneObject* r = Resources::Instantiate(*rim, mount);
        r->name = "Rim";
        r->transform.SetLocalPosition({0, 0, 0});
        // Sets the turn only, without any camber, so callers apply the stance after the wheels;
        // the other order would leave the wheels of a parts-only car upright.
        r->transform.SetLocalRotation(turn);
        // The width along x stays as built and only the radius is scaled. With k = 1.1 and s = 0.9
        // the rim gets 0.99 and the tyre 1.1.
        r->transform.SetLocalScale({1, s * k, s * k});
        SceneObject* t = Resources::Instantiate(*tire, mount);
        t->name = "Tire";
        t->transform.SetLocalPosition({0, 0, 0});
        t->transform.SetLocalRotation(turn);
        // This y scale is what WheelMeshScale reads back at the next fitting when no collider
        // gives a radius, so repeated changes of tyre keep the wheel's size.
        t->transform.SetLocalScale({1, k, k});
        if (scp) {
            scp->rimsFirst[i] = r;
            scp->tiresFirst[i] = t;
        }
    }
}

// Unlike the wheels, a hood or spoiler may be absent, so nothing here throws for a missing
// template. The old piece comes off first, which leaves the mount bare on each early return.
void FitPart(SceneObject* mount, const std::string& folder, const char* name, const std::string& id,
             const std::string& stock, const std::string& key) {
    Unfit(mount, name);
    // Both "" and "000" mean the stock choice. The hood's stock is empty, so none is fitted, while
    // the spoiler's is "010", so that template is looked up.
    const std::string picked = id.empty() || id == "000" ? stock : id;
    if (picked.empty()) return;
    const Template* tpl = nullptr;
    if (PlainName(picked)) tpl = Resources::TryLoad(folder + picked);
    if (!tpl) {
        LogError("profile " + Prefs::Path() + ": \"" + key + "\" (\"" + id + "\") names nothing under \"" +
                 folder + "\"; " + (stock.empty() ? "fitting none" : "fitting the stock \"" + stock + "\""));
        if (stock.empty() || !(tpl = Resources::TryLoad(folder + stock))) return;
    }
    SceneObject* o = Resources::Instantiate(*tpl, mount);
    o->name = name;
    o->transform.SetLocalPosition({0, 0, 0});
    o->transform.SetLocalRotation(Quat{});
    o->layer = mount->layer;
}

// Guards against a record outside 0.02 to 0.22, which gives the middle height 0.12. A NaN fails
// both comparisons and ends there too.
float StockHeight(const StockCarProperties& record) {
    const float h = record.stockSuspensionHeight;
    return h >= kMinHeight && h <= kMaxHeight ? h : kMidHeight;
}

void ApplyStance(SceneObject* car, float camber, float height) {
    if (!car) return;
    // Has to come before the clamp, since std::clamp hands a NaN straight through and it would
    // reach the transforms.
    if (!std::isfinite(camber)) camber = 0;
    const float stock = StockHeight(RecordOf(car));
    if (!std::isfinite(height)) height = stock;
    camber = std::clamp(camber, -kMaxCamber, kMaxCamber);
    // Out-of-range input is limited here, not refused: with a stock height of 0.12, a request for
    // 0.30 becomes 0.22 and raises the body by 0.10.
    height = std::clamp(height, kMinHeight, kMaxHeight);
    auto* stance = car->GetComponent<CarStance>();
    if (!stance) stance = car->AddComponent<CarStance>();
    stance->Apply(camber, height - stock);
}

}  // namespace

// From the wheel collider the mount follows, or else from the tyre fitted by the template.
float WheelMeshScale(SceneObject* mount) {
    // The collider's radius comes first: 0.374 over the mesh's 0.34 gives 1.1. A null mount, or
    // one with neither collider nor tyre, gives 1.
    if (!mount) return 1.0f;
    if (auto* f = mount->GetComponent<WheelFollower>())
        if (f->wheel && f->wheel->radius > 0) return f->wheel->radius / kTireMeshRadius;
    if (SceneObject* tire = mount->FindChild("Tire")) return tire->transform.localScale().y;
    return 1.0f;
}

// The sign mirrors the lean, so a camber of 5 turns a right wheel by +5 degrees about forward and
// a left one by -5, and both tops lean the same way relative to the car.
Quat CamberRotation(float camber, float side, const Vec3& forward) {
    return Quat::AngleAxis(side < 0 ? -camber : camber, forward);
}

void CarStance::Apply(float camberDegrees, float offset) {
    camber = camberDegrees;
    bodyOffset = offset;
    SceneObject* car = gameObject;
    SceneObject* shell = car->FindChild("Body/Shell");
    auto* keeper = car->GetComponent<PartKeeperSimple>();
    SceneObject* parts = keeper ? keeper->partsParentPosition : nullptr;
    SceneObject* lights = car->FindChild("Lights");
    // The resting positions are taken once, on the first call, so that call must find the pieces
    // where the template put them. Later offsets replace each other instead of adding up: 0.05
    // followed by 0.02 leaves the body 0.02 higher, not 0.07.
    if (!based_) {
        based_ = true;
        if (shell) shellBase_ = shell->transform.localPosition();
        if (parts) partsBase_ = parts->transform.localPosition();
        if (lights) lightsBase_ = lights->transform.localPosition();
    }
    const Vec3 up{0, offset, 0};
    if (shell) shell->transform.SetLocalPosition(shellBase_ + up);
    if (parts) parts->transform.SetLocalPosition(partsBase_ + up);
    if (lights) lights->transform.SetLocalPosition(lightsBase_ + up);
    // A driven wheel leans in its follower; the wheels of a parts-only car stand still, so their
    // fitted rim and tyre lean themselves.
    if (!keeper) return;
    for (int i = 0; i < 4; ++i) {
        SceneObject* mount = keeper->wheelPositions[i];
        if (!mount) continue;
        // Odd indices are the right-hand wheels, the same rule FitWheels uses for its half turn.
        const float side = i % 2 == 1 ? 1.0f : -1.0f;
        if (auto* f = mount->GetComponent<WheelFollower>()) {
            f->camber = camber;
            continue;
        }
        const Quat lean = CamberRotation(camber, side, {0, 0, 1});
        // The half turn has to be included again because the rotation is set as a whole. The
        // product turns the piece first and then leans it about the mount's forward axis; swapped,
        // the right-hand wheels would lean the wrong way.
        const Quat turn = i % 2 == 1 ? Quat::Euler(0, 180, 0) : Quat{};
        for (const char* piece : {"Rim", "Tire"})
            if (SceneObject* o = mount->FindChild(piece)) o->transform.SetLocalRotation(lean * turn);
    }
}

void CarHub::SetSuspension(float camberValue, float heightValue) {
    ApplyStance(carObject, camberValue, heightValue);
}

void CarHub::InstantiateCurrentRims(StockCarProperties* carProperties) {
    if (!carProperties) return;
    SceneObject* car = carProperties->gameObject;
    FitWheels(car, carProperties);
    // The new wheels take the stance the car stands with.
    if (auto* stance = car->GetComponent<CarStance>()) stance->Apply(stance->camber, stance->bodyOffset);
}

void CarHub::InstantiateFittedParts(SceneObject* car) {
    if (!car) return;
    auto* keeper = car->GetComponent<PartKeeperSimple>();
    if (!keeper || !keeper->partsParentPosition) return;
    // The folder follows currentCarID and not the car passed in, so the two must agree, or the
    // parts of another model are looked up.
    const std::string folder = "CarParts/" + currentCarID;
    FitPart(keeper->partsParentPosition, folder + "/Hoods/", "Hood", currentHoodID, "",
            KeyOf("CurrentHoodID"));
    FitPart(keeper->partsParentPosition, folder + "/Spoilers/", "Spoiler", currentSpoilerID, "010",
            KeyOf("CurrentSpoilerID"));
}

void CarHub::ApplyStoredStance() {
    if (!carObject) return;
    const StockCarProperties& record = RecordOf(carObject);
    // A missing key gives the stock value silently, while a bad one is logged and refused
    // outright: a stored camber of 20 gives the stock camber, not 15.
    auto stored = [](const std::string& key, float lo, float hi, float stock) {
        if (!Prefs::Raw(key)) return stock;
        const float v = Prefs::GetFloat(key);
        if (std::isfinite(v) && v >= lo && v <= hi) return v;
        LogError("profile " + Prefs::Path() + ": \"" + key + "\" (" + std::to_string(v) + ") is outside " +
                 std::to_string(lo) + " to " + std::to_string(hi) + "; the car stands on its stock stance");
        return stock;
    };
    const float camber =
        stored(KeyOf("CurrentCamberValue"), 0, kMaxCamber, std::clamp(record.stockCamber, 0.0f, kMaxCamber));
    // A height of 0 is what cars set up before the stance existed hold: their stock height.
    float height = StockHeight(record);
    // Zero is sorted out before the range check, as it lies below 0.02 and would otherwise be
    // logged as an error for each such car.
    if (Prefs::Raw(KeyOf("CurrentSuspensionHeightValue")) &&
        Prefs::GetFloat(KeyOf("CurrentSuspensionHeightValue")) != 0)
        height = stored(KeyOf("CurrentSuspensionHeightValue"), kMinHeight, kMaxHeight, height);
    SetSuspension(camber, height);
}

std::string FittedLooksText(SceneObject* car) {
    if (!car) return "no car";
    auto partOf = [](SceneObject* mount, const char* piece) -> std::string {
        SceneObject* o = mount ? mount->FindChild(piece) : nullptr;
        if (!o) return "none";
        auto* p = o->GetComponent<PartProperties>();
        return "\"" + (p ? p->partNo : o->name) + "\"";
    };
    auto* keeper = car->GetComponent<PartKeeperSimple>();
    // The first mount speaks for all four, since FitWheels puts the same rim and tyre on each.
    SceneObject* wheel = keeper ? keeper->wheelPositions[0] : nullptr;
    SceneObject* parts = keeper ? keeper->partsParentPosition : nullptr;
    auto* stance = car->GetComponent<CarStance>();
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "camber %.2f, ride height %+.3f m", stance ? stance->camber : 0.0f,
                  stance ? stance->bodyOffset : 0.0f);
    return "rim " + partOf(wheel, "Rim") + ", tyre " + partOf(wheel, "Tire") + ", hood " + partOf(parts, "Hood") +
           ", spoiler " + partOf(parts, "Spoiler") + ", " + numbers;
}

void CarHub::FitStoredLooks(SceneObject* car) {
    if (!car) return;
    auto* scp = car->GetComponent<StockCarProperties>();
    FitWheels(car, scp);
    InstantiateFittedParts(car);
    // ApplyStoredStance works on carObject, so the given car takes that place for the call and the
    // shown car is put back afterwards.
    SceneObject* shown = carObject;
    carObject = car;
    ApplyStoredStance();
    carObject = shown;
}

void CarHub::FitStockLooks(SceneObject* car) {
    auto* record = car ? car->GetComponent<StockCarProperties>() : nullptr;
    if (!record) return;
    // The stock choices stand in for the hub's for this one car; the hub's own come back after.
    struct Saved {
        std::string* field;
        std::string value;
    };
    std::vector<Saved> saved;
    for (std::string* f : {&currentCarID, &currentRimID, &currentTireType, &currentTireSizeID, &currentHoodID,
                           &currentSpoilerID})
        saved.push_back({f, *f});
    // Puts the hub's strings back when the function ends, also when FitWheels throws for a missing
    // stock part. It is declared after the saved list, so it is destroyed first and the list is
    // still alive when it reads it.
    struct Restore {
        std::vector<Saved>& s;
        ~Restore() {
            for (auto& [f, v] : s) *f = v;
        }
    } restore{saved};
    // Set along with the choices because the parts folder and the keys named in the log are built
    // from it.
    currentCarID = record->carID;
    currentRimID = record->stockRimID;
    currentTireType = record->stockTireType;
    currentTireSizeID = record->stockTireSizeID;
    currentHoodID.clear();
    currentSpoilerID = "010";
    FitWheels(car, record);
    InstantiateFittedParts(car);
    // Goes to ApplyStance directly with this car, so carObject needs no swap and no stored stance
    // is read.
    ApplyStance(car, std::clamp(record->stockCamber, 0.0f, kMaxCamber), StockHeight(*record));
}

// The match is exact, and an unknown type gives "", which FittedVinyl takes as no vinyl.
std::string CarHub::VinylFolder(const std::string& vinylType) {
    if (vinylType == "Camouflage") return "Camouflage";
    if (vinylType == "Plain" || vinylType == "PlainVinyls") return "Plain";
    if (vinylType == "Colorful" || vinylType == "ColorfulVinyls") return "Colorful";
    return "";
}

std::shared_ptr<Texture> CarHub::FittedVinyl() {
    // The plain and colourful menus store "PlainVinyls" and "ColorfulVinyls" as the type.
    const std::string folder = VinylFolder(currentVinylType);
    std::shared_ptr<Texture> vinyl;
    // Nothing is loaded unless both parts of the path are usable: "ColorfulVinyls" with "007"
    // looks up "Vinyls/Colorful/007". An empty ID leaves the pointer null and is logged like a
    // wrong one.
    if (!folder.empty() && PlainName(currentVinylID))
        vinyl = Texture::TryLoad("Vinyls/" + folder + "/" + currentVinylID);
    if (!vinyl)
        LogError("profile " + Prefs::Path() + ": \"" + KeyOf("CurrentVinylType") + "\" (\"" +
                 currentVinylType + "\") with \"" + KeyOf("CurrentVinylName") + "\" (\"" + currentVinylID +
                 "\") names no vinyl; the paint is shown plain");
    return vinyl;
}

}  // namespace nl
