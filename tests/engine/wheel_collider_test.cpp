// The ray-cast wheel on real Bullet: suspension at rest, grip on slopes, spin, drive, speed, determinism.
#include <cmath>
#include <vector>

#include "engine/units.h"
#include "physics_fixture.h"

namespace nl::test {
namespace {

class WheelTest : public PhysicsScene {};

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteAndKeepsTheSign) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    };
    for (auto k : {Case{0, 0}, Case{0.2f, 1.0f}, Case{0.4f, 2.0f}, Case{0.6f, 1.5f}, Case{0.8f, 1.0f},
                   Case{5, 1.0f}, Case{-0.2f, -1.0f}, Case{-5, -1.0f}})
        EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
}

TEST_F(WheelTest, ABrakedCarAtRestSitsAtTheTargetCompressionAndStaysStill) {
    Ground();
    Car car = MakeCar({0, 0.6f, 0});
    for (auto* w : car.wheels) w->brakeTorque = 500;
    Steps(250);
    float sprung = 0;
    for (auto* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f, 0.02f * w->sprungMass() * 9.81f);
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        // Target 0.5 of 0.3 m travel: the wheel centre 0.15 m below its top, its rim on the ground.
        EXPECT_NEAR(pos.y, 0.35f, 0.01f);
        sprung += w->sprungMass();
    }
    EXPECT_NEAR(sprung, 1000, 1e-2f);
    EXPECT_NEAR(car.root->transform.position().y, 0.5f, 0.01f);
    const Vec3 rest = car.root->transform.position();
    Steps(250);
    EXPECT_LT(Vec3::Distance(car.root->transform.position(), rest), 1e-3f) << "no creeping";
    EXPECT_LT(car.rb->velocity().Magnitude(), 1e-2f) << "no jitter";
}

TEST_F(WheelTest, OnASlopeBrakedWheelsHoldWhereGripAllowsAndFreeOnesRoll) {
    struct Case {
        float slope;      // degrees, the car faces down the hill
        float brake;      // on every wheel
        float stiffness;  // of both friction curves
        bool moves;
    };
    for (auto c : {Case{10, 3000, 1, false}, Case{10, 0, 1, true}, Case{30, 3000, 0.2f, true}}) {
        SetUp();
        Ground(0, c.slope);
        // Facing +z the ground rises: turn the car round to face downhill.
        const Quat facing = Quat::Euler(c.slope, 0, 0);
        Car car = MakeCar(facing * Vec3{0, 0.65f, 0}, facing * Quat::Euler(0, 0, 0));
        for (auto* w : car.wheels) {
            w->brakeTorque = c.brake;
            w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = c.stiffness;
        }
        Steps(100);
        const Vec3 settled = car.root->transform.position();
        Steps(150);  // three more seconds
        const float moved = Vec3::Distance(car.root->transform.position(), settled);
        if (c.moves)
            EXPECT_GT(moved, 1.0f) << c.slope << " brake " << c.brake;
        else
            EXPECT_LT(moved, 0.01f) << c.slope << " brake " << c.brake;
        for (auto* w : car.wheels)
            if (c.brake > 0) {
                EXPECT_EQ(w->rpm(), 0) << "a brake never turns a wheel backwards";
            }
        TearDown();
    }
    SetUp();
}

TEST_F(WheelTest, MotorTorqueSpinsALiftedWheelAndItsDampingSlowsIt) {
    Car car = MakeCar({0, 10, 0});
    car.rb->isKinematic = true;  // held in the air
    WheelCollider* w = car.wheels[0];
    w->motorTorque = 100;
    Steps(50);
    const float spun = w->rpm();
    // d(omega)/dt = (T - c omega) / I for one second.
    const float inertia = 0.5f * 20 * 0.35f * 0.35f, c = w->wheelDampingRate;
    const float omega = 100 / c * (1 - std::exp(-c / inertia * 1.0f));
    EXPECT_NEAR(spun, omega * 60 / (2 * kPi), 0.01f * spun);
    EXPECT_FALSE(w->isGrounded());
    w->motorTorque = 0;
    Steps(50);
    EXPECT_LT(w->rpm(), spun * 0.95f);
    EXPECT_GT(w->rpm(), 0);
    w->brakeTorque = 5000;
    Steps(1);
    EXPECT_EQ(w->rpm(), 0) << "the brake stops it, and no further";
}

TEST_F(WheelTest, MotorDrivenCarAcceleratesStraightAhead) {
    Ground();
    Car car = MakeCar({0, 0.55f, 0});
    Steps(50);
    for (int i = 2; i < 4; ++i) car.wheels[i]->motorTorque = 600;
    Steps(150);  // three seconds
    const Vec3 v = car.rb->velocity();
    EXPECT_GT(v.z, 3.0f);
    EXPECT_LT(std::fabs(v.x), 0.05f);
    EXPECT_LT(std::fabs(car.root->transform.position().x), 0.05f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0) << "a driven wheel slips forward";
    EXPECT_EQ(hit.collider->gameObject->name, "Ground");
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-3f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1, 1e-3f);
}

TEST_F(WheelTest, AtThreeHundredKmhTheCarStaysOnItsWheelsAndSteers) {
    Ground();
    Car car = MakeCar({0, 0.5f, 0});
    car.rb->SetCenterOfMass({0, -0.2f, 0});  // low, as the game's cars set it
    Steps(50);
    car.rb->SetVelocity({0, 0, units::KmhToMps(300)});
    for (auto* w : car.wheels) w->ConfigureVehicleSubsteps(5, 3, 1);
    Steps(100);
    EXPECT_GT(car.rb->velocity().z, 70) << "rolls on with little loss";
    EXPECT_NEAR(car.root->transform.position().y, 0.5f, 0.05f);
    for (auto* w : car.wheels) EXPECT_TRUE(w->isGrounded());
    const float rolling = car.rb->velocity().z / 0.35f * 60 / (2 * kPi);
    EXPECT_NEAR(car.wheels[0]->rpm(), rolling, 0.04f * rolling) << "rolls, slipping only against its bearing";
    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 2;
    Steps(50);
    EXPECT_GT(car.rb->velocity().x, 1) << "turns towards +x";
    EXPECT_LT(Vec3::Angle(car.root->transform.up(), Vec3::Up()), 10) << "and does not roll over";
}

TEST_F(WheelTest, TheSameInputsGiveTheSameTrajectoryBitForBit) {
    auto drive = [&] {
        SetUp();
        Ground();
        Car car = MakeCar({0, 0.6f, 0});
        std::vector<Vec3> path;
        for (int i = 0; i < 300; ++i) {
            for (int k = 2; k < 4; ++k) car.wheels[k]->motorTorque = i < 200 ? 800 : 0;
            car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 20 * std::sin(i * 0.05f);
            for (auto* w : car.wheels) w->brakeTorque = i >= 200 ? 2000 : 0;
            Steps(1);
            path.push_back(car.root->transform.position());
        }
        TearDown();
        return path;
    };
    const auto a = drive();
    const auto b = drive();
    SetUp();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "step " << i;
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// A wheel's ground hit names the collider it stands on; when that goes (a challenge course removed
// under a standing car) the hit must not keep pointing at it.
TEST_F(PhysicsScene, AWheelForgetsTheGroundItStoodOnWhenThatGroundIsRemoved) {
    Ground(-5);  // far below: the car falls onto it once the slab is gone
    SceneObject* slab = scene->CreateObject("Slab");
    slab->transform.SetPosition({0, -0.5f, 0});
    slab->AddComponent<BoxCollider>()->size = {20, 1, 20};
    Car car = MakeCar({0, 0.6f, 0});
    Steps(50);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    const Collider* gone = slab->GetComponent<BoxCollider>();
    ASSERT_EQ(hit.collider, gone);
    scene->Destroy(slab);
    Steps(1);  // the slab is freed at the end of this frame, after this step's hits were taken
    for (auto* w : car.wheels) {
        if (w->GetGroundHit(hit)) {
            EXPECT_NE(hit.collider, gone);
        }
    }
    Steps(200);
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_NE(hit.collider, nullptr);  // on the ground below now
    EXPECT_LT(car.root->transform.position().y, -3);
}

}  // namespace
}  // namespace nl::test
