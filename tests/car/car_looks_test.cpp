// The looks a car's keys hold, on the world car and the menu car: stance, rims and tyres, hood and
// spoiler, vinyls from every family; a key that names nothing gives the stock part and a log line.
#include "car/car_looks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "car/car_fixture.h"
#include "car/car_meshes.h"
#include "car/car_records.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

// Puts the starting car's profile and a spawn point on top of the empty scene. The tests follow
// one path: write a stored key that begins with the car's ID, have TheManager build or refit a
// car, run some frames, then read the result off the scene objects. Keys have to be written before
// the car is built, as that is when they are read.
class FittedLooks : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // The base SetUp registers the modules, so this question makes sense only after it. A skip
        // here leaves SetUp at once and the test body does not run, so the null spawn is never
        // used.
        if (!ComponentRegistry::Has("VehicleController"))
            GTEST_SKIP() << "no vehicle controller registered yet";
        EnsureStartingCar();
        spawn = scene->CreateObject("Spawn");
        spawn->transform.SetPosition({0, 0.5f, 0});
    }
    // Callers use the result without a check, so the name has to be one of the car's own wheels:
    // FL, FR, RL or RR.
    SceneObject* Wheel(SceneObject* car, const char* name) {
        return car->FindChild(std::string("Wheels/") + name);
    }
    // How far the wheel's axle dips from level, degrees (positive: the outer end up).
    static float AxleTilt(SceneObject* piece, SceneObject* car) {
        // Going from the piece's space to the world and back into the car's takes the car's own
        // pitch, roll and heading out of the reading. The axle is the piece's +x end: on a left
        // wheel that is the inner end, on a right wheel the outer one, so the same lean reads -8
        // on the left and 8 on the right.
        Vec3 axle = car->transform.InverseTransformDirection(piece->transform.rotation() * Vec3{1, 0, 0});
        // The height of a unit axle is the sine of its tilt, about 0.139 for 8 degrees. Rounding
        // can carry it just past 1, where asin would give NaN, hence the clamp.
        return std::asin(std::clamp(axle.y, -1.0f, 1.0f)) * 180 / kPi;
    }
    SceneObject* spawn = nullptr;
};

TEST_F(FittedLooks, StoredStanceLeansTheWheelsAndSetsTheBodyInGarageAndWorld) {
    Prefs::SetFloat("010CurrentCamberValue", 8);
    Prefs::SetFloat("010CurrentSuspensionHeightValue", 0.05f);
    TheManager::CreateCarForGamePlay(&spawn->transform);
    SceneObject* car = TheManager::carObject;
    const float stockTravel = 0.22f;  // the content's suspension travel for this car
    Frames(3);
    // Tops in: the left wheel's axle points down towards the car's centre, the right one's too.
    EXPECT_NEAR(AxleTilt(Wheel(car, "FL"), car), -8, 0.5f);
    EXPECT_NEAR(AxleTilt(Wheel(car, "FR"), car), 8, 0.5f);
    EXPECT_NEAR(AxleTilt(Wheel(car, "RL"), car), -8, 0.5f);
    // The body moves by the stored height less the stock 0.12, so 0.05 puts the shell 0.07 below
    // its usual place.
    EXPECT_NEAR(car->FindChild("Body/Shell")->transform.localPosition().y, 0.05f - 0.12f, 1e-4f);
    // The holder of the fitted parts has to drop by the same amount, or the hood and spoiler would
    // float above the shell.
    EXPECT_NEAR(TheManager::currentPartsPosition->transform.localPosition().y, 0.05f - 0.12f, 1e-4f);
    // Visual only: the colliders keep their travel and the body's colliders stay on the Body object.
    EXPECT_FLOAT_EQ(car->FindChild("FrontWheelCollider")->GetComponent<WheelCollider>()->suspensionDistance,
                    stockTravel);
    // The offset belongs on the Shell child alone; on Body it would carry the colliders along.
    EXPECT_EQ(car->FindChild("Body")->transform.localPosition(), Vec3(0, 0, 0));

    // The garage's live preview goes through the same call, and the stock stance stands level.
    TheManager::SetSuspension(0, 0.12f);
    Frames(1);
    EXPECT_NEAR(AxleTilt(Wheel(car, "FL"), car), 0, 0.5f);
    EXPECT_NEAR(car->FindChild("Body/Shell")->transform.localPosition().y, 0, 1e-4f);

    // The menu car leans its fitted rims and tyres, which stand still.
    TheManager::CreateCarForMenu(&spawn->transform, true);
    // The menu car is reached through carPartsSimple, not carObject. It leans by 8 again although
    // the preview above asked for 0, so the preview has not replaced the stored camber.
    SceneObject* menu = TheManager::carPartsSimple;
    ASSERT_TRUE(menu && menu->FindChild("Wheels/FR/Rim"));
    EXPECT_NEAR(AxleTilt(menu->FindChild("Wheels/FL/Tire"), menu), -8, 0.5f);
    // The right-hand rim is turned round: its own axle points inwards, so its outer end up reads as -8.
    EXPECT_NEAR(AxleTilt(menu->FindChild("Wheels/FR/Rim"), menu), -8, 0.5f);
}

TEST_F(FittedLooks, AStanceOutOfRangeGivesTheStockOneAndNamesTheKey) {
    struct Case {
        const char* key;
        float value;
    };
    // One value is bad in each round: a camber of 40, a height of 3, and a camber that is not a
    // number, which slips through a plain "too small or too large" comparison because both come
    // out false.
    for (auto c : {Case{"010CurrentCamberValue", 40}, Case{"010CurrentSuspensionHeightValue", 3},
                   Case{"010CurrentCamberValue", NAN}}) {
        // Both keys go back to stock first, so the bad value of the round before cannot cause this
        // round's log line.
        Prefs::SetFloat("010CurrentCamberValue", 0);
        Prefs::SetFloat("010CurrentSuspensionHeightValue", 0.12f);
        Prefs::SetFloat(c.key, c.value);
        // The capture has to be in place before the car is built, since the complaint is logged
        // while the stance is read and applied.
        LogCapture log;
        TheManager::CreateCarForGamePlay(&spawn->transform);
        Frames(2);
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << c.key;
        auto* stance = TheManager::carObject->GetComponent<CarStance>();
        ASSERT_TRUE(stance);
        // Both halves of the stance are checked whichever key was bad: camber 0, and an offset of
        // 0.12 - 0.12 = 0.
        EXPECT_FLOAT_EQ(stance->camber, 0) << c.key;
        EXPECT_FLOAT_EQ(stance->bodyOffset, 0) << c.key;
        const float kept = Prefs::GetFloat(c.key);
        // NaN is not equal to itself, so the third case needs the isnan pair to count as kept.
        EXPECT_TRUE(kept == c.value || (std::isnan(kept) && std::isnan(c.value))) << "nothing stored is lost";
        // The car and its camera are separate objects and both must go, with a frame for the
        // removal to take effect, before the next round builds a new pair.
        scene->Destroy(TheManager::carObject);
        scene->Destroy(TheManager::carCamera->gameObject);
        Frames(1);
    }
}

TEST_F(FittedLooks, StoredRimTyreHoodAndSpoilerAreWhatTheCarWears) {
    Prefs::SetString("010CurrentRimID", "030");
    Prefs::SetString("010CurrentTireSizeID", "020");
    Prefs::SetString("010CurrentHoodID", "030");
    Prefs::SetString("010CurrentSpoilerID", "040");
    TheManager::CreateCarForGamePlay(&spawn->transform);
    SceneObject* car = TheManager::carObject;
    for (const char* w : {"FL", "FR", "RL", "RR"}) {
        SceneObject* rim = Wheel(car, w)->FindChild("Rim");
        ASSERT_TRUE(rim) << w;
        EXPECT_EQ(rim->GetComponent<PartProperties>()->partNo, "030") << w;
        EXPECT_EQ(rim->GetComponent<WheelMesh>()->style, "mesh") << w;
        EXPECT_EQ(Wheel(car, w)->FindChild("Tire")->GetComponent<PartProperties>()->partNo, "020") << w;
        // The expected scale comes to about 1.067, for rim 030 worn with tyre 020.
        EXPECT_NEAR(rim->transform.localScale().y, 1.17f * 0.31f / 0.34f, 1e-4f) << w;
    }
    // The hub's rim list must point at the very objects under the wheels, since the refit below
    // removes and replaces them through that list.
    EXPECT_EQ(TheManager::scp->rimsFirst[0], Wheel(car, "FL")->FindChild("Rim"));
    SceneObject* parts = TheManager::currentPartsPosition;
    ASSERT_TRUE(parts->FindChild("Hood") && parts->FindChild("Spoiler"));
    EXPECT_EQ(parts->FindChild("Hood")->GetComponent<BodyPartMesh>()->style, "scoop");
    EXPECT_EQ(parts->FindChild("Spoiler")->GetComponent<BodyPartMesh>()->style, "gt");
    EXPECT_EQ(parts->FindChild("Spoiler")->layer, 9);

    // The garage's rim editor takes the car's wheels off; the stored ones come back.
    for (int i = 0; i < 4; ++i) {
        scene->Destroy(TheManager::scp->rimsFirst[i]);
        scene->Destroy(TheManager::scp->tiresFirst[i]);
    }
    Frames(1);
    EXPECT_FALSE(Wheel(car, "FL")->FindChild("Rim"));
    // Writing the key does not change what the hub already holds. GetCurrentCarValues has to read
    // it again before InstantiateCurrentRims, or the old 030 would be fitted once more.
    Prefs::SetString("010CurrentRimID", "080");
    TheManager::GetCurrentCarValues(true);
    TheManager::InstantiateCurrentRims(TheManager::scp);
    Frames(1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(TheManager::scp->rimsFirst[i] && TheManager::scp->tiresFirst[i]);
        EXPECT_TRUE(TheManager::scp->rimsFirst[i]->activeInHierarchy());
        EXPECT_EQ(TheManager::scp->rimsFirst[i]->GetComponent<PartProperties>()->partNo, "080");
    }
    // Counting the children catches a second rim or tyre that a lookup by name would miss.
    EXPECT_EQ(Wheel(car, "RR")->transform.childCount(), 2) << "one rim and one tyre, nothing left over";
}

// A car the player does not own shows in the garage as it leaves the factory, whatever the hub holds.
TEST_F(FittedLooks, ACarNotOwnedWearsItsStockLooks) {
    Prefs::SetString("010CurrentRimID", "090");
    Prefs::SetString("010CurrentSpoilerID", "030");
    TheManager::GetCurrentCarValues(true);
    // This car is made straight from its resource and not through the hub, so the hub still has
    // 010 selected with rim 090 and spoiler 030. FitStockLooks must take neither of them.
    SceneObject* other =
        Resources::Instantiate(Resources::Load("CarPlexas/050_Car"), scene->CreateObject("Pad"));
    TheManager::FitStockLooks(other);
    Frames(1);
    // Rim 050, tyre 030 and spoiler 010 are this car's own stock numbers; the rim and spoiler
    // differ from the hub's, so a mix-up would show.
    EXPECT_EQ(other->FindChild("Wheels/FR/Rim")->GetComponent<PartProperties>()->partNo, "050");
    EXPECT_EQ(other->FindChild("Wheels/FR/Tire")->GetComponent<PartProperties>()->partNo, "030");
    SceneObject* wing = other->FindChild("Body/Parts/Spoiler");
    ASSERT_TRUE(wing);
    EXPECT_EQ(wing->GetComponent<PartProperties>()->partNo, "010");
    EXPECT_EQ(wing->GetComponent<BodyPartMesh>()->style, "wing") << "the muscle car's own wing";
    EXPECT_FLOAT_EQ(other->GetComponent<CarStance>()->bodyOffset, 0);
    EXPECT_EQ(TheManager::currentCarID, "010");
    EXPECT_EQ(TheManager::currentRimID, "090") << "the hub keeps the selected car's choices";
}

TEST_F(FittedLooks, PartIDsThatNameNothingGiveTheStockPartsAndNameTheirKeys) {
    Prefs::SetString("010CurrentRimID", "999");
    // An ID shaped like a path gets the same treatment as an unknown number: the stock tyre, 040,
    // and a log line.
    Prefs::SetString("010CurrentTireSizeID", "../../x");
    Prefs::SetString("010CurrentHoodID", "777");
    Prefs::SetString("010CurrentSpoilerID", "nope");
    LogCapture log;
    TheManager::CreateCarForGamePlay(&spawn->transform);
    SceneObject* car = TheManager::carObject;
    EXPECT_EQ(Wheel(car, "FL")->FindChild("Rim")->GetComponent<PartProperties>()->partNo, "010");
    EXPECT_EQ(Wheel(car, "FL")->FindChild("Tire")->GetComponent<PartProperties>()->partNo, "040");
    // The stock hood has no part object of its own, so falling back to it means that no Hood child
    // exists.
    EXPECT_FALSE(TheManager::currentPartsPosition->FindChild("Hood"));
    EXPECT_EQ(TheManager::currentPartsPosition->FindChild("Spoiler")->GetComponent<PartProperties>()->partNo,
              "010");
    for (const char* key : {"\"010CurrentRimID\"", "\"010CurrentTireSizeID\"", "\"010CurrentHoodID\"",
                            "\"010CurrentSpoilerID\""})
        EXPECT_TRUE(log.Contains(key)) << key;
    EXPECT_EQ(Prefs::GetString("010CurrentRimID"), "999") << "nothing stored is lost";
}

TEST_F(FittedLooks, VinylsFromEveryFamilyAreFitted) {
    struct Case {
        const char* type;
        const char* name;
        bool fitted;
    };
    // The long and the short spelling of a family both work, as in PlainVinyls and Plain. The last
    // two cases fail for different reasons: an unknown family, and a name that is no vinyl in a
    // known one.
    for (auto c :
         {Case{"Camouflage", "002", true}, Case{"PlainVinyls", "001", true}, Case{"Plain", "003", true},
          Case{"ColorfulVinyls", "002", true}, Case{"Colorful", "001", true}, Case{"Stickers", "001", false},
          Case{"Plain", "..", false}}) {
        Prefs::SetString("010CurrentVinylType", c.type);
        Prefs::SetString("010CurrentVinylName", c.name);
        Prefs::SetColor("010CurrentVinylColor", Color{0.2f, 0.9f, 0.3f, 1});
        LogCapture log;
        TheManager::GetMaterials();
        // No car is built here. The hub has to reread the keys in each round, or SetPartColors
        // would paint the vinyl of the round before.
        TheManager::GetCurrentCarValues(true);
        TheManager::SetPartColors();
        // The rejected cases come after fitted ones, so a texture left on the material from an
        // earlier round fails here too.
        EXPECT_EQ(TheManager::carMainMaterial->GetTexture("_MainTex") != nullptr, c.fitted)
            << c.type << c.name;
        // The log names the type key even when the type is good and the name is the bad half, as
        // with "..".
        EXPECT_EQ(log.Contains("\"010CurrentVinylType\""), !c.fitted) << c.type << c.name;
        if (c.fitted)
            EXPECT_FLOAT_EQ(TheManager::carMainMaterial->GetColor("_Color").g, 0.9f) << "the vinyl's tint";
        else
            EXPECT_EQ(TheManager::carMainMaterial->GetColor("_Color"), Prefs::GetColor("010CurrentBodyColor"))
                << "no vinyl, the body's own colour";
    }
}

}  // namespace
}  // namespace nl::test
