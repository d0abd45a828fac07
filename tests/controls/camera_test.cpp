// The look pivot's pitch range, the vehicle camera's field of view, chase distance and first-person
// counter-roll, and the aerial orbit.
#include <gtest/gtest.h>

#include <cmath>

#include "app/modules.h"
#include "controls/camera_rotate.h"
#include "controls/small_cameras.h"
#include "controls/vehicle_camera.h"
#include "engine/game_loop.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/units.h"

namespace nl {
namespace {

// Runs camera components in an otherwise empty scene at 60 frames a second and compares their
// transforms with angles and distances worked out by hand. The tests on Cameras feed pointers,
// keys and axes into Input and let the game loop update the component. Those on Vehicle mostly
// skip the loop: they hand VehicleCamera::Step a made-up car state, so speed and acceleration can
// be chosen without a driving car. Input is global, so it is cleared before and after each test,
// and inside a test wherever one case could leak into the next.
class Cameras : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        Time::Reset();
        loop.Reset();
        Input::Reset();
        Screen::width = 1280, Screen::height = 720;
        // The builder adds nothing, so a test's own objects are all it has to reckon with.
        SceneManager::RegisterBuilder("CameraTest", [](Scene&) {});
        scene = &SceneManager::LoadSceneNow("CameraTest");
    }
    void TearDown() override {
        SceneManager::Unload();
        Input::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(1 / 60.f);
    }
    GameLoop loop;
    Scene* scene = nullptr;
};

TEST_F(Cameras, LookPivotStopsAtItsPitchLimits) {
    struct Case {
        float fromY, toY;  // pixels from the bottom of a 720-pixel screen
        float pitch;
    };
    // Both drags cover 680 of the 720 pixels, enough to run into a limit. Euler angles read from 0
    // to 360, so 357.1 is a pitch of -2.9 degrees.
    for (auto c : {Case{20, 700, 357.1f}, {700, 20, 49.9f}}) {
        SceneObject* o = scene->CreateObject("Pivot");
        auto* pivot = o->AddComponent<CameraRotateAroundObject>();
        Frames(1);
        // The pointer goes down before Press and moves after it, so the drag is measured from
        // fromY.
        Input::Pointer(0, {640, c.fromY}, TouchPhase::Began);
        pivot->Press();
        Input::Pointer(0, {640, c.toY}, TouchPhase::Moved);
        Frames(120);
        EXPECT_NEAR(o->transform.localEulerAngles().x, c.pitch, 0.01f) << c.fromY << " to " << c.toY;
        pivot->Release();
        Input::Pointer(0, {640, c.toY}, TouchPhase::Ended);
        Frames(1);
        // Each case gets a new pivot, since the old one would carry its pitch into the next drag.
        scene->Destroy(o);
        Frames(1);
    }
}

TEST_F(Cameras, FlybyMovesFasterWithShiftSlowerWithControlAndClimbsWithE) {
    struct Case {
        const char* key;
        float forward;  // metres after one second at "Vertical" 1
    };
    // Sixty frames make one second, so the distance equals the speed: 100 plain, four times that
    // with either shift key, a quarter with either control key.
    for (auto c :
         {Case{nullptr, 100}, {"leftshift", 400}, {"rightshift", 400}, {"leftctrl", 25}, {"rightctrl", 25}}) {
        SceneObject* o = scene->CreateObject("Flyby");
        o->AddComponent<Camera_Flyby>();
        Input::SetAxis("Vertical", 1);
        if (c.key) Input::SetKey(c.key, true);
        Frames(60);
        EXPECT_NEAR(o->transform.position().z, c.forward, 0.5f) << (c.key ? c.key : "no key");
        EXPECT_NEAR(o->transform.position().y, 0, 1e-3f);
        // Drops the held key and the axis, which would otherwise still act on the next case's
        // camera.
        Input::Reset();
        scene->Destroy(o);
        Frames(1);
    }
    SceneObject* o = scene->CreateObject("Flyby");
    o->AddComponent<Camera_Flyby>();
    Input::SetKey("e", true);
    Frames(60);
    EXPECT_NEAR(o->transform.position().y, 100, 0.5f) << "climbSpeed a second";
}

TEST_F(Cameras, LookPivotHeldByResetIgnoresDragsUntilPressed) {
    SceneObject* o = scene->CreateObject("Pivot");
    auto* pivot = o->AddComponent<CameraRotateAroundObject>();
    Frames(1);
    Input::Pointer(0, {640, 360}, TouchPhase::Began);
    pivot->Press();
    // Set after the press, so the pointer is down and being dragged, and the hold alone keeps the
    // yaw at 0.
    pivot->reset = true;
    Input::Pointer(0, {900, 360}, TouchPhase::Moved);
    Frames(30);
    EXPECT_NEAR(o->transform.localEulerAngles().y, 0.0f, 1e-3f);
    pivot->Press();  // a new press releases the hold; dragging right turns the view right
    Input::Pointer(0, {1000, 360}, TouchPhase::Moved);
    Frames(30);
    float yaw = o->transform.localEulerAngles().y;
    EXPECT_GT(yaw, 1.0f);
    // A turn to the left would read just below 360, so the upper bound is what checks the
    // direction.
    EXPECT_LT(yaw, 180.0f);
}

class Vehicle : public Cameras {
protected:
    void SetUp() override {
        Cameras::SetUp();
        car = scene->CreateObject("Car");
        SceneObject* o = scene->CreateObject("VexCamera");
        o->AddComponent<Camera>();
        camera = o->AddComponent<VehicleCamera>();
        camera->minimumFOV = 50, camera->maximumFOV = 70;
        camera->distance = 6, camera->height = 2;
        // Wall avoidance could shorten the distance, so it stays off except in the test that is
        // about it.
        camera->avoidWalls = false;
        Frames(1);
        camera->playerCar = &car->transform;
    }
    // Describes a car moving along its own forward axis at the given speed, negative for
    // reversing. The car object itself stays where it is, and the fields not set here keep their
    // defaults.
    VehicleCamera::CarState Driving(float kmh) {
        VehicleCamera::CarState s;
        s.position = car->transform.position();
        s.rotation = car->transform.rotation();
        s.velocity = s.rotation * Vec3{0, 0, units::KmhToMps(kmh)};
        return s;
    }
    // Leaves the height out, so a camera 6 behind and 2 above measures 6, not 6.32.
    float HorizontalDistance() {
        Vec3 d = camera->transform->position() - car->transform.position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    SceneObject* car = nullptr;
    VehicleCamera* camera = nullptr;
};

TEST_F(Vehicle, ChaseFieldOfViewFollowsSpeedUpTo150) {
    struct Case {
        float kmh, fov;
    };
    // The view widens evenly from 50 at rest to 70 at 150 km/h: 75 is halfway and gives 60, and
    // 220 is held at 70.
    for (auto c : {Case{0, 50}, {75, 60}, {150, 70}, {220, 70}}) {
        for (int i = 0; i < 600; ++i) camera->Step(Driving(c.kmh), 1 / 60.f);
        EXPECT_NEAR(camera->targetFieldOfView, c.fov, 0.01f) << c.kmh;
        // The camera's actual view eases towards the target, so after ten seconds of steps it is
        // still given a wider tolerance.
        EXPECT_NEAR(camera->cam->fieldOfView, c.fov, 0.05f) << c.kmh;
    }
}

TEST_F(Vehicle, AHardStopPullsTheCameraInSmoothlyButNeverOntoTheRoof) {
    for (int i = 0; i < 300; ++i) camera->Step(Driving(0), 1 / 60.f);
    EXPECT_NEAR(HorizontalDistance(), 6.0f, 0.01f);
    VehicleCamera::CarState crash = Driving(0);
    // The later steps go back to Driving(0), so all the movement measured in the loop below is the
    // after-effect of this one step.
    crash.controllerAcceleration = -12;  // one step of a crash
    camera->Step(crash, 1 / 60.f);
    EXPECT_GT(HorizontalDistance(), 5.5f) << "no jump at the impact";
    float nearest = HorizontalDistance(), last = nearest, biggestStep = 0;
    for (int i = 0; i < 360; ++i) {
        camera->Step(Driving(0), 1 / 60.f);
        nearest = std::min(nearest, HorizontalDistance());
        biggestStep = std::max(biggestStep, std::fabs(HorizontalDistance() - last));
        last = HorizontalDistance();
    }
    EXPECT_LT(nearest, 5.3f) << "the stop is felt";
    // The floor scales with the chase distance of 6; the 0.01 only absorbs rounding.
    EXPECT_GE(nearest, 6.0f * camera->minimumDistanceFactor - 0.01f) << "but the car never fills the picture";
    EXPECT_LT(biggestStep, 0.1f) << "eased, frame by frame";
    EXPECT_NEAR(last, 6.0f, 0.3f);
}

TEST_F(Vehicle, StrongAccelerationPushesTheCameraBackToAtMost17Times) {
    VehicleCamera::CarState pull = Driving(0);
    pull.controllerAcceleration = 3;
    for (int i = 0; i < 600; ++i) camera->Step(pull, 1 / 60.f);
    // The limit works out at 6 x 1.7 = 10.2.
    EXPECT_NEAR(HorizontalDistance(), 6.0f * 1.7f, 0.01f);
}

TEST_F(Vehicle, ReversingFasterThan10SwingsTheCameraInFront) {
    for (int i = 0; i < 900; ++i) camera->Step(Driving(-30), 1 / 60.f);
    Vec3 toCamera = camera->transform->position() - car->transform.position();
    EXPECT_GT(toCamera.z, 5.0f);  // the car faces +z; the camera now looks at it from ahead
}

TEST_F(Vehicle, FirstPersonLevelsTheHorizonAgainstTheBodyLean) {
    camera->ChangeMode(VehicleCamera::FirstPerson);
    VehicleCamera::CarState leaning = Driving(100);
    leaning.controllerWantedRot = -27.5f;
    for (int i = 0; i < 600; ++i) camera->Step(leaning, 1 / 60.f);
    // The camera takes the body's lean with its sign turned round, so -27.5 becomes 27.5.
    EXPECT_NEAR(camera->wantedRot, 27.5f, 1e-3f);
    // Undoing the car's rotation first leaves the camera's rotation as seen from the car. Its roll
    // is the full 27.5 degrees and its pitch a tenth of that.
    Vec3 local = (car->transform.rotation().Inverse() * camera->transform->rotation()).EulerAngles();
    EXPECT_NEAR(local.z, 27.5f, 0.01f);
    EXPECT_NEAR(local.x, 2.75f, 0.01f);
    // Yaw may read just under 360 instead of 0, and DeltaAngle treats the two as neighbours.
    EXPECT_NEAR(mathf::DeltaAngle(0, local.y), 0.0f, 0.01f);
}

TEST_F(Cameras, AerialCameraAt36DegreesASecondOrbitsInTenSeconds) {
    SceneObject* target = scene->CreateObject("Target");
    SceneObject* o = scene->CreateObject("Ariel");
    auto* cam = o->AddComponent<ArielCam>();
    cam->Target = &target->transform;
    cam->Offset = {0, 10, -20};
    cam->OrbitSpeed = 36;
    Frames(1);
    Vec3 start = o->transform.position();
    // Five seconds at 36 degrees a second is 180 degrees, and half a turn round a target at the
    // origin flips the sign of z. The next 300 frames complete the 360.
    Frames(300);  // 5 s: half an orbit
    EXPECT_NEAR(o->transform.position().z, -start.z, 0.05f);
    Frames(300);
    EXPECT_NEAR(Vec3::Distance(o->transform.position(), start), 0.0f, 0.05f);
}

TEST_F(Cameras, MouseOrbitKeepsItsPitchWithinLimits) {
    SceneObject* target = scene->CreateObject("Target");
    SceneObject* o = scene->CreateObject("Orbit");
    auto* orbit = o->AddComponent<CFMMouseOrbit>();
    orbit->target = &target->transform;
    for (float axis : {5.0f, -5.0f}) {
        Input::SetAxis("Mouse Y", axis);
        Frames(120);
        EXPECT_GE(orbit->y, -20.0f);
        EXPECT_LE(orbit->y, 80.0f);
        // The sign is inverted: a positive axis drives y down to -20, a negative one up to 80. Two
        // seconds are enough to reach either limit exactly.
        EXPECT_FLOAT_EQ(orbit->y, axis > 0 ? -20.0f : 80.0f);
    }
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// A lamp post right where the chase camera would sit: the camera ends outside it, not inside.
TEST_F(Vehicle, TheChaseCameraKeepsOutOfALampPost) {
    camera->avoidWalls = true;
    SceneObject* post = scene->CreateObject("Post");
    post->AddComponent<BoxCollider>()->size = {0.25f, 8, 0.25f};
    // The camera first settles with the post out of its way, so the spot it picks is the one the
    // post is then moved onto.
    for (int i = 0; i < 300; ++i) camera->Step(Driving(0), 1 / 60.f);
    const Vec3 spot = camera->transform->position();
    post->transform.SetPosition({spot.x, 4, spot.z});
    Frames(1);  // the physics world takes the post
    camera->Step(Driving(0), 1 / 60.f);
    EXPECT_TRUE(Physics::OverlapSphere(camera->transform->position(), 0.3f).empty())
        << "camera at " << camera->transform->position().x << ", " << camera->transform->position().y << ", "
        << camera->transform->position().z;
}

}  // namespace
}  // namespace nl
