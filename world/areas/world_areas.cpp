/*
 * Shows and hides the map's area parents together with the connection pieces between them. An
 * Enable call shows its area, and apart from the port and city ones it also sets connections
 * outright. A Disable call does nothing unless its area is active; otherwise it picks connections
 * by which areas are still active, and where several are, the later block overrides the earlier.
 * Leaving the city can also widen the far plane and head-light range, which EnableCity puts back
 * to the defaults. Show and Active accept null or destroyed objects, so an absent area is skipped.
 */
#include "world/areas/world_areas.h"

#include "engine/component.h"
#include "engine/render/render_components.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "hub/the_manager.h"
#include "world/areas/area_components.h"
#include "world/game_play_manager.h"
#include "world/traffic/traffic_spawner.h"
#include "world/world_hub.h"
#include "world/world_state.h"

namespace nl {

bool WorldAreas::Active(SceneObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }
void WorldAreas::Show(SceneObject* o, bool on) {
    if (o && !o->destroyed()) o->SetActive(on);
}

// The value is recorded even without a camera, so farPlane tells what was last asked for;
// SetHeadLightRange does the same for the lamp.
void WorldAreas::SetFar(float far) {
    farPlane = far;
    if (WorldHub::mainGamePlayCam) WorldHub::mainGamePlayCam->farClipPlane = far;
}

void WorldAreas::SetHeadLightRange(float range) {
    headLightRange = range;
    if (TheManager::headLight) TheManager::headLight->range = range;
}

void WorldAreas::InstantiateNavArrow(Transform* lookTarget, Transform* carPosition) {
    // A destroyed arrow counts as none and is spawned again; a live one is only given its new
    // target and car.
    if (!navArrow || navArrow->destroyed()) {
        navArrow = Resources::TrySpawn("Misc/NavArrow", nullptr, &host_.scene());
        if (!navArrow) return;
    }
    if (auto* arrow = navArrow->GetComponent<NavArrow>()) {
        arrow->target = lookTarget;
        arrow->carTransform = carPosition;
    }
}

void WorldAreas::EnablePort() {
    if (GamePlayManager* g = world_.gpm) Show(g->portParent, true);
}

void WorldAreas::DisablePort() {
    GamePlayManager* g = world_.gpm;
    // A repeated call ends here, so it can't switch connections that another area has set since.
    if (!g || !Active(g->portParent)) return;
    Show(g->portParent, false);
    Show(g->cityOffroadConnection, true);
    Show(g->cityAirportConnection, true);
    Show(g->portCityConnection, true);
}

void WorldAreas::EnableAirport() {
    GamePlayManager* g = world_.gpm;
    if (!g) return;
    Show(g->airportParent, true);
    Show(g->portCityConnection, false);
    Show(g->cityOffroadConnection, false);
    Show(g->airportOffroadConnection, true);
    Show(g->cityAirportConnection, true);
}

void WorldAreas::DisableAirport() {
    GamePlayManager* g = world_.gpm;
    if (!g || !Active(g->airportParent)) return;
    Show(g->airportParent, false);
    if (Active(g->cityParent)) {
        Show(g->airportOffroadConnection, false);
        Show(g->portCityConnection, true);
        Show(g->cityOffroadConnection, true);
    }
    // Runs after the city's block and wins where both areas are active: the airport-offroad piece
    // ends up shown and the city-airport piece hidden, while the port-city piece keeps what the
    // city's block set.
    if (g->offroadParent && Active(g->offroadParent)) {
        Show(g->airportOffroadConnection, true);
        Show(g->cityAirportConnection, false);
        Show(g->cityOffroadConnection, true);
    }
}

void WorldAreas::EnableOffroad() {
    GamePlayManager* g = world_.gpm;
    if (!g) return;
    // The countryside is spawned on first entry, beside the city under the same parent, and kept
    // for later entries. If the spawn fails, offroadParent is left as it was and the connections
    // are still switched.
    if (!g->offroadParent || g->offroadParent->destroyed())
        if (SceneObject* o = Resources::TrySpawn(
                "Misc/OffroadParent", g->cityParent ? g->cityParent->parent() : nullptr, &host_.scene()))
            g->offroadParent = o;
    Show(g->offroadParent, true);
    Show(g->portCityConnection, false);
    Show(g->cityAirportConnection, false);
    Show(g->cityOffroadConnection, true);
    Show(g->airportOffroadConnection, true);
}

void WorldAreas::DisableOffroad() {
    GamePlayManager* g = world_.gpm;
    if (!g || !g->offroadParent || !Active(g->offroadParent)) return;
    Show(g->offroadParent, false);
    if (Active(g->cityParent)) {
        Show(g->airportOffroadConnection, false);
        Show(g->portCityConnection, true);
        Show(g->cityOffroadConnection, true);
        Show(g->cityAirportConnection, true);
    }
    // With the city active as well, this block has the last word: the city-offroad piece is hidden
    // again, and the airport-offroad piece is shown again.
    if (Active(g->airportParent)) {
        Show(g->airportOffroadConnection, true);
        Show(g->cityAirportConnection, true);
        Show(g->cityOffroadConnection, false);
    }
}

void WorldAreas::EnableCity() {
    GamePlayManager* g = world_.gpm;
    if (!g) return;
    Show(g->cityParent, true);
    // Undoes the longer view and lamp range that DisableCity may have left in force.
    SetFar(world_.defaultCameraFar);
    if (TheManager::trafficMode) SetTrafficShown(true);
    Show(g->cityDetailsParent, true);
    SetHeadLightRange(world_.defaultRange);
}

// The port, countryside and airport blocks run in that order, each overriding the one before. With
// only the port active, the far plane and lamp range stay as they were. With a default far plane
// of 500, the countryside gives 1100 and the airport 1500; if both are active, 1500 stands.
void WorldAreas::DisableCity() {
    GamePlayManager* g = world_.gpm;
    if (!g || !Active(g->cityParent)) return;
    if (Active(g->portParent)) {
        Show(g->airportOffroadConnection, false);
        Show(g->cityOffroadConnection, false);
        Show(g->cityAirportConnection, false);
        Show(g->portCityConnection, true);
    }
    if (g->offroadParent && Active(g->offroadParent)) {
        Show(g->airportOffroadConnection, true);
        Show(g->cityAirportConnection, false);
        Show(g->portCityConnection, false);
        SetHeadLightRange(150);
        SetFar(world_.defaultCameraFar * 2.2f);
    }
    if (Active(g->airportParent)) {
        Show(g->airportOffroadConnection, true);
        Show(g->portCityConnection, false);
        Show(g->cityOffroadConnection, false);
        Show(g->cityAirportConnection, true);
        SetHeadLightRange(150);
        SetFar(world_.defaultCameraFar * 3);
    }
    Show(g->cityParent, false);
    if (TheManager::trafficMode) SetTrafficShown(false);
    Show(g->cityDetailsParent, false);
}

// Does nothing when there is no manager, no spawner object or no TrafficSpawner on it.
void WorldAreas::SetTrafficShown(bool shown) {
    if (world_.gpm && world_.gpm->trafficSpawnerObject)
        if (auto* t = world_.gpm->trafficSpawnerObject->GetComponent<TrafficSpawner>())
            t->SetCarsShown(shown);
}

}  // namespace nl
