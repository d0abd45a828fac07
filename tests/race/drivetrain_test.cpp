// The race cars' drivetrain on real wheel colliders: steering limit, braking against the motion,
// the throttle cut after an upshift and traction control.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/modules.h"
#include "engine/game_loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "race/car_engine.h"

namespace nl {
namespace {

// Puts the race car template on a flat ground, or in the air, and checks how the engine code sets
// wheel steering, friction, brake torque, throttle and gears. Tests write the car's public fields
// to reach a state. They then call FixedUpdate directly to see one step of the car's own logic, or
// run whole frames when the physics and gearbox must play along. Driver input goes in through
// GetInput before the step that uses it. SpawnCar has already run one frame, so the car has
// started by the time a test touches it.
class Drivetrain : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        SceneManager::RegisterBuilder("DrivetrainTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("DrivetrainTest");
    }
    void TearDown() override { SceneManager::Unload(); }
    void AddGround() {
        SceneObject* g = scene->CreateObject("Ground");
        g->transform.SetPosition({0, -0.5f, 0});
        // The box is one unit thick around y -0.5, so the cars stand on y 0.
        g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
    }
    // The race car template, standing on the ground (or in the air without one).
    CarEngine* SpawnCar(float height = 0.3f) {
        SceneObject* o =
            Resources::Instantiate(Resources::Load("Race/Cars/RaceCar"), {0, height, 0}, {}, nullptr, scene);
        auto* car = o->GetComponent<CarEngine>();
        loop.Frame(0.02f);  // started, one step settled
        return car;
    }
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(std::round(seconds / 0.02f)); ++i) loop.Frame(0.02f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Drivetrain, PlayerSteeringNarrowsWithSpeed) {
    struct Case {
        float speed;  // CurrentSpeed units
        bool player;
        float turn;
    };
    // The player's rows fit limit * 10 / speed, capped at the limit: 300/20 is 15 and 300/40 is
    // 7.5, while 300/5 would be 60 and stays at 30. Other cars keep the full 30 at speed 20.
    for (auto c : {Case{0, true, 30}, {20, true, 15}, {20, false, 30}, {5, true, 30}, {40, true, 7.5f}})
        EXPECT_FLOAT_EQ(CarEngine::SteerLimit(30, c.speed, c.player), c.turn) << c.speed << " " << c.player;

    AddGround();
    CarEngine* car = SpawnCar();
    car->isPlayer = true;
    // CurrentSpeed is metres a second times kMphFactor, so dividing by it gives a reading of 20,
    // the row above that allows 15 degrees.
    car->body()->SetVelocity(car->transform->forward() * (20 / CarEngine::kMphFactor));
    car->GetInput(1, 0, 0, 0);
    EXPECT_NEAR(car->wheelCollider_Fr->steerAngle, 15, 0.01f);
    EXPECT_NEAR(car->wheelCollider_Fl->steerAngle, 15, 0.01f);
    EXPECT_EQ(car->wheelCollider_Rr->steerAngle, 0) << "only the front wheels steer";
}

TEST_F(Drivetrain, ThrottleWhileRollingBackwardsBrakesOnTheBrakeCurve) {
    AddGround();
    CarEngine* car = SpawnCar();
    car->body()->SetVelocity(car->transform->forward() * -3.0f);
    car->rpm = -600;
    car->GetInput(0, 1, 1, 0);
    // Called directly, so no physics step can change the velocity set above before the wheels are
    // checked.
    car->FixedUpdate();
    for (auto* w : car->wheelColliers) {
        EXPECT_FLOAT_EQ(w->forwardFriction.extremumSlip, 1.1f);
        EXPECT_FLOAT_EQ(w->forwardFriction.asymptoteValue, 0.65f);
        EXPECT_FLOAT_EQ(w->forwardFriction.stiffness, 2.5f);
        // Engine braking by the revs (whatever their sign) plus the foot brake.
        EXPECT_NEAR(w->brakeTorque, 0.54f * 600 / 60 + 1000, 0.01f);
    }
    // Rolling forwards on throttle: drive curve, no brake.
    car->body()->SetVelocity(car->transform->forward() * 3.0f);
    car->FixedUpdate();
    EXPECT_FLOAT_EQ(car->wheelColliers[0]->forwardFriction.extremumSlip, 0.4f);
    EXPECT_EQ(car->wheelColliers[0]->brakeTorque, 0);
    struct Case {
        float relZ, throttle, rpm, torque;
    };
    // Almost at rest there is no brake, even on full opposite throttle. Rolling forwards without
    // throttle gives none either; half opposite throttle gives 0.54 * 3000 / 60 = 27 plus half of
    // 1000. Rolling backwards without throttle leaves engine braking alone, 0.54 * 1200 / 60 =
    // 10.8.
    for (auto c :
         {Case{0.005f, -1, 3000, 0}, {10, 0, 3000, 0}, {10, -0.5f, 3000, 27 + 500}, {-10, 0, -1200, 10.8f}})
        EXPECT_NEAR(CarEngine::BrakeTorqueFor(c.relZ, c.throttle, c.rpm, 0.54f, 1000), c.torque, 0.01f)
            << c.relZ << " " << c.throttle;
}

TEST_F(Drivetrain, ForwardGripGrowsToFullInTheTopConfiguredGear) {
    CarEngine* car = SpawnCar(50);
    car->start = true;
    struct Case {
        std::vector<float> ratios;
        int gear;
        float stiffness;  // of cachedForwardsStiffness 1
    };
    // Gears count from 0 and the rows fit 0.25 + 0.75 * (gear + 1) / count. Gear 1 of 4 and gear 2
    // of 6 are both halfway, hence 0.625 for each; a single gear is its own top gear and gets 1.
    for (const auto& c : {Case{{3.1f, 2.0f, 1.4f, 1.0f}, 3, 1.0f},
                          {{3.1f, 2.0f, 1.4f, 1.0f}, 1, 0.625f},
                          {{2.3f, 1.78f, 1.3f, 1.0f, 0.74f, 0.5f}, 5, 1.0f},
                          {{2.3f, 1.78f, 1.3f, 1.0f, 0.74f, 0.5f}, 2, 0.625f},
                          {{1.0f}, 0, 1.0f}}) {
        car->gearRatios = c.ratios;
        car->currentGear = c.gear;
        car->FixedUpdate();
        EXPECT_FLOAT_EQ(car->forwardCurve.stiffness, c.stiffness)
            << "gear " << c.gear << " of " << c.ratios.size();
    }
}

TEST_F(Drivetrain, AnUpshiftCutsTheThrottleForHalfASecond) {
    AddGround();
    CarEngine* car = SpawnCar();
    car->start = true;
    int shiftedAtFrame = -1;
    // Gives the car up to 1500 frames, 30 seconds, and stops at the first upshift so that the
    // checks below see the very frame it happened in.
    for (int frame = 0; frame < 1500 && shiftedAtFrame < 0; ++frame) {
        car->GetInput(0, 1, 1, 0);
        int before = car->currentGear;
        loop.Frame(0.02f);
        // The test on before leaves out a step up from a negative gear, which is no upshift
        // between driving gears.
        if (car->currentGear == before + 1 && before >= 0) shiftedAtFrame = frame;
    }
    ASSERT_GE(shiftedAtFrame, 0) << "full throttle never shifted up";
    car->autoRPMChangeUp = 1e9f;  // no second shift while we watch this one
    EXPECT_EQ(car->throttle, 0) << "cut at the shift";
    EXPECT_NEAR(car->gearChange, 0.5f - 0.02f, 1e-4f) << "half a second, one frame of it gone";
    float last = car->throttle;
    bool rose = false;
    for (int frame = 0; frame < 10; ++frame) {
        car->GetInput(0, 1, 1, 0);
        loop.Frame(0.02f);
        // The timer loses 0.02 a frame from 0.48, so roughly the first eight frames are checked,
        // well inside the cut. Later frames may already be near full throttle.
        if (car->currentGear != 0 && car->gearChange > 0.3f) {
            EXPECT_LT(car->throttle, 1.0f);
            rose = rose || car->throttle > last;
        }
        last = car->throttle;
    }
    EXPECT_TRUE(rose) << "the throttle comes back while the cut runs down";
    // Together with the ten frames above this makes 0.7 seconds, comfortably past the half second
    // of the cut.
    for (int frame = 0; frame < 25; ++frame) {
        car->GetInput(0, 1, 1, 0);
        loop.Frame(0.02f);
    }
    EXPECT_LE(car->gearChange, 0);
    EXPECT_FLOAT_EQ(car->throttle, 1) << "back to the driver's throttle after half a second";
}

TEST_F(Drivetrain, TractionControlCutsByAStepPerPhysicsStepWhileSlipping) {
    CarEngine* car = SpawnCar(50);  // in the air: the slip stays as set
    car->start = true;
    car->tractionControl = true;
    car->forwardSlip = 0.5f;
    std::vector<float> scales;
    // Two steps more than the 20 it takes to get from 1 to 0 at 0.05 a step, to show that the
    // scale stops at 0.
    for (int step = 0; step < 22; ++step) {
        car->FixedUpdate();
        scales.push_back(car->tractionScale);
    }
    EXPECT_NEAR(scales[0], 0.95f, 1e-5f);
    EXPECT_NEAR(scales[9], 0.5f, 1e-5f);
    EXPECT_EQ(scales[19], 0) << "down to nothing after 20 steps";
    EXPECT_EQ(scales[21], 0) << "and no lower";
    // A slip of 0.1 no longer counts as slipping, so one step gives back 0.05.
    car->forwardSlip = 0.1f;
    car->FixedUpdate();
    EXPECT_NEAR(car->tractionScale, 0.05f, 1e-5f) << "grip back: it recovers step by step";
    car->tractionControl = false;
    // A value between the ends: a step down would show as 0.15 and a step up as 0.25.
    car->tractionScale = 0.2f;
    car->forwardSlip = 0.5f;
    car->FixedUpdate();
    EXPECT_FLOAT_EQ(car->tractionScale, 0.2f) << "switched off, nothing changes";
}

TEST_F(Drivetrain, SpeedReadingsKeepTheirDisplayFactors) {
    AddGround();
    CarEngine* car = SpawnCar();
    car->body()->SetVelocity(car->transform->forward() * 10.0f);
    // These are display scales, 3.236936 and 4.6 per metre a second, not unit conversions: 10 m/s
    // is really about 22.4 mph and 36 km/h. CurrentSpeed shares the first one, and the steering
    // limit reads it.
    EXPECT_NEAR(car->GetCurrentMPH(), 32.36936f, 1e-3f);
    EXPECT_NEAR(car->GetCurrentKPH(), 46.0f, 1e-3f);
    EXPECT_NEAR(car->CurrentSpeed(), 32.36936f, 1e-3f);
    car->start = false;
    car->controllerThrottle = 0.5f;
    // Before the start the revs follow the pedal and not the wheels: half throttle reads 2250, and
    // a negative pedal reads 0 and not a negative number.
    EXPECT_FLOAT_EQ(car->GetCurrentRPM(), 2250) << "revs in place before the start";
    car->controllerThrottle = -1;
    EXPECT_FLOAT_EQ(car->GetCurrentRPM(), 0);
}

}  // namespace
}  // namespace nl
