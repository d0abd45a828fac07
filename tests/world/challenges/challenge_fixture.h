#pragma once
// A small world for the challenge tests: a temporary profile and content folder, real Bullet, a car
// body (a box on a rigidbody, driven by setting its velocity) whose trigger entries are handed to the
// runner as the world's car dispatcher would, and a host that records what the HUD was told.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/modules.h"
#include "challenge_dispatcher.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "support/temp_content.h"
#include "support/temp_profile.h"
#include "world/challenges/challenge_content.h"
#include "world/challenges/challenge_host.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_icons.h"
#include "world/challenges/event_properties.h"

namespace nl::test {

// What the world would give: the car, the HUD by widget name, the starters' parent, the time scale.
class FakeHost : public ChallengeHost {
public:
    SceneObject* car = nullptr;
    Rigidbody* rb = nullptr;
    SceneObject* events = nullptr;
    bool control = true;
    int driftGripApplied = 0;
    std::map<std::string, bool> shown, enabled;
    std::map<std::string, std::string> text;
    std::map<std::string, float> value, drain;
    std::map<std::string, Color> colour;
    std::map<std::string, std::vector<std::string>> history;  // every text a widget was given
    std::function<void()> onFinishedScore;                    // the stunt scorer banking a drift

    SceneObject* Car() override { return car; }
    VehicleController* CarController() override { return nullptr; }
    float CarSpeedKmh() override { return rb ? rb->velocity().Magnitude() * 3.6f : 0; }
    void PlaceCar(const Vec3& p, const Quat& q) override {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->MovePosition(p);
        rb->MoveRotation(q);
        car->transform.SetPositionAndRotation(p, q);
    }
    void SetCarControl(bool on) override { control = on; }
    void ResetCarInputs() override {}
    void SetShown(const std::string& w, bool on) override { shown[w] = on; }
    void SetText(const std::string& w, const std::string& t) override {
        text[w] = t;
        history[w].push_back(t);
    }
    void SetTextColor(const std::string& w, const Color& c) override { colour[w] = c; }
    void SetEnabled(const std::string& w, bool on) override { enabled[w] = on; }
    void SetValue(const std::string& w, float v) override { value[w] = v; }
    void DrainValue(const std::string& w, float seconds) override { drain[w] = seconds; }
    void SetTimeScale(float s) override { Time::timeScale = s; }
    SceneObject* EventsParent() override { return events; }
    void SetStartersShown(bool on) override { events->SetActive(on); }
    void FinishedScore() override {
        if (onFinishedScore) onFinishedScore();
    }
    void ApplyDriftGrip() override { ++driftGripApplied; }
};

// Holds the car's velocity while the host gives control (a driver at a steady speed).
class TestDriver : public Component {
public:
    FakeHost* host = nullptr;
    Rigidbody* rb = nullptr;
    Vec3 velocity;
    bool steering = false;
    void FixedUpdate() override {
        if (!steering) return;
        rb->SetVelocity(host->control ? velocity : Vec3{});
    }
};

// One record's fields as JSON for a starter.
struct StarterFields {
    std::string type = "TimeTrial", no = "0";
    int level = 0;
    Vec3 at{0, 1, 0};
    int winCash = 500, loseCash = 200, winDiamond = 0;
    float time = 60;
    int lap = 0, required = 0;
    bool checkpointMode = false;
    float requiredSpeed = 0;  // speed cameras
    int cashReward = 0, cupReward = 0;
};

class ChallengeWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        SceneManager::RegisterBuilder("ChallengeTest", [](Scene&) {});
        Time::Reset();
        loop.Reset();
        Physics::Reset();
        PhysicsMaterials::Reset();
        Adverts::Reset();
        profile = std::make_unique<TempProfile>();
        // The texts come from the game's own tables, read before the test's content folder stands in.
        Strings::Use(language::kEnglish);
        content = std::make_unique<TempContent>("challenges", std::initializer_list<const char*>{}, "ChallengeTest");
        scene = &content->scene();
    }
    void TearDown() override {
        content.reset();
        profile.reset();
        Physics::Reset();
        Adverts::Reset();
        Time::timeScale = 1;
        TheManager::Reset();
    }

    // Builds the world once the content is written: the events parent with the level's starters, the
    // car at rest at carAt, the runner.
    void Build(const Vec3& carAt = {0, 1, -30}) {
        host.events = scene->CreateObject("Events");
        challenge_content::PlaceStarters(host.events);
        host.car = scene->CreateObject("Car");
        host.car->transform.SetPosition(carAt);
        host.car->AddComponent<BoxCollider>()->size = {2, 1.4f, 4};
        host.rb = host.car->AddComponent<Rigidbody>();
        host.rb->mass = 1200;
        host.rb->useGravity = false;
        host.rb->constraints = FreezeRotation;
        SceneObject* r = scene->CreateObject("Runner");
        runner = r->AddComponent<ChallengeRunner>();
        runner->host = &host;
        host.car->AddComponent<TestDispatcher>()->runner = runner;
        driver = host.car->AddComponent<TestDriver>();
        driver->host = &host;
        driver->rb = host.rb;
        Frames(2);
    }

    void Write(const std::string& path, const std::string& json) {
        const auto file = content->dir() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        content->Write(std::filesystem::relative(file, content->dir()).string(), json);
    }
    static std::string V(const Vec3& v) {
        return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
    }
    // A starter and, for kinds with a course, its course with checkpoints at these points.
    void Starter(const StarterFields& s, const std::vector<Vec3>& checkpoints = {}) {
        std::string record = "{\"type\":\"EventProperties\",\"eventType\":\"" + s.type + "\",\"eventNo\":\"" + s.no +
                             "\",\"eventName\":\"" + s.type + "\",\"winCash\":" + std::to_string(s.winCash) +
                             ",\"loseCash\":" + std::to_string(s.loseCash) + ",\"time\":" + std::to_string(s.time) +
                             ",\"lap\":" + std::to_string(s.lap) +
                             ",\"requiredPointsToComplete\":" + std::to_string(s.required) +
                             ",\"driftCheckpointMode\":" + (s.checkpointMode ? "true" : "false") +
                             ",\"cashReward\":" + std::to_string(s.cashReward) +
                             ",\"cupReward\":" + std::to_string(s.cupReward) +
                             ",\"winDiamond\":" + std::to_string(s.winDiamond) + "}";
        const bool camera = s.type == "SpeedCamera";
        std::string keeper = camera ? ",{\"type\":\"SpeedCameraKeeper\",\"requiredSpeed\":" +
                                          std::to_string(s.requiredSpeed) + "}"
                                    : "";
        // A camera's approach zone (35 to 5 m before it) opens its information panel.
        const std::string info = camera ? ",\"children\":[{\"name\":\"Info\",\"tag\":\"eventInfoTrigger\","
                                          "\"components\":[{\"type\":\"BoxCollider\",\"isTrigger\":true,"
                                          "\"center\":[0,0,-20],\"size\":[6,3,30]}]}]"
                                        : "";
        Write(challenge_content::StarterPath(s.level, s.type, s.no),
              "{\"name\":\"" + s.type + s.no + "L" + std::to_string(s.level) + "\",\"position\":" + V(s.at) +
                  ",\"children\":[{\"name\":\"Trigger\",\"tag\":\"" + (camera ? "speedCamera" : "event") +
                  "\",\"components\":[" + record + keeper +
                  ",{\"type\":\"BoxCollider\",\"isTrigger\":true,\"size\":[6,3,4]}]" + info + "}]}");
        if (camera) return;
        std::string names, children;
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            names += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
            children += (i ? ",{" : "{") + std::string("\"name\":\"") + std::to_string(i) +
                        "\",\"position\":" + V(checkpoints[i]) + "}";
        }
        const std::string folder = challenge_content::CourseFolder(s.type);
        Write(challenge_content::CoursePath(s.level, folder, s.type, s.no),
              "{\"name\":\"Course\",\"components\":[{\"type\":\"CheckPointKeeper\",\"checkpoints\":[" + names +
                  "]}],\"children\":[" + children + "]}");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Frame(0.02f);
    }
    // Frames until the condition holds (at most seconds of frames); true when it did.
    bool FramesUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Steers the car at a steady speed towards a point until it is within a metre (or time runs out).
    void DriveTo(const Vec3& target, float speed = 15, float seconds = 20) {
        driver->steering = true;
        FramesUntil(
            [&] {
                Vec3 d = target - host.car->transform.position();
                d.y = 0;
                if (d.Magnitude() < 1) return true;
                driver->velocity = d.Normalized() * speed;
                return false;
            },
            seconds);
        driver->velocity = {};
        driver->steering = false;
        host.rb->SetVelocity({});
    }
    // Drives into the starter at p, opens the stake dialog and accepts; then waits for "GO!".
    void EnterAndAccept(const Vec3& p) {
        DriveTo(p);
        ASSERT_EQ(runner->state(), ChallengeRunner::State::Offered);
        runner->ActivateAcceptBetParent();
        runner->StartEvent();
        ASSERT_TRUE(FramesUntil([&] { return runner->state() == ChallengeRunner::State::Running; }, 10));
        Frames(30);  // the clock starts half a second after "GO!" shows... and control is back
    }

    std::unique_ptr<TempProfile> profile;
    std::unique_ptr<TempContent> content;
    Scene* scene = nullptr;
    GameLoop loop;
    FakeHost host;
    ChallengeRunner* runner = nullptr;
    TestDriver* driver = nullptr;
};

}  // namespace nl::test
