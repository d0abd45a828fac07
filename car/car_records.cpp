/*
 * Fills the records of cars, parts and pickups from content JSON, and caches car definitions that
 * are read without spawning the car. Each Configure asks ComponentData for its values: Require for
 * fields the content must have, Read for optional ones. References to other objects are resolved
 * by path in the template's tree, so checks that depend on a resolved object are made only when
 * there is a tree. LoadStockCarProperties runs the same Configure with no tree and keeps the
 * result per path.
 */
#include "car/car_records.h"

#include <map>
#include <memory>

#include "engine/component_registry.h"
#include "engine/json_types.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl {

namespace {

// An object named by its path below the template root; records read without a spawned tree (root
// null) leave their references empty.
SceneObject* ObjectField(const ComponentData& d, const char* field) {
    if (!d.root()) return nullptr;
    return d.Object(field);
}

SceneObject* RequireObject(const ComponentData& d, const char* field) {
    // The key must be present even when there is no tree to resolve it in, so a missing entry is
    // reported on both ways of reading a record.
    if (!d.Has(field)) d.Missing(field);
    return ObjectField(d, field);
}

Transform* TransformField(const ComponentData& d, const char* field) {
    SceneObject* o = ObjectField(d, field);
    // Points at the transform inside the object, so it lives no longer than that object does.
    return o ? &o->transform : nullptr;
}

// An array of up to four object paths; "" or null leaves a slot empty.
void ObjectArray(const ComponentData& d, const char* field, std::array<SceneObject*, 4>& out, bool required) {
    if (!d.Has(field)) {
        if (required) d.Missing(field);
        return;
    }
    const auto& j = d.json().at(field);
    // The array's shape is checked before the root test, so a wrong length is reported without a
    // tree too; the entries themselves are checked only with one.
    if (!j.is_array() || j.size() > 4) d.Fail(field, "an array of up to four object paths");
    // Required means four entries, not four objects: a slot may still be null or "".
    if (required && j.size() != 4) d.Fail(field, "an array of four object paths");
    if (!d.root()) return;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (j[i].is_null()) continue;
        if (!j[i].is_string()) d.Fail(field, "an array of object path texts");
        std::string path = j[i].get<std::string>();
        if (path.empty()) continue;
        SceneObject* o = d.root()->FindChild(path);
        if (!o)
            throw ContentError(d.where() + ": field \"" + field + "\" names \"" + path +
                               "\", which is not in the template");
        // Slots keep their index: ["a", "", "b", null] fills slots 0 and 2 and leaves 1 and 3 as
        // they were.
        out[i] = o;
    }
}

}  // namespace

void StockCarProperties::Configure(const ComponentData& d) {
    d.Require("carID", carID);
    // "010" passes; "10" fails on its length and "01a" on its last character. The ID is text, so
    // leading zeros count.
    if (carID.size() != 3 || carID.find_first_not_of("0123456789") != std::string::npos)
        d.Fail("carID", "a three-digit text such as \"010\"");
    d.Require("requiredLevel", requiredLevel, 0, 1000);
    d.Require("price", price, 0, 1000000000);
    d.Read("diamondPrice", diamondPrice);
    d.Require("stockColor", stockColor);
    d.Read("stockBodySoftness", stockBodySoftness);
    d.Require("stockRimColor", stockRimColor);
    d.Require("stockTireSizeID", stockTireSizeID);
    d.Read("stockTireType", stockTireType);
    d.Require("stockRimID", stockRimID);
    d.Read("crossBike", crossBike);
    d.Require("stockTorque", stockTorque);
    d.Require("stockTopSpeed", stockTopSpeed);
    // The form !(x > 0) turns down a NaN as well as zero and negatives; x <= 0 would let a NaN
    // through.
    if (!(stockTopSpeed > 0)) d.Fail("stockTopSpeed", "a speed above 0 km/h");
    d.Require("stockHandling", stockHandling);
    d.Read("stockTireTime", stockTireTime);
    d.Read("stockDurability", stockDurability);
    d.Read("stockTransmissionType", stockTransmissionType);
    d.Require("stockGearDelay", stockGearDelay);
    d.Read("stockAccelerationMenu", stockAccelerationMenu);
    d.Read("stockTopSpeedMenu", stockTopSpeedMenu);
    d.Read("stockHandlingMenu", stockHandlingMenu);
    d.Read("electricLevel", electricLevel);
    d.Read("stockRimMetallic", stockRimMetallic);
    d.Read("stockRimSoftness", stockRimSoftness);
    d.Read("stockWindowColor", stockWindowColor);
    d.Read("stockBuildType", stockBuildType);
    d.Read("stockCamber", stockCamber);
    d.Read("stockSuspensionHeight", stockSuspensionHeight);
    d.Read("stockCarAttraction", stockCarAttraction);
    d.Read("stockLevelPointMultiplier", stockLevelPointMultiplier);
    d.Read("stockFrontLightColor", stockFrontLightColor);
    d.Read("stockRearLightColor", stockRearLightColor);
    d.Require("stockCarViewDistance", stockCarViewDistance);
    d.Read("stockCaliperColor", stockCaliperColor);
    d.Require("stockOffroadAbility", stockOffroadAbility);
    // The off-road drag divides by it.
    if (!(stockOffroadAbility > 0)) d.Fail("stockOffroadAbility", "a number above 0");
    d.Read("aerodynamicMultiplier", aerodynamicMultiplier);
    d.Read("carType", carType);
    d.Read("fuelType", fuelType);
    d.Require("weight", weight);
    // Both arrays may be absent, which leaves four null slots, or shorter than four, which fills
    // only the first ones.
    ObjectArray(d, "tiresFirst", tiresFirst, false);
    ObjectArray(d, "rimsFirst", rimsFirst, false);
    d.Read("headLensStrenght", headLensStrenght);
}

void CarKeeper::Configure(const ComponentData& d) {
    hoodCameraTransform = TransformField(d, "hoodCameraTransform");
    insideCameraTransform = TransformField(d, "insideCameraTransform");
    wheelTransforms = ObjectField(d, "wheelTransforms");
    shadowProjector = ObjectField(d, "shadowProjector");
    ledProjector = ObjectField(d, "ledProjector");
    d.Read("updateEnginePitch", updateEnginePitch);
    d.Read("enginePitch", enginePitch);
    frontSteerParent = ObjectField(d, "frontSteerParent");
    d.Read("headLightSteer", headLightSteer);
    // Steered head lights need the object they turn with. Without a tree the reference is null
    // even in a correct record, so the check is skipped then. Both fields have to be read before
    // this line.
    if (headLightSteer && !frontSteerParent && d.root()) d.Missing("frontSteerParent");
    d.Read("skidAudioPitch", skidAudioPitch);
    frontWheelCollider = ObjectField(d, "frontWheelCollider");
    rearWheelCollider = ObjectField(d, "rearWheelCollider");
    frontWheelTransform = ObjectField(d, "frontWheelTransform");
    rearWheelTransform = ObjectField(d, "rearWheelTransform");
    speedArrow = ObjectField(d, "speedArrow");
    rpmArrow = ObjectField(d, "rpmArrow");
    riderHead = ObjectField(d, "riderHead");
}

void PartKeeperSimple::Configure(const ComponentData& d) {
    partsParentPosition = RequireObject(d, "partsParentPosition");
    // Unlike the tyres and rims of StockCarProperties, the wheel mounts must be listed with
    // exactly four entries, in the order the header gives.
    ObjectArray(d, "wheelPositions", wheelPositions, true);
    roofScoopPosition = TransformField(d, "roofScoopPosition");
}

void LensFlaresArray::Configure(const ComponentData& d) {
    brakelights = RequireObject(d, "brakelights");
    headlights = RequireObject(d, "headlights");
    reverselights = RequireObject(d, "reverselights");
    indicators = RequireObject(d, "indicators");
    backlights = RequireObject(d, "backlights");
}

void PartProperties::Configure(const ComponentData& d) {
    d.Require("partNo", partNo);
    d.Read("price", price, 0, 1000000000);
    d.Read("name", name);
}

void ItemProperties::Configure(const ComponentData& d) {
    d.Require("itemType", itemType);
    d.Require("itemID", itemID);
}

// The key is the two texts joined with nothing between them: type "Gem" and ID "12" read "Gem12".
// Configure must have filled both before this runs.
void ItemProperties::Awake() {
    // Collected once, gone in every later visit; only exactly 1 counts. Map pieces stay in the world.
    if (itemType != kMapPiece && Prefs::GetInt(itemType + itemID) == 1) scene().Destroy(gameObject);
}

void CursorProperties::Configure(const ComponentData& d) {
    // The content key "eventProperties" names an object and fills eventObject; the member called
    // eventProperties is not touched here.
    eventObject = ObjectField(d, "eventProperties");
    d.Read("cursorEventName", cursorEventName);
    heatBars = ObjectField(d, "heatBars");
    fullHeatGlow = ObjectField(d, "fullHeatGlow");
}

const StockCarProperties& LoadStockCarProperties(const std::string& carID) {
    // Keyed by path and checked against the record's data, so reloaded content is read afresh.
    struct Entry {
        // A full copy of the record's JSON, compared by value on each call to tell whether the
        // cached record still matches.
        nlohmann::json source;
        std::unique_ptr<StockCarProperties> record;
    };
    // The returned reference points into this cache. It holds until a later call for the same car
    // finds changed data and replaces the record, so don't keep it across a content reload.
    static std::map<std::string, Entry> cache;
    std::string path = "CarPlexas/" + carID + "_Car";
    const Template& tpl = Resources::Load(path);
    std::string file = Resources::ContentRoot() + "/" + path + ".json";
    const nlohmann::json* data = nullptr;
    // The contains test has to come first, because operator[] on a const JSON object must not be
    // given a missing key. The loop has no break: if the root carries several such records, the
    // last one is used.
    if (tpl.data.is_object() && tpl.data.contains("components") && tpl.data["components"].is_array())
        for (const auto& c : tpl.data["components"])
            if (c.is_object() && c.value("type", std::string()) == "StockCarProperties") data = &c;
    if (!data) throw ContentError(file + ": the root has no StockCarProperties component");
    // Creates an empty entry on the first request; its null record is what sends that call on to
    // the parsing below.
    Entry& e = cache[path];
    if (e.record && e.source == *data) return *e.record;
    auto rec = std::make_unique<StockCarProperties>();
    // The record is built apart from the cache. If Configure throws, the entry keeps its former
    // source and record, and the next call tries again.
    rec->Configure(ComponentData(*data, file + " component StockCarProperties", nullptr));
    e.source = *data;
    e.record = std::move(rec);
    return *e.record;
}

}  // namespace nl
