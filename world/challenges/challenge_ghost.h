#pragma once
// The ghost of a time trial or parkour: each run's path (poses ten times a second, not the physics) and
// its checkpoint times are kept in the profile under "Ghost" + kind + number + "L" + level when the run
// got further, or as far but sooner, than the best so far. The next attempt at that level shows the best
// run as a glow in the shape of the player's car (ghost_car_look.h), and the dashboard's "ghostGapLabel"
// tells at each checkpoint how far ahead (-) or behind (+) of it the car is.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace nl {

class ChallengeRunner;

struct GhostRun {
    struct Pose {
        float t = 0;
        Vec3 p;
        float yaw = 0;
    };
    std::vector<float> checkpointTimes;  // seconds from "GO!" at each checkpoint reached
    std::vector<Pose> poses;
    // Further (more checkpoints) is better; as far, sooner at the last of them.
    bool BetterThan(const GhostRun& o) const;
    Pose At(float t) const;  // interpolated; the last pose after the end
    std::string Encode() const;
    // Empty run (and false) when the text is not a ghost; why says what is wrong.
    static bool Decode(const std::string& text, GhostRun& out, std::string& why);
};

class ChallengeGhost : public Component {
public:
    ChallengeRunner* runner = nullptr;
    float sampleEvery = 0.1f;

    static std::string KeyFor(const std::string& type, const std::string& no, int level);
    const GhostRun& recording() const { return recording_; }
    bool showing() const { return ghostCar_ != nullptr; }
    SceneObject* ghostCar() const { return ghostCar_; }
    void Update() override;
    void OnDestroy() override;

private:
    void BeginRun();
    void EndRun();
    void ShowGhost();
    void HideGhost();
    int lastState_ = 0;
    int lastCheckpoint_ = 0, lastLap_ = 0;
    bool recordingOn_ = false;
    float runTime_ = 0, nextSample_ = 0;
    std::string key_;
    GhostRun recording_, best_;
    SceneObject* ghostCar_ = nullptr;
};

}  // namespace nl
