/*
 * Makes the race's components known to the registry by name and ties the scene name "Race" to the
 * function that builds it.
 */
#include "race/race_module.h"

#include "engine/component_registry.h"
#include "engine/scene_manager.h"
#include "race/car_engine.h"
#include "race/race_cameras.h"
#include "race/race_driver.h"
#include "race/race_scene.h"
#include "race/race_track.h"
#include "race/track_manager.h"
#include "race/ui_manager.h"
#include "race/waypoint_manager.h"
#include "race/wheel_skid_effects.h"

namespace nl {

void RegisterRaceModule() {
    // Each string is the name its type is registered under, so it has to match the name used
    // wherever the component is looked up.
    ComponentRegistry::Register<CarEngine>("CarEngine");
    ComponentRegistry::Register<CarControl>("CarControl");
    ComponentRegistry::Register<WheelSkidEffects>("WheelSkidEffects");
    ComponentRegistry::Register<WaypointManager>("WaypointManager");
    ComponentRegistry::Register<TrackManager>("TrackManager");
    ComponentRegistry::Register<RaceTrack>("RaceTrack");
    ComponentRegistry::Register<RaceDriver>("RaceDriver");
    ComponentRegistry::Register<UiManager>("UiManager");
    ComponentRegistry::Register<StartingGridDollyCam>("StartingGridDollyCam");
    ComponentRegistry::Register<DriverCam>("DriverCam");
    ComponentRegistry::Register<RaceChaseCam>("RaceChaseCam");
    // The builder is only stored here; the race content is loaded when BuildRaceScene runs.
    SceneManager::RegisterBuilder("Race", BuildRaceScene);
}

}  // namespace nl
