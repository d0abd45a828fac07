/*
 * Checks each frame for a car whose nitro look still needs setting up, then shows the controller's
 * nitro on the gauge.
 */
#include "world/hud/nitro_gauge_widget.h"

#include "hub/the_manager.h"

namespace nl {

void WorldNitroGauge::Start() { gauge.Take(gameObject); }

void WorldNitroGauge::Update() {
    if (TheManager::carObject && !nitro_look::IsSetUp())
        nitro_look::SetUp(scene(), TheManager::carObject, TheManager::carCamera);
    if (const VehicleController* c = TheManager::carController) gauge.Show(*c, TheManager::maxNosTank);
}

}  // namespace nl
