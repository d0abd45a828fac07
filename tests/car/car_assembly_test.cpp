// The world and menu assemblies on the real content and real physics: light groups, the LED glow in
// place of the shadow, the chase distance from the stored camera setting, the lens pivots.
#include <gtest/gtest.h>

#include "car/car_fixture.h"
#include "car/car_records.h"
#include "car/starting_car.h"
#include "car/vehicle_controller.h"
#include "controls/vehicle_camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/render/render_components.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"

namespace nl::test {
namespace {

// Gives each test a spawn point that is neither at the origin nor unrotated, so a car left at
// default placement cannot pass for one that follows it.
class Assembly : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so no test meets the spawn
        // pointer while it is still null.
        if (!ComponentRegistry::Has("VehicleController"))
            GTEST_SKIP() << "no vehicle controller registered yet";
        EnsureStartingCar();
        spawn = scene->CreateObject("Spawn");
        spawn->transform.SetPositionAndRotation({5, 1, -3}, Quat::Euler(0, 90, 0));
    }
    SceneObject* spawn = nullptr;
};

TEST_F(Assembly, WorldCarShowsOnlyItsTailLightsAndFollowsTheSpawnPoint) {
    TheManager::CreateCarForGamePlay(&spawn->transform);
    ASSERT_TRUE(TheManager::carObject && TheManager::carController && TheManager::carCamera);
    EXPECT_FALSE(TheManager::brakeLensFlares->activeSelf());
    EXPECT_FALSE(TheManager::headLensFlares->activeSelf());
    EXPECT_FALSE(TheManager::reverseLensFlares->activeSelf());
    EXPECT_FALSE(TheManager::indicatorLensFlares->activeSelf());
    EXPECT_TRUE(TheManager::backLensFlares->activeSelf());
    // Compares the angle between the two rotations rather than their components, since a
    // quaternion and its negative are the same rotation. The spawn is turned by 90 degrees, so an
    // unturned car would fail.
    EXPECT_NEAR(Quat::Angle(TheManager::carObject->transform.rotation(), spawn->transform.rotation()), 0,
                0.01f);
    EXPECT_EQ(TheManager::scp, TheManager::carObject->GetComponent<StockCarProperties>());
    EXPECT_TRUE(TheManager::carInstantiated);
    ASSERT_TRUE(TheManager::headLightsParent);
    EXPECT_EQ(TheManager::headLightsParent->name, "HeadLight");
    EXPECT_NEAR(TheManager::headLightsParent->transform.localEulerAngles().x, 10, 0.01f);
    // The two pivots mirror each other along the car: same height, 4.5 ahead and 4.5 behind.
    EXPECT_EQ(TheManager::carKeeper->headLensPivot->localPosition(), Vec3(0, 1, 4.5f));
    EXPECT_EQ(TheManager::carKeeper->rearLensPivot->localPosition(), Vec3(0, 1, -4.5f));
    EXPECT_EQ(TheManager::currentPartsPosition->layer, 9);
    Frames(30);  // it drives on real physics without falling apart
    EXPECT_TRUE(TheManager::carObject && !TheManager::carObject->destroyed());
}

// Writes the upgrade levels to the preferences, builds the car and reads the results from its
// controller. The second case, all levels 0, gives the base values and also shows that nothing
// carries over from the upgraded car before it.
TEST_F(Assembly, UpgradesReachTheControllerAndTurboFollowsItsLevel) {
    struct Case {
        int e, t, u, w, s;
        float torque, maxSpeed;
        bool turbo;
    };
    for (auto c : {Case{2, 3, 1, 4, 6, 704 / 1.3f, 166, true}, Case{0, 0, 0, 0, 0, 300 / 1.3f, 150, false}}) {
        // All five levels must be stored before the car is created, because the build is what
        // hands them to the controller.
        Prefs::SetInt("010CurrentEngineLevel", c.e);
        Prefs::SetInt("010CurrentTransmissionLevel", c.t);
        Prefs::SetInt("010CurrentTurboLevel", c.u);
        Prefs::SetInt("010CurrentTireLevel", c.w);
        Prefs::SetInt("010CurrentSuspensionLevel", c.s);
        TheManager::CreateCarForGamePlay(&spawn->transform);
        VehicleController& vc = *TheManager::carController;
        EXPECT_NEAR(vc.engineTorque, c.torque, 1e-3f) << c.e;
        EXPECT_FLOAT_EQ(vc.maxspeed, c.maxSpeed) << c.e;
        EXPECT_FLOAT_EQ(vc.brakeTorque, 5000) << c.e;
        EXPECT_EQ(vc.useTurbo, c.turbo) << c.e;
        // The engine level is the index into the pitch table, so level 2 takes entry 2.
        EXPECT_FLOAT_EQ(vc.maxEngineSoundPitch, TheManager::carKeeper->enginePitch[c.e]) << c.e;
        // A nearly empty tank, so that the refill has something to change.
        vc.nosAmount = 12;
        TheManager::RefillNOSTank();
        EXPECT_FLOAT_EQ(vc.nosAmount, 100);
        // The camera is an object of its own and does not go with the car, so both are destroyed,
        // and a frame is run before the next case builds its pair.
        scene->Destroy(TheManager::carObject);
        scene->Destroy(TheManager::carCamera->gameObject);
        Frames(1);
    }
}

TEST_F(Assembly, OnlyTheCarsOwnEngineLevelMustHaveAPitchEntry) {
    // The hub's level is whatever was read last, for any car; the car's own stored level decides, held
    // to 0..20 (a corrupt 40 is the top level, whose pitch entry every car has).
    struct Case {
        int staleLevel, ownLevel, used;
    };
    // In the first case the stale 40 must be ignored for the stored 3. In the others the stored
    // level itself is out of range: 40 becomes 20 and -5 becomes 0.
    for (auto c : {Case{40, 3, 3}, {0, 40, 20}, {7, -5, 0}}) {
        TheManager::currentEngineLevel = c.staleLevel;
        Prefs::SetInt("010CurrentEngineLevel", c.ownLevel);
        // Made anew for each case, so a message from an earlier case cannot count for this one.
        LogCapture log;
        ASSERT_NO_THROW(TheManager::CreateCarForGamePlay(&spawn->transform)) << c.staleLevel << " " << c.ownLevel;
        EXPECT_EQ(TheManager::currentEngineLevel, c.used);
        // The warning must appear exactly when the level was changed: not for 3, but for 40 and
        // -5.
        EXPECT_EQ(log.Contains("010CurrentEngineLevel holds"), c.used != c.ownLevel);
        EXPECT_FLOAT_EQ(TheManager::carController->maxEngineSoundPitch, TheManager::carKeeper->enginePitch[c.used]);
        if (TheManager::carObject) scene->Destroy(TheManager::carObject);
        if (TheManager::carCamera) scene->Destroy(TheManager::carCamera->gameObject);
        Frames(1);
    }
}

TEST_F(Assembly, BrakingInReverseShowsTheReversingLightsInstead) {
    TheManager::CreateCarForGamePlay(&spawn->transform);
    struct Case {
        int direction;
        bool active, brake, reverse;
    };
    // All four run on one car, so each case with active false also shows that the lights lit just
    // before it go out again.
    for (auto c : {Case{1, true, true, false},
                   {1, false, false, false},
                   {-1, true, false, true},
                   {-1, false, false, false}}) {
        // No frame runs between setting the direction and reading the lights, so the controller
        // has no chance to work out a direction of its own.
        TheManager::carController->direction = c.direction;
        TheManager::SetActiveLensFlares(c.active);
        EXPECT_EQ(TheManager::brakeLensFlares->activeSelf(), c.brake) << c.direction << c.active;
        EXPECT_EQ(TheManager::reverseLensFlares->activeSelf(), c.reverse) << c.direction << c.active;
    }
}

TEST_F(Assembly, ChaseDistanceFollowsTheStoredCameraSetting) {
    struct Case {
        float m, distanceFactor, heightFactor;
    };
    // The factors do not scale in proportion to the setting: going from 1.0 to 0.9 takes 0.15 off
    // the distance factor but only 0.02 off the height factor.
    for (auto c : {Case{1.0f, 1.195f, 1.006f}, {0.9f, 1.045f, 0.986f}}) {
        Prefs::SetFloat("CarViewDistanceMultiplier", c.m);
        TheManager::CreateCarForGamePlay(&spawn->transform);
        // Asked after the build, so that it is the stock distance for the car just made.
        float stock = TheManager::stockCarViewDistance();
        EXPECT_NEAR(TheManager::carCamera->distance, stock * c.distanceFactor, 1e-4f) << c.m;
        EXPECT_NEAR(TheManager::carCamera->height, TheManager::carCamera->templateHeight * c.heightFactor,
                    1e-4f)
            << c.m;
        scene->Destroy(TheManager::carObject);
        scene->Destroy(TheManager::carCamera->gameObject);
        Frames(1);
    }
}

TEST_F(Assembly, LedsReplaceTheShadowWithALargerLowerGlow) {
    // The first car is built without LEDs only to measure its shadow. Size and height are copied
    // out as plain numbers because the projector goes with the car before the second one is built.
    TheManager::CreateCarForGamePlay(&spawn->transform);
    auto* shadow = TheManager::carKeeper->shadowProjector->GetComponent<Projector>();
    float size = shadow->orthographicSize;
    float y = shadow->transform->position().y;
    scene->Destroy(TheManager::carObject);
    scene->Destroy(TheManager::carCamera->gameObject);
    Frames(1);

    Prefs::SetInt("010CarLedEnabled", 1);
    TheManager::CreateCarForGamePlay(&spawn->transform);
    Frames(1);
    EXPECT_EQ(TheManager::carKeeper->shadowProjector, nullptr);
    // The search takes in inactive objects too, so a count of 1 shows that the shadow is really
    // gone and not merely hidden beneath the glow.
    EXPECT_EQ(TheManager::carObject->GetComponentsInChildren<Projector>(true).size(), 1u);
    auto* led = TheManager::carKeeper->ledProjector->GetComponent<Projector>();
    EXPECT_FLOAT_EQ(led->orthographicSize, size * 1.15f);
    // The tolerance of 0.02 is well below the 0.1 drop, so a glow left at the shadow's height
    // would fail.
    EXPECT_NEAR(led->transform->position().y, y - 0.1f, 0.02f);
    EXPECT_EQ(led->material, TheManager::carLedMat);
}

// Built on CarTest and not on Assembly, so it also runs where no vehicle controller is registered.
TEST_F(CarTest, MenuBuildUsesThePartsSimpleMountPoints) {
    EnsureStartingCar();
    SceneObject* spawn = scene->CreateObject("Spawn");
    // The car is chosen through this shared id, which must be set before the build; the call
    // itself takes only the spawn point and a flag.
    TheManager::currentCarID = "030";
    TheManager::CreateCarForMenu(&spawn->transform, false);
    ASSERT_TRUE(TheManager::carPartsSimple);
    EXPECT_EQ(TheManager::currentPartKeeperSimple,
              TheManager::carPartsSimple->GetComponent<PartKeeperSimple>());
    // The mount point must be the one held by the simple part keeper that was just built.
    EXPECT_EQ(TheManager::currentPartsPosition, TheManager::currentPartKeeperSimple->partsParentPosition);
    for (auto* w : TheManager::currentWheelPositions) EXPECT_NE(w, nullptr);
    EXPECT_EQ(TheManager::headLightsParent, nullptr);  // no head light in the garage
    // The references die with their scene rather than dangling into it.
    SceneManager::Unload();
    EXPECT_EQ(TheManager::carPartsSimple, nullptr);
    EXPECT_EQ(TheManager::currentPartKeeperSimple, nullptr);
    // The unload above left the fixture's scene pointer without a live scene, so a new one is
    // loaded and put in its place before the test ends.
    scene = &SceneManager::LoadSceneNow("CarTest");
}

}  // namespace
}  // namespace nl::test
