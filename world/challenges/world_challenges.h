#pragma once
// The challenges in the free-roam world: a runner with its scene host on an object of its own, the
// world controller's challenge hooks and operations pointed at it, the challenge HUD, the ghost, the
// starters' icons turned to the car camera, and with --autopilot the autopilot along the map's roads.
// The world controller calls AttachChallenges once when it wakes; everything else is here.
#include "engine/component.h"
#include "world/challenges/scene_challenge_host.h"

namespace nl {

class MenuController;
class ChallengeRunner;
class ChallengeAutopilot;
class ChallengeGhost;
class RunReplay;

class WorldChallenges : public Component {
public:
    MenuController* mc = nullptr;
    SceneChallengeHost host;
    ChallengeRunner* runner = nullptr;
    ChallengeGhost* ghost = nullptr;
    ChallengeAutopilot* autopilot = nullptr;
    RunReplay* replay = nullptr;
    // Keeps the world's copies of the state its stunt scorer reads (drift contest, wrong way, boost).
    // Lets the autopilot drive from now on (the --autopilot option does this at the start).
    ChallengeAutopilot* EnableAutopilot();
    void Update() override;
    void LateUpdate() override { Update(); }
    void OnDestroy() override;
};

WorldChallenges* AttachChallenges(MenuController& mc);

}  // namespace nl
