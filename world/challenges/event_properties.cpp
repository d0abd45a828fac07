/*
 * Reads the challenge records from content and adjusts speed cameras to the player's progress.
 * Configure fills the fields from the component's data, and faulty checkpoint data stops there
 * with an error. SpeedCameraKeeper::Start then combines its own speed with the record on the same
 * object.
 */
#include "world/challenges/event_properties.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "profile/prefs.h"
#include "hub/the_manager.h"

namespace nl {

SceneObject* EventProperties::StarterRoot() const {
    SceneObject* p = gameObject->parent();
    return p ? p : gameObject;
}

void EventProperties::Configure(const ComponentData& d) {
    // Type and number are required because LevelKey is built from them.
    d.Require("eventType", eventType);
    d.Require("eventNo", eventNo);
    d.Read("eventName", eventName);
    d.Read("cashReward", cashReward);
    d.Read("cupReward", cupReward);
    d.Read("time", time);
    d.Read("requiredPointsToComplete", requiredPointsToComplete);
    d.Read("freeMode", freeMode);
    d.Read("driftCheckpointMode", driftCheckpointMode);
    d.Read("lap", lap);
    d.Read("winCash", winCash);
    d.Read("loseCash", loseCash);
    d.Read("winDiamond", winDiamond);
}

void CheckPointKeeper::Configure(const ComponentData& d) {
    // A missing list is accepted and leaves checkpoints as it was; a list of the wrong shape is an
    // error.
    if (!d.Has("checkpoints")) return;
    const auto& list = d.json()["checkpoints"];
    if (!list.is_array()) d.Fail("checkpoints", "a list of object paths");
    checkpoints.clear();
    for (const auto& p : list) {
        if (!p.is_string()) d.Fail("checkpoints", "a list of object paths");
        SceneObject* o = d.root()->FindChild(p.get<std::string>());
        // A path that finds nothing raises an error naming it, so a course cannot quietly lose a
        // checkpoint. The order of the list is kept, since it is the driving order.
        if (!o)
            throw ContentError(d.where() + ": field \"checkpoints\": no object \"" + p.get<std::string>() +
                               "\" in the template");
        checkpoints.push_back(o);
    }
}

void SpeedCameraKeeper::Configure(const ComponentData& d) { d.Read("requiredSpeed", requiredSpeed); }

void SpeedCameraKeeper::Start() {
    // Stored reductions of this camera at the current league: 10 km/h each.
    auto* record = gameObject->GetComponent<EventProperties>();
    if (!record) return;
    const int league = TheManager::currentEventLevel(TheManager::currentLeague(TheManager::currentCup()));
    // Player, league level and camera number are all part of the key, so reductions are counted
    // separately for each combination.
    const std::string key = TheManager::currentPlayerName + std::to_string(league) + "SpeedCamera" +
                            record->eventNo + "LowerSpeed";
    // Changes the field itself, so it must run once per camera: 120 km/h with 2 stored reductions
    // becomes 100, and a second run would make it 80.
    requiredSpeed -= 10.0f * static_cast<float>(Prefs::GetInt(key));
}

}  // namespace nl
