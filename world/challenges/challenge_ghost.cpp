/*
 * Records a time trial or parkour run as timed poses and checkpoint times, and plays the best
 * stored run back as a ghost car beside the player. Update drives everything by watching the
 * runner's state: entering Running begins a run, leaving it ends one, and in between it samples
 * the car, notes checkpoints and moves the ghost. The recording and the best run are both read
 * against runTime_, so a gap or a ghost pose compares equal elapsed times. GhostRun turns itself
 * into text and back for the profile.
 */
#include "world/challenges/challenge_ghost.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "hub/the_manager.h"
#include "profile/prefs.h"
#include "world/challenges/challenge_host.h"
#include "world/challenges/challenge_runner.h"
#include "world/challenges/ghost_car_look.h"

namespace nl {

using State = ChallengeRunner::State;

// Strict, so a tie keeps the stored run. Five checkpoints beat four whatever the times; with five
// each, a last time of 61.2 beats 63.0. The empty test also guards back().
bool GhostRun::BetterThan(const GhostRun& o) const {
    if (checkpointTimes.size() != o.checkpointTimes.size()) return checkpointTimes.size() > o.checkpointTimes.size();
    if (checkpointTimes.empty()) return false;
    return checkpointTimes.back() < o.checkpointTimes.back();
}

// Finds the first pose at or after t and blends from the one before it, so the poses must be in
// time order. A t before the first pose gives the first.
GhostRun::Pose GhostRun::At(float t) const {
    if (poses.empty()) return {};
    if (t <= poses.front().t) return poses.front();
    for (size_t i = 1; i < poses.size(); ++i)
        if (poses[i].t >= t) {
            const Pose &a = poses[i - 1], &b = poses[i];
            // With samples at 1.0 and 1.1 and t = 1.025, k is 0.25.
            const float k = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
            // Takes the shorter way round: from 350 to 10 degrees, fmod(200, 360) - 180 gives +20,
            // not a turn of 340 back.
            float dyaw = std::fmod(b.yaw - a.yaw + 540.0f, 360.0f) - 180.0f;
            return {t, Vec3::LerpUnclamped(a.p, b.p, k), a.yaw + dyaw * k};
        }
    return poses.back();
}

// Two runs of fields after the tag, for example "ghost1|12.5,30.1|0.00 1.00 2.00 3.00 90.0;".
// Decode must change together with this.
std::string GhostRun::Encode() const {
    std::ostringstream s;
    s << "ghost1|";
    for (size_t i = 0; i < checkpointTimes.size(); ++i) s << (i ? "," : "") << checkpointTimes[i];
    s << "|";
    char buf[96];
    for (const Pose& p : poses) {
        std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f %.2f %.1f;", p.t, p.p.x, p.p.y, p.p.z, p.yaw);
        s << buf;
    }
    return s.str();
}

// A failure clears out again, so the caller never gets half a run. Empty items are skipped: the
// last ";" does no harm, and "ghost1||" decodes to an empty run.
bool GhostRun::Decode(const std::string& text, GhostRun& out, std::string& why) {
    out = {};
    auto fail = [&](const std::string& w) {
        out = {};
        why = w;
        return false;
    };
    if (text.rfind("ghost1|", 0) != 0) return fail("it does not start with \"ghost1|\"");
    const size_t bar = text.find('|', 7);
    if (bar == std::string::npos) return fail("no pose list");
    std::istringstream cps(text.substr(7, bar - 7));
    std::string item;
    while (std::getline(cps, item, ',')) {
        if (item.empty()) continue;
        char* end = nullptr;
        const float t = std::strtof(item.c_str(), &end);
        // strtof stops at the first character it cannot use, so anything left at end means the
        // item is not a plain number.
        if (*end || !std::isfinite(t) || t < 0) return fail("a checkpoint time \"" + item + "\" is not a time");
        out.checkpointTimes.push_back(t);
    }
    std::istringstream poses(text.substr(bar + 1));
    while (std::getline(poses, item, ';')) {
        if (item.empty()) continue;
        Pose p;
        std::istringstream f(item);
        if (!(f >> p.t >> p.p.x >> p.p.y >> p.p.z >> p.yaw) ||
            !(std::isfinite(p.t) && std::isfinite(p.p.x) && std::isfinite(p.p.y) && std::isfinite(p.p.z)))
            return fail("a pose \"" + item.substr(0, 40) + "\" is not five numbers");
        // At searches by time and relies on this order; equal times are accepted.
        if (!out.poses.empty() && p.t < out.poses.back().t) return fail("its poses go back in time");
        out.poses.push_back(p);
    }
    return true;
}

std::string ChallengeGhost::KeyFor(const std::string& type, const std::string& no, int level) {
    return "Ghost" + type + no + "L" + std::to_string(level);
}

void ChallengeGhost::OnDestroy() { HideGhost(); }

void ChallengeGhost::BeginRun() {
    const ChallengeRecord& r = runner->record();
    recordingOn_ = r.eventType == "TimeTrial" || r.eventType == "Parkour";
    if (!recordingOn_) return;
    // Built now and kept for EndRun: a win raises the stored level before EndRun runs, and the run
    // would then be filed under the next level.
    key_ = KeyFor(r.eventType, r.eventNo, runner->CurrentLevel());
    recording_ = {};
    runTime_ = nextSample_ = 0;
    lastCheckpoint_ = runner->currentCheckpointNumber;
    lastLap_ = runner->currentLap;
    best_ = {};
    const std::string stored = Prefs::GetString(key_);
    std::string why;
    // A failed decode leaves best_ empty, so no ghost shows and the next run with a pose is
    // stored.
    if (!stored.empty() && !GhostRun::Decode(stored, best_, why))
        Log("Ghost \"" + key_ + "\" ignored: " + why + " (it is replaced by the next run)");
    if (!best_.poses.empty()) ShowGhost();
}

void ChallengeGhost::EndRun() {
    if (!recordingOn_) return;
    recordingOn_ = false;
    HideGhost();
    runner->h().SetShown("ghostGapParent", false);
    if (!recording_.poses.empty() && (best_.poses.empty() || recording_.BetterThan(best_)))
        Prefs::SetString(key_, recording_.Encode());
}

void ChallengeGhost::ShowGhost() {
    HideGhost();
    ghostCar_ = SpawnGhostCar(scene(), TheManager::currentCarID);
    const GhostRun::Pose p = best_.At(0);
    ghostCar_->transform.SetPositionAndRotation(p.p, Quat::Euler(0, p.yaw, 0));
}

void ChallengeGhost::HideGhost() {
    if (ghostCar_ && !ghostCar_->destroyed()) scene().Destroy(ghostCar_);
    ghostCar_ = nullptr;
}

void ChallengeGhost::Update() {
    // A replay shows a settled run: it neither races the ghost nor becomes one.
    if (!runner || !runner->host || runner->replaying()) return;
    const int state = static_cast<int>(runner->state());
    const bool running = runner->state() == State::Running;
    if (running && lastState_ != static_cast<int>(State::Running)) BeginRun();
    if (!running && lastState_ == static_cast<int>(State::Running)) {
        // A win passes the last checkpoint without moving the marker: count it here.
        if (recordingOn_ && runner->state() == State::Results && runner->lastWon())
            recording_.checkpointTimes.push_back(runTime_);
        EndRun();
    }
    lastState_ = state;
    if (!running || !recordingOn_) return;

    runTime_ += Time::deltaTime;
    SceneObject* car = runner->h().Car();
    if (car && runTime_ >= nextSample_) {
        recording_.poses.push_back({runTime_, car->transform.position(), car->transform.eulerAngles().y});
        // Counted from this sample, not from when it was due, so a long frame gives one pose and
        // no burst to catch up.
        nextSample_ = runTime_ + sampleEvery;
    }
    if (runner->currentCheckpointNumber != lastCheckpoint_ || runner->currentLap != lastLap_) {
        recording_.checkpointTimes.push_back(runTime_);
        lastCheckpoint_ = runner->currentCheckpointNumber;
        lastLap_ = runner->currentLap;
        const size_t i = recording_.checkpointTimes.size() - 1;
        if (i < best_.checkpointTimes.size()) {
            // Reaching a checkpoint at 41.30 against 42.05 shows -0.75 in green.
            const float gap = runTime_ - best_.checkpointTimes[i];
            char buf[32];
            std::snprintf(buf, sizeof buf, "%+.2f", gap);
            runner->h().SetText("ghostGapLabel", buf);
            runner->h().SetTextColor("ghostGapLabel", gap <= 0 ? Color{0.3f, 1, 0.4f, 1} : Color{1, 0.4f, 0.35f, 1});
            runner->h().SetShown("ghostGapParent", true);
        }
    }
    if (ghostCar_) {
        const GhostRun::Pose p = best_.At(runTime_);
        ghostCar_->transform.SetPositionAndRotation(p.p, Quat::Euler(0, p.yaw, 0));
    }
}

}  // namespace nl
