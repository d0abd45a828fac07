#pragma once
// The world's autopilot: drives the player's car to the nearest challenge not yet won (then the lowest level), enters it,
// accepts the stake (watching the rewarded video when the wallet is short) and drives the course:
// through its checkpoints, through a street show's point boxes, flat out through a speed camera. For
// tests, demos and balance: it is what shows each level-0 challenge can be won with the starting car.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class ChallengeRunner;
class ChallengeHost;
class EventProperties;
class VehicleController;

class ChallengeAutopilot : public Component {
public:
    ChallengeRunner* runner = nullptr;
    ChallengeHost* host = nullptr;
    // The road route from a point to another (the world's lane graph); a straight line when unset.
    std::function<std::vector<Vec3>(const Vec3& from, const Vec3& to)> route;
    float cruiseKmh = 70;     // free roam and courses
    float cornerKmh = 35;     // for a turn of 45 degrees or more
    float driftKmh = 48;      // in a drift contest
    float smashKmh = 45;      // in a street show, to meet each box
    float steerGain = 1.8f;   // steering per radian of heading error
    bool speedCameras = true; // also drive through speed cameras
    float restSeconds = 90;   // a challenge just lost (or a camera passed too slowly) waits this long
    int wins = 0;             // challenges won since start
    std::string lastResult;   // "won TimeTrialLevel0", "lost ..."

    // The target the car steers for now (tests and telemetry).
    Vec3 target() const { return target_; }
    void Update() override;

private:
    EventProperties* NearestStarter() const;
    static std::string AttemptKey(const EventProperties& e);  // the challenge at its current level
    void Rest(const EventProperties& e);
    std::map<std::string, float> restUntil_;
    void DriveTowards(const Vec3& point, float kmh);
    Vec3 CourseTarget();
    void FollowRouteTo(const Vec3& goal, float kmh);
    void Drift(VehicleController* c);
    void Stop(VehicleController* c);
    bool runningUp_ = false;
    float driftPhase_ = 0;
    bool driftLeft_ = false, outbound_ = true;
    Vec3 target_;
    std::vector<Vec3> path_;
    Vec3 pathGoal_;
    EventProperties* goal_ = nullptr;
    float resultsFor_ = 0, stuckFor_ = 0, reversingFor_ = 0, movingFor_ = 0;
    int unstickTries_ = 0;
    bool askedVideo_ = false;
};

}  // namespace nl
