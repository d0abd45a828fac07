#pragma once
// The drivable car's physics component: a conventional arcade model (torque curve, automatic and
// manual gears with a timed change, clutch, rev limiter, turbo, steering helper, traction and
// stability control, ABS, NOS, damage, sounds, upside-down recovery) on one front and one rear wheel
// collider, with the game's own additions run each physics step in a fixed order (see FixedUpdate).
// Everything else reaches it through CarHub::carController.
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/wheel_collider.h"

namespace nl {

class Rigidbody;
class SceneObject;
class AudioSource;
class AudioClip;
class ParticleSystem;

class VehicleController : public Component {
public:
    // ---- Template references ----
    WheelCollider* frontWheel = nullptr;
    WheelCollider* rearWheel = nullptr;
    std::vector<WheelCollider*> extraRearWheels;  // optional, driven and braked like the rear wheel
    SceneObject* chassis = nullptr;               // the body the head light hangs on
    SceneObject* centerOfMassMarker = nullptr;    // the rigid body's centre of mass follows it

    // ---- Inputs (written by the controls; read only while canControl) ----
    float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;
    // The boost input is the drive multiplier the NOS button asks for: kNoBoost released, kNosBoost held.
    // The controller reads it with margins (held above kBoostHeldAbove, released below kBoostReleasedBelow).
    static constexpr float kNoBoost = 1.0f, kNosBoost = 1.51f;
    static constexpr float kBoostHeldAbove = 1.5f, kBoostReleasedBelow = 1.1f;
    float boostInput = kNoBoost;
    bool canControl = true;

    // ---- Readings ----
    float speed = 0;      // km/h, of the body's velocity
    float roadSpeed = 0;  // km/h along the car, from how far the body moved in the last step
    int direction = 1;    // 1 forwards, -1 reverse
    int currentGear = 0;
    bool changingGear = false;
    float engineRPM = 0;
    bool driftingNow = false;
    float nosAmount = 100;
    bool ranOutOfNos = false;  // the boost held on until the tank ran dry (cleared on release)
    bool engineRunning = true;
    int totalGears() const { return static_cast<int>(gearSpeedFractions.size()); }

    // ---- Settings (the assembly writes the first group from the upgrade levels) ----
    float engineTorque = 230;  // N·m at the crank
    float maxspeed = 150;      // km/h
    float steerHelperLinearVelStrength = 0.5f;
    float gearShiftingDelay = 0.4f;  // seconds
    // The automatic's shift points: upshift revs at no load (full load shifts near the red line) and
    // the downshift revs at no and at full load (kick-down); the share of the drive kept during a
    // shift, and the share of gearShiftingDelay an automatic shift takes.
    float lightUpshiftRPM = 2800, lightDownshiftRPM = 1400, kickdownRPM = 3200;
    float shiftTorqueShare = 0.85f, automaticShiftShare = 0.5f;
    float stallRPM = 3400;    // revs at full gas with the car held still (the converter's stall)
    float turboStrength = 0;  // multiplier of the turbo's extra torque
    bool useTurbo = false;
    float brakeTorque = 5000;  // N·m per wheel at full brake
    float maxEngineSoundPitch = 1.5f;
    float minEngineSoundPitch = 0.7f;
    float minEngineRPM = 900, maxEngineRPM = 7000;
    // Top speed of each gear as a share of maxspeed; the last gear reaches maxspeed.
    std::vector<float> gearSpeedFractions{0.36f, 0.58f, 0.75f, 0.87f, 0.95f, 1.0f};
    // Overall drive ratio (crank to wheels) of the first and of the last gear; gears between interpolate.
    float firstGearRatio = 14.0f, lastGearRatio = 12.5f;
    float reverseSpeed = 35;         // km/h
    float handbrakeTorque = 3000;    // N·m on the rear wheels at full handbrake
    float steerAngle = 38;           // degrees at a standstill
    float highspeedsteerAngle = 10;  // degrees at highspeedsteerAngleAtspeed and above
    float highspeedsteerAngleAtspeed = 130;
    float steerHelperAngularVelStrength = 0.1f;
    float stability = 0.3f, stabilitySpeed = 6.0f;  // airborne stabiliser
    float nosConsumption = 20;                      // per second while boosting
    float nosRegeneration = 40;                     // regains regeneration / 50 per second while not boosting
    float damageThreshold = 4;                      // m/s of impact speed below which nothing dents

    // ---- Switches ----
    bool ABS = true, ESP = true, TCS = true;
    bool automaticGear = true;
    bool useRevLimiter = true;
    bool useDamage = true;

    // ---- The game's additions: state kept between steps ----
    float defaultEngineTorque = 0, driftEngineTorque = 0;
    float wantedRot = 0;  // target body roll, degrees
    float acceleration = 0, lastVelocity = 0;
    bool slowed = false;  // crash detection armed
    float totalTireSlip = 0;
    float offroadValue = 0, sandValue = 0;
    bool onOffroad = false, onSand = false;
    bool nosSet = true;
    float blowTime = 0;
    bool cutGas = false;  // the rev limiter holds the gas off
    float damage = 0;     // 0 intact .. 1
    bool repairNow = false;

    // ---- Effects and sounds (each may be absent) ----
    AudioSource* engineSound = nullptr;  // the car root's audio source by default
    AudioSource* skidSound = nullptr;
    AudioSource* nosSound = nullptr;
    AudioSource* nosSound2 = nullptr;
    std::shared_ptr<AudioClip> nosStartClip, blowClip;
    std::vector<std::shared_ptr<AudioClip>> gearShiftClips;
    SceneObject* offroadParticles = nullptr;
    // The world controller's CrashedCar(intensity); empty while there is none.
    std::function<void(float intensity)> crashedCar;
    // The gear indicator tint and the chase field-of-view range; empty while the world HUD is absent.
    std::function<void(bool shifting)> tintGearIndicator;
    std::function<void(float minFov, float maxFov)> setChaseFieldOfView;
    float defMinFOV = 0, defMaxFOV = 0;  // the chase range found at start (0: no camera)
    // Heard at every upside-down check, before the check itself; the shell asks for its advert
    // banner here (shell/car_adverts.cpp). Empty: nothing is heard.
    static void (*upsideDownCheckHeard)();

    // What the car carries from one physics step to the next besides its body's pose and speed: engine,
    // gearbox, nitro, helpers, crash detection and the wheels' own motion. A replay puts it back as
    // the run had it on the start line, so the same inputs drive the same run.
    struct Carry {
        float speed, roadSpeed, engineRPM, nosAmount, engineTorque, wantedRot, acceleration, lastVelocity;
        float totalTireSlip, offroadValue, sandValue, blowTime, damage;
        float driveTorque, boostFactor, turboBoost, upsideDownTime;
        float shiftLeft, shiftLength;  // of a gear change under way
        int direction, currentGear, shiftGear;
        bool changingGear, driftingNow, ranOutOfNos, engineRunning, slowed, onOffroad, onSand, nosSet, cutGas;
        bool repairNow, havePosition, wasBoosting;
        Vec3 lastBodyPosition;
        std::vector<WheelCollider::Motion> wheels;
        std::vector<WheelFrictionCurve> grips;  // forward and sideways of each wheel
    };
    Carry carry() const;
    void Restore(const Carry& c);

    // ---- Actions ----
    void StartEngine();
    void KillEngine();
    // Timed gear change to a gear (-1 reverse); ignored while one is in progress.
    void ChangeGear(int gear);
    void RepairBody() { repairNow = true; }
    void SetOffroadParticles(SceneObject* particles);

    // ---- Engine callbacks ----
    void Configure(const ComponentData& d) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    Rigidbody* rigid() const { return rigid_; }
    float gearTopSpeed(int gear) const;  // km/h
    // The engine's revs in a gear at a road speed, and the automatic's shift revs at a load (0..1).
    float RevsAt(int gear, float kmh) const;
    float UpshiftRevs(float load) const;
    float DownshiftRevs(float load) const;

    // The pieces of the physics step, public so tests can run one in isolation.
    void ApplyLean();
    void DetectCrash();
    void UpdateSurfaces();
    void ApplySurface();
    void UpdateNos(float dt);

private:
    // Out of the driver's hands: no gas, brake or nitro, the handbrake on.
    void HoldInputs();
    struct WheelState {
        WheelCollider* wheel = nullptr;
        WheelFrictionCurve forward, sideways;  // as authored
        bool offroad = false, sand = false;
        float groundStiffness = 1;
        bool front = false;
    };
    Sequence ChangingGear(int gear, float delay = -1);  // delay < 0: the car's own
    void Engine(float dt);
    void Gearbox();
    void Helpers(float dt);
    void ApplyWheelTorques();
    void DriftPush();
    void FollowCenterOfMass();
    void Sounds();
    void UpsideDownCheck(float dt);
    WheelState* State(WheelCollider* w);

    Rigidbody* rigid_ = nullptr;
    std::vector<WheelState> wheels_;
    ParticleSystem* sandParticles_ = nullptr;
    float driveTorque_ = 0;  // at the wheels, before helpers
    float boostFactor_ = 1;
    float turboBoost_ = 0;
    Vec3 appliedCom_;
    bool comApplied_ = false;
    bool offroadSoundOn_ = false;
    bool skidColoured_ = false;
    int skidState_ = -1;
    float upsideDownTime_ = 0;
    unsigned shiftClip_ = 0;
    static constexpr float kShiftMargin = 300;  // rpm of hysteresis between the shift points
    int shiftingTo_ = 0, shiftGear_ = 0;        // the gear a change goes to (shiftGear_ -1 for reverse)
    // Game time the change began, on the sequences' clock (a double, so the time a change has taken
    // reads the same however long the game has run), and how long it takes.
    double shiftStart_ = 0;
    float shiftLength_ = 0;
    float ShiftElapsed() const { return static_cast<float>(Sequencer::scaledNow - shiftStart_); }
    Vec3 lastBodyPosition_;
    bool havePosition_ = false;
    bool wasBoosting_ = false;
};

// Makes "VehicleController" known to content files.
void RegisterVehicleController();

}  // namespace nl
