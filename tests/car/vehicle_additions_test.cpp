// The game's additions to the vehicle controller, on the starting car in the arena.
#include <cmath>

#include "controls/vehicle_camera.h"
#include "engine/render/material.h"
#include "engine/scene_object.h"
#include "props/lamp_effects.h"
#include "vehicle_arena_fixture.h"

namespace nl::test {
namespace {

// Turns an angle counted from 0 to 360 into a signed one, so a lean of -27.5 that is reported as
// 332.5 compares directly with the wanted roll.
float Roll(Rigidbody* rb) {
    float z = rb->rotation().EulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(ArenaCar, BodyLeansWithSteerAndSpeed) {
    struct Case {
        float steer, kmh, roll;
    };
    // At full steer the lean grows by 0.275 degrees per km/h, against the steering, and stops at
    // 55: 100 km/h gives 27.5, while 200 and 260 both give 55. Half steer halves it, 0.5 x 27.5 =
    // 13.75.
    for (auto c : {Case{1, 100, -27.5f}, {1, 200, -55}, {1, 260, -55}, {1, 0, 0}, {-0.5f, 100, 13.75f}}) {
        car->steerInput = c.steer;
        car->speed = c.kmh;
        car->ApplyLean();
        EXPECT_FLOAT_EQ(car->wantedRot, c.roll) << c.steer << " at " << c.kmh;
        EXPECT_NEAR(Roll(rb), c.roll, 1e-3f) << c.steer << " at " << c.kmh;
    }
}

TEST_F(ArenaCar, HardDecelerationReportsOneCrashAndRearmsAfterACalmStep) {
    std::vector<float> crashes;
    car->crashedCar = [&](float intensity) { crashes.push_back(intensity); };
    // Horizontal speeds of successive steps (the vertical part never counts) and the reports expected.
    struct Step {
        float speed;
        // A running total, not the reports of this step alone.
        size_t reports;
    };
    // The drop from 20 to 14 reports. The equal drop to 8 right after it does not, as it belongs
    // to the same crash. The step that stays at 8 rearms the detector, so the drop to 2 reports
    // again.
    const Step steps[] = {{20, 0}, {20, 0}, {14, 1}, {8, 1}, {8, 1}, {2, 2}, {2, 2}};
    for (const auto& s : steps) {
        rb->SetVelocity({0, -3, s.speed});
        // Called directly, with no physics step between, so the speed lost is exactly the
        // difference between two rows.
        car->DetectCrash();
        EXPECT_EQ(crashes.size(), s.reports) << "at speed " << s.speed;
    }
    ASSERT_EQ(crashes.size(), 2u);
    // The intensity handed over is the horizontal speed lost in that step, 20 - 14 = 6.
    EXPECT_NEAR(crashes[0], 6, 1e-4f);
    EXPECT_NEAR(crashes[1], 6, 1e-4f);
}

TEST_F(ArenaCar, InTheGarageTheStepOnlyLeans) {
    int crashes = 0;
    car->crashedCar = [&](float) { ++crashes; };
    // The flag is static and outlives this test, so it has to be put back at the end.
    TheManager::menu = true;
    car->steerInput = 1;
    car->offroadValue = 0.5f;  // would raise the drag outside the garage
    rb->SetVelocity({0, 0, 30});
    Frames(1);
    // A velocity of 30 is 108 km/h, which at full steer means a lean of nearly -30; the bound
    // leaves room for the speed to change during the step.
    EXPECT_LT(car->wantedRot, -20);  // the lean still runs
    rb->SetVelocity({0, 0, 0});      // a hard stop while the showroom car settles
    Frames(3);
    // Outside the garage a loss of 6 in one step is already a crash, and here 30 are lost.
    EXPECT_EQ(crashes, 0);
    EXPECT_FLOAT_EQ(rb->drag, TheManager::defaultRigidDrag);
    TheManager::menu = false;
}

TEST_F(ArenaCar, OffroadAndSandRaiseTheDragByTheirWheels) {
    TheManager::currentOffroadAbility = 1.4f;
    const float mid = arena::kTerrainZ + arena::kTerrainSize / 2;
    struct Case {
        const char* where;
        Vec3 at;
        float offroad, sand;
    };
    for (auto c : {Case{"dirt", {arena::kTerrainX + 60, 0.6f, mid}, 0.5f, 0},
                   {"sand", {arena::kTerrainX + 20, 0.6f, mid}, 0.5f, 0.5f},
                   {"tarmac", {30, 0.6f, 0}, 0, 0}}) {
        PlaceAt(c.at);
        EXPECT_FLOAT_EQ(car->offroadValue, c.offroad) << c.where;
        EXPECT_FLOAT_EQ(car->sandValue, c.sand) << c.where;
        // The ability divides the extra drag, so a better car is slowed less: 0.5 / 7 / 1.4 is
        // about 0.051, for a total near 0.221. Sand adds nothing of its own here, so dirt and sand
        // expect the same drag.
        const float rough = c.offroad > 0 || c.sand > 0 ? c.offroad / 7 / 1.4f : 0;
        EXPECT_FLOAT_EQ(rb->drag, 0.17f + rough) << c.where;
        EXPECT_EQ(TheManager::skidMat->color().g, c.offroad > 0 ? 0.5f : 0.0f) << c.where;
    }
}

TEST_F(ArenaCar, TheGroundUnderTheWheelsSetsTheirGripFromTheSurfaceTable) {
    // content/config/surfaces.json: tarmac grips fully, the terrain's own ground at its terrainWheelGrip,
    // raised by the off-road ability.
    TheManager::currentOffroadAbility = 1.4f;
    PlaceAt({30, 0.6f, 0});
    // The number is copied before the car moves, because the same wheel's friction is set anew on
    // the next ground.
    const float onTarmac = car->rearWheel->forwardFriction.stiffness;
    PlaceAt({arena::kTerrainX + 60, 0.6f, arena::kTerrainZ + arena::kTerrainSize / 2});
    const float onTerrain = car->rearWheel->forwardFriction.stiffness;
    EXPECT_GT(onTarmac, 0);
    // Taking the ratio cancels the wheel's own base stiffness. 0.75 x 1.4 = 1.05, so with this
    // ability the terrain grips slightly better than tarmac.
    EXPECT_FLOAT_EQ(onTerrain / onTarmac, 0.75f * 1.4f);
}

TEST_F(ArenaCar, NosBoostsOnlyWithGasAndFuelAndWidensTheChaseViewOnce) {
    std::vector<std::pair<float, float>> fov;
    car->setChaseFieldOfView = [&](float lo, float hi) { fov.emplace_back(lo, hi); };
    car->defMinFOV = 55, car->defMaxFOV = 72;
    const float dt = 0.02f;
    struct Case {
        const char* what;
        float gas, boost, nos, after;
        size_t widenings;
    };
    // Gas at 0.7 and a tank at 2.5 both block the boost, yet the tank does not refill either while
    // the boost is held. It refills once the boost is back at 1, and stops at 100.
    for (auto c : {Case{"gas at 0.7", 0.7f, VehicleController::kNosBoost, 50, 50, 0},
                   {"tank nearly empty", 1, VehicleController::kNosBoost, 2.5f, 2.5f, 0},
                   {"full gas", 1, VehicleController::kNosBoost, 50, 50 - car->nosConsumption * dt, 1},
                   {"released", 1, 1, 50, 50 + car->nosRegeneration / 50 * dt, 0},
                   {"full tank", 1, 1, 100, 100, 0}}) {
        fov.clear();
        // With this flag true a boost widens the view and a release leaves it alone. Setting it in
        // each round keeps the full-gas case from making the released case report a view being put
        // back.
        car->nosSet = true;
        car->gasInput = c.gas, car->boostInput = c.boost, car->nosAmount = c.nos;
        car->UpdateNos(dt);
        EXPECT_FLOAT_EQ(car->nosAmount, c.after) << c.what;
        ASSERT_EQ(fov.size(), c.widenings) << c.what;
        if (c.widenings) {
            // The resting range of 55 to 72 grows by 7 at the low end and 9 at the high end.
            EXPECT_EQ(fov[0], std::make_pair(62.0f, 81.0f)) << c.what;
        }
    }
    // Letting go after a boost puts the range back, once.
    car->gasInput = 1, car->boostInput = VehicleController::kNosBoost, car->nosAmount = 50;
    // This call starts the boost and reports the wider view; the clear after it leaves only what
    // the release reports. The second release call must stay silent.
    car->UpdateNos(dt);
    fov.clear();
    car->boostInput = 1;
    car->UpdateNos(dt);
    car->UpdateNos(dt);
    ASSERT_EQ(fov.size(), 1u);
    EXPECT_EQ(fov[0], std::make_pair(55.0f, 72.0f));
}

TEST_F(ArenaCar, ReverseLightsTheReversingLampsAndChangingUpAtSpeedLeavesTheLights) {
    ASSERT_NE(TheManager::reverseLensFlares, nullptr);
    // With the automatic on, the gearbox could choose another gear and undo the one asked for
    // here.
    car->automaticGear = false;
    car->ChangeGear(-1);
    EXPECT_TRUE(car->changingGear);
    // A change takes gearShiftingDelay seconds to finish, counted here in steps of 0.02 s, with
    // three more to spare.
    Frames(static_cast<int>(car->gearShiftingDelay / 0.02f) + 3);
    EXPECT_FALSE(car->changingGear);
    EXPECT_EQ(car->direction, -1);
    EXPECT_TRUE(TheManager::reverseLensFlares->activeSelf());
    EXPECT_FALSE(TheManager::brakeLensFlares->activeSelf());
    EXPECT_FLOAT_EQ(TheManager::brakeLightMat->GetFloat("_Intensity"), 2);

    car->ChangeGear(0);
    Frames(static_cast<int>(car->gearShiftingDelay / 0.02f) + 3);
    EXPECT_FALSE(TheManager::reverseLensFlares->activeSelf());
    car->gasInput = 1;
    // The limit of 1000 steps, 20 seconds, keeps a car that never reaches 50 km/h from hanging the
    // test.
    for (int i = 0; i < 1000 && car->speed < 50; ++i) Frames(1);
    TheManager::SetActiveLensFlares(true);  // the brake lamps lit, as a pedal would leave them
    TheManager::SetBrakeMaterial(1);
    car->ChangeGear(1);
    Frames(static_cast<int>(car->gearShiftingDelay / 0.02f) + 3);
    EXPECT_EQ(car->currentGear, 1);
    // Finishing an upward change at speed must not switch off lamps that the brake has lit.
    EXPECT_TRUE(TheManager::brakeLensFlares->activeSelf());
    EXPECT_FLOAT_EQ(TheManager::brakeLightMat->GetFloat("_Intensity"), 2);
}

TEST_F(ArenaCar, WithoutControlTheInputsHoldTheCar) {
    car->canControl = false;
    car->gasInput = 1, car->brakeInput = 0, car->boostInput = VehicleController::kNosBoost;
    // The inputs set above are overwritten while the steps run: gas goes to 0, the handbrake to 1
    // and the boost to 1, its released value.
    Frames(60);
    EXPECT_EQ(car->gasInput, 0);
    EXPECT_EQ(car->handbrakeInput, 1);
    EXPECT_EQ(car->boostInput, 1);
    EXPECT_LT(car->speed, 1);
}

TEST_F(ArenaCar, TheHubLetsGoOfTheCameraAndTheCarWhenTheyAreRemoved) {
    ASSERT_TRUE(TheManager::carCamera);
    ASSERT_TRUE(FrontLens::pivot && RearLensFlare::pivot) << "the assembly hands the lamp pivots over";
    ASSERT_GT(car->defMaxFOV, 0) << "the controller found the chase range of its camera";
    // The hub now holds a second pointer into the camera's object. Both must be null after the
    // removal, or this one would point at freed memory.
    TheManager::cameraPosition = TheManager::carCamera->transform;
    scene->Destroy(TheManager::carCamera->gameObject);
    Frames(1);
    EXPECT_EQ(TheManager::carCamera, nullptr);
    EXPECT_EQ(TheManager::cameraPosition, nullptr);
    // A boost and its end reach for the chase range: with the camera gone they must not touch it.
    car->gasInput = 1, car->boostInput = VehicleController::kNosBoost;
    Frames(5);
    EXPECT_LT(car->nosAmount, 100) << "the boost ran";
    car->boostInput = 1;
    // The release is the half that puts the old range back, so it reaches for the camera just as
    // the boost did.
    Frames(5);

    SceneManager::Unload();
    EXPECT_EQ(TheManager::carObject, nullptr);
    EXPECT_EQ(FrontLens::pivot, nullptr) << "the next scene's flares would measure from a freed pivot";
    EXPECT_EQ(RearLensFlare::pivot, nullptr);
}

// The reverse of the test above: the car goes first. The camera keeps its own pointers to the car
// and its controller, and must drop both while the hub goes on holding the camera.
TEST_F(ArenaCar, ACarRemovedOnItsOwnLeavesItsCameraWithoutATarget) {
    auto* cam = dynamic_cast<VehicleCamera*>(TheManager::carCamera);
    ASSERT_TRUE(cam && cam->playerCar);
    scene->Destroy(TheManager::carObject);
    Frames(3);  // the camera keeps running its frames
    EXPECT_EQ(TheManager::carObject, nullptr);
    EXPECT_EQ(TheManager::carCamera, cam);
    EXPECT_EQ(cam->playerCar, nullptr);
    EXPECT_EQ(cam->carController, nullptr);
}

}  // namespace
}  // namespace nl::test
