#include "world/challenges/challenge_autopilot.h"

#include <cmath>

#include "car/vehicle_controller.h"
#include "engine/platform/adverts.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_host.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/event_properties.h"

namespace nl {

using State = ChallengeRunner::State;

std::string ChallengeAutopilot::AttemptKey(const EventProperties& e) {
    const std::string key = e.LevelKey();
    return key + "@" + std::to_string(Prefs::GetInt(key));
}

void ChallengeAutopilot::Rest(const EventProperties& e) { restUntil_[AttemptKey(e)] = Time::unscaledTime + restSeconds; }

EventProperties* ChallengeAutopilot::NearestStarter() const {
    SceneObject* car = host->Car();
    SceneObject* events = host->EventsParent();
    if (!car || !events || !events->activeInHierarchy()) return nullptr;
    EventProperties* best = nullptr;
    float bestD = 1e30f;
    for (auto* e : events->GetComponentsInChildren<EventProperties>()) {
        if (e->gameObject->destroyed()) continue;
        if (e->eventType == "SpeedCamera" && !speedCameras) continue;
        if (auto it = restUntil_.find(AttemptKey(*e)); it != restUntil_.end() && Time::unscaledTime < it->second)
            continue;
        // Challenges not yet won first (the lowest level), the nearest of them.
        const float d = Vec3::Distance(e->transform->position(), car->transform.position()) +
                        100000.0f * static_cast<float>(Prefs::GetInt(e->LevelKey()));
        if (d < bestD) bestD = d, best = e;
    }
    return best;
}

void ChallengeAutopilot::DriveTowards(const Vec3& point, float kmh) {
    VehicleController* c = host->CarController();
    SceneObject* car = host->Car();
    if (!c || !car) return;
    target_ = point;
    Vec3 to = point - car->transform.position();
    to.y = 0;
    Vec3 fwd = car->transform.forward();
    fwd.y = 0;
    const float angle = Vec3::SignedAngle(fwd.Normalized(), to.Normalized(), Vec3::Up());  // degrees
    const float rad = angle * 3.14159265f / 180.0f;
    c->steerInput = mathf::Clamp(rad * steerGain, -1, 1);
    // Slow for a turn, and for a target close ahead that would be overshot.
    float want = kmh;
    if (std::fabs(angle) > 20) want = std::min(want, mathf::Lerp(kmh, cornerKmh, (std::fabs(angle) - 20) / 25));
    if (std::fabs(angle) > 100) want = 15;
    const float speed = c->speed;
    // Stuck against something: back off with the wheel turned the other way, then try again; after a
    // few tries ask the world to put the car back on the road.
    if (reversingFor_ > 0) {
        reversingFor_ -= Time::deltaTime;
        c->gasInput = 0;
        c->brakeInput = 1;
        c->steerInput = -c->steerInput;
        c->handbrakeInput = 0;
        return;
    }
    stuckFor_ = want > 10 && std::fabs(speed) < 3 ? stuckFor_ + Time::deltaTime : 0;
    if (stuckFor_ > 2) {
        stuckFor_ = 0;
        if (++unstickTries_ >= 3 && scene().controller && scene().controller->HasOperation("ResetToRoad")) {
            unstickTries_ = 0;
            scene().controller->CallOperation("ResetToRoad");
        } else {
            reversingFor_ = 1.5f;
        }
    }
    // Still in reverse after backing off: the gas pedal brakes in reverse, and at a standstill it
    // puts the car in first again.
    if (c->direction == -1) {
        c->brakeInput = 0;
        c->gasInput = 1;
        c->handbrakeInput = 0;
        return;
    }
    // Only a good stretch of driving forward counts as free again.
    movingFor_ = std::fabs(speed) > 15 ? movingFor_ + Time::deltaTime : 0;
    if (movingFor_ > 4) unstickTries_ = 0;
    c->gasInput = speed < want - 2 ? 1.0f : (speed < want ? 0.4f : 0.0f);
    c->brakeInput = speed > want + 8 ? mathf::Clamp01((speed - want) / 30) : 0.0f;
    c->handbrakeInput = 0;
    if (runner->driftEventMode && runner->state() == State::Running) Drift(c);
}

void ChallengeAutopilot::Stop(VehicleController* c) {
    // The handbrake, not the brake: held at a standstill the brake would put the car in reverse.
    c->gasInput = c->direction == -1 ? 1.0f : 0.0f;
    c->brakeInput = 0;
    c->steerInput = 0;
    c->handbrakeInput = 1;
}

void ChallengeAutopilot::Drift(VehicleController* c) {
    // Drifts in a rhythm: gather speed, lock the rear with the handbrake and a flick of the wheel (the
    // slide scores), then let go long enough for the drift to be banked.
    driftPhase_ += Time::deltaTime;
    if (driftPhase_ < 2.5f) return;
    if (driftPhase_ < 4.2f) {
        if (c->speed < 30 && driftPhase_ < 3) {
            driftPhase_ = 0;  // too slow to slide yet
            return;
        }
        c->handbrakeInput = 1;
        c->gasInput = 1;
        c->steerInput = mathf::Clamp(c->steerInput + (driftLeft_ ? -0.35f : 0.35f), -1, 1);
        return;
    }
    if (driftPhase_ < 5.6f) return;
    driftPhase_ = 0;
    driftLeft_ = !driftLeft_;
}

void ChallengeAutopilot::FollowRouteTo(const Vec3& goal, float kmh) {
    SceneObject* car = host->Car();
    if (!car) return;
    const Vec3 p = car->transform.position();
    if (path_.empty() || Vec3::Distance(goal, pathGoal_) > 1) {
        path_ = route ? route(p, goal) : std::vector<Vec3>{};
        if (path_.empty() || Vec3::Distance(path_.back(), goal) > 1) path_.push_back(goal);
        pathGoal_ = goal;
    }
    // Drop the route points already reached.
    while (path_.size() > 1 && Vec3::Distance({path_.front().x, p.y, path_.front().z}, p) < 8)
        path_.erase(path_.begin());
    DriveTowards(path_.front(), kmh);
}

Vec3 ChallengeAutopilot::CourseTarget() {
    const std::string& type = runner->record().eventType;
    SceneObject* car = host->Car();
    if (type == "StreetShow") {
        // The nearest point box still standing.
        Vec3 best = car->transform.position() + car->transform.forward() * 20;
        float bestD = 1e30f;
        for (SceneObject* o : scene().FindAllWithTag("pointbox")) {
            const float d = Vec3::Distance(o->transform.position(), car->transform.position());
            if (d < bestD) bestD = d, best = o->transform.position();
        }
        return best;
    }
    if (runner->checkpointCollider) return runner->checkpointCollider->transform.position();
    if (type == "DriftExtreme") {
        // Against the clock with no course: up the road from the grid and back.
        const Vec3 grid = runner->record().startPosition;
        const Vec3 far = grid + runner->record().startRotation * Vec3::Forward() * 350;
        const Vec3 goal = outbound_ ? far : grid;
        if (Vec3::Distance(goal, car->transform.position()) < 25) outbound_ = !outbound_;
        return outbound_ ? far : grid;
    }
    return car->transform.position() + car->transform.forward() * 20;
}

void ChallengeAutopilot::Update() {
    if (!runner || !host || !host->CarController()) return;
    VehicleController* c = host->CarController();
    if (runner->captured) {
        // Frozen on a speed camera's photo: look at it a moment, then drive on.
        resultsFor_ += Time::unscaledDeltaTime;
        if (resultsFor_ > 1.5f) {
            resultsFor_ = 0;
            ++wins;
            lastResult = "captured";
            runner->DisableCapturedSpeed();
            goal_ = nullptr;
        }
        return;
    }
    State state = runner->state();
    // An offer met on the way to another challenge is passed by.
    if (state == State::Offered && goal_ && runner->eventProperties != goal_) state = State::FreeRoam;
    switch (state) {
        case State::FreeRoam: {
            resultsFor_ = 0;
            if (!goal_ || goal_->gameObject->destroyed() || !goal_->gameObject->activeInHierarchy())
                goal_ = NearestStarter();
            if (!goal_) {
                Stop(c);
                return;
            }
            Vec3 at = goal_->transform->position();
            if (goal_->eventType == "SpeedCamera") {
                // Along the camera's road from well before it, flat out through it; a pass that was
                // not fast enough lets it rest a while.
                const Vec3 heading = goal_->transform->forward();
                const float runUp = 220;
                const Vec3 from = at - heading * runUp;
                SceneObject* car = host->Car();
                const Vec3 p = car->transform.position();
                const float along = Vec3::Dot(p - from, heading);
                const float aside = Vec3::Distance(p, from + heading * along);
                const bool facing = Vec3::Dot(car->transform.forward(), heading) > 0.5f;
                if (runningUp_ && along > runUp + 4) {
                    // Through it and not captured: too slow this time.
                    runningUp_ = false;
                    Rest(*goal_);
                    goal_ = nullptr;
                    Stop(c);
                    return;
                }
                if (along > -60 && along < runUp + 4 && aside < 8 && facing) {
                    runningUp_ = true;
                    DriveTowards(at + heading * 40, 250);
                } else {
                    runningUp_ = false;
                    FollowRouteTo(from, cruiseKmh);
                }
                return;
            }
            FollowRouteTo(at, cruiseKmh);
            return;
        }
        case State::Offered:
            Stop(c);
            runner->ActivateAcceptBetParent();
            return;
        case State::Staking:
            if (Prefs::GetInt("Cash") >= runner->record().loseCash) {
                runner->StartEvent();
                askedVideo_ = false;
            } else if (!askedVideo_ && !Adverts::rewardedVideoPlaying()) {
                runner->ShowWorldRewardedVideo();
                askedVideo_ = true;
            }
            return;
        case State::Starting:
            c->gasInput = 0;
            return;
        case State::Running: {
            // A car that has fallen off a parkour or got stuck goes back to its last checkpoint.
            if (runner->record().eventType == "Parkour") {
                SceneObject* car = host->Car();
                const bool fell = car->transform.position().y < runner->lastCheckpointPosition.y - 2.5f;
                if (fell) {
                    runner->ReturnParkour();
                    return;
                }
            }
            // Along the roads to the next target (around corners, not through the block), except on
            // a parkour's raised run, which leaves the roads.
            const Vec3 t = CourseTarget();
            // A drift contest is driven slower: more slides on the way.
            const float kmh = runner->driftEventMode                          ? driftKmh
                              : runner->record().eventType == "StreetShow" ? smashKmh
                                                                           : cruiseKmh;
            if (route && runner->record().eventType != "Parkour" && runner->record().eventType != "StreetShow")
                FollowRouteTo(t, kmh);
            else
                DriveTowards(t, kmh);
            return;
        }
        case State::Results:
            Stop(c);
            // Let the results screen run its course (about 6.5 s unscaled), then move on.
            resultsFor_ += Time::unscaledDeltaTime;
            if (resultsFor_ > 7) {
                resultsFor_ = 0;
                lastResult = (runner->lastWon() ? "won " : "lost ") + runner->record().LevelKey();
                if (runner->lastWon()) ++wins;
                if (!runner->lastWon() && runner->eventProperties) Rest(*runner->eventProperties);
                runner->FinishedContinue();
                runner->LeaveButton();
                goal_ = nullptr;
            }
            return;
    }
}

}  // namespace nl
