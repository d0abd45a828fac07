#pragma once
// The records a challenge starter and its course carry: the challenge record on the starter's
// trigger volume, the course's checkpoint list and a speed camera's required speed.
#include <string>
#include <vector>

#include "engine/component.h"

namespace nl {

// The challenge record. The trigger volume carrying it is a child of the starter's root object; its
// pose is the start grid of the run.
class EventProperties : public Component {
public:
    std::string eventType;  // "TimeTrial", "Parkour", "StreetShow", "DriftExtreme", "SpeedCamera"
    std::string eventNo;    // number within its kind: part of the level key and the resource paths
    std::string eventName;  // display name; "SpeedCamera" marks a speed camera for its panel
    int cashReward = 0;     // a speed camera's shown prize and base of its level points
    int cupReward = 0;
    float time = 0;                    // time limit, seconds (time trial, street show, timed drift)
    int requiredPointsToComplete = 0;  // street show and drift contest
    bool freeMode = false;             // not used
    bool driftCheckpointMode = false;  // drift contest along checkpoints instead of against the clock
    int lap = 0;                       // time trial laps; 0 for one pass
    int winCash = 0;                   // prize of a win
    int loseCash = 0;                  // stake taken at the start
    int winDiamond = 0;                // diamonds paid with the prize (a few levels pay one)
    // Its markers on the pause screen's map and on the minimap, made by the world's maps.
    SceneObject* cursorForMap = nullptr;
    SceneObject* cursorForMiniMap = nullptr;

    // "TimeTrialLevel3": the key of this challenge's level.
    std::string LevelKey() const { return eventType + "Level" + eventNo; }
    // The starter's root object (the parent of the record's object, or the object itself).
    SceneObject* StarterRoot() const;

    void Configure(const ComponentData& d) override;
};

// A course's checkpoints in driving order; only their poses are used.
class CheckPointKeeper : public Component {
public:
    std::vector<SceneObject*> checkpoints;
    // "checkpoints": a list of object paths below the template root.
    void Configure(const ComponentData& d) override;
};

// A speed camera's required speed, km/h, lowered on start by the profile's stored reductions.
class SpeedCameraKeeper : public Component {
public:
    float requiredSpeed = 0;
    void Start() override;
    void Configure(const ComponentData& d) override;
};

}  // namespace nl
