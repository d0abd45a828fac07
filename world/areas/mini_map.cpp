/*
 * Drives the HUD's minimap and the pause screen's whole map from the car's position. Both turn
 * world points into picture coordinates with MapUv and hand a uv window to the cursor code: the
 * minimap a small one round the car, the panel the full 0..1.
 */
#include "world/areas/mini_map.h"

#include <string>

#include "engine/component_registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "hub/the_manager.h"
#include "world/areas/map_cursors.h"
#include "world/areas/shop_icons.h"
#include "world/challenges/challenge_runner.h"
#include "world/map/world_map.h"
#include "world/world_hub.h"

namespace nl {

void MiniMap::Configure(const ComponentData& d) { d.Read("viewMetres", viewMetres); }

// Not clamped: a point beyond the bounds gives values outside 0..1, which callers use to tell that
// it is off the picture. Bounds from -1000 to 3000 put x = 0 at 0.25.
Vec2 MiniMap::MapUv(const Vec3& p) {
    const MapRect b = WorldMap::Get().bounds;
    return {(p.x - b.x0) / (b.x1 - b.x0), (p.z - b.z0) / (b.z1 - b.z0)};
}

void MiniMap::LateUpdate() {
    if (!TheManager::carObject) return;
    uvCentre = MapUv(TheManager::carObject->transform.position());
    const MapRect b = WorldMap::Get().bounds;
    // Half the window as a share of the map's width, used for v as well. 600 metres on a map 6000
    // wide give 0.05.
    const float half = viewMetres / (b.x1 - b.x0) / 2;
    const Vec2 lo{uvCentre.x - half, uvCentre.y - half}, hi{uvCentre.x + half, uvCentre.y + half};
    // Picture, course and cursors all take the same lo and hi; a different window for one would
    // shift it against the roads.
    if (SceneObject* view = gameObject->FindChild("MapView"))
        if (auto* tex = view->GetComponent<UiTexture>()) tex->uvMin = lo, tex->uvMax = hi;
    auto* rect = gameObject->GetComponent<UiRect>();
    const Vec2 size = rect ? rect->size : Vec2{200, 200};
    course_.Draw(gameObject->FindChild("Course"), scene().FindComponent<ChallengeRunner>(), lo, hi, size);
    map_cursors::Place(gameObject->FindChild("Starters"), false, lo, hi, size);
    shop_cursors::Place(gameObject->FindChild("Shops"), false, lo, hi, size);
}

void WorldMapPanel::LateUpdate() {
    auto* rect = gameObject->GetComponent<UiRect>();
    const Vec2 size = rect ? rect->size : Vec2{440, 440};
    if (SceneObject* car = gameObject->FindChild("MapCar"); car && TheManager::carObject) {
        const Vec2 uv = MiniMap::MapUv(TheManager::carObject->transform.position());
        car->transform.SetLocalPosition({(uv.x - 0.5f) * size.x, (uv.y - 0.5f) * size.y, 0});
    }
    SceneObject *starters = gameObject->FindChild("Cursors"), *shops = gameObject->FindChild("Shops");
    map_cursors::Place(starters, true, {0, 0}, {1, 1}, size);
    // Both sets must be placed before Spread, which takes them together so that a shop and a
    // starter also move apart.
    shop_cursors::Place(shops, true, {0, 0}, {1, 1}, size);
    // The whole map is small on a phone: a finger must reach every cursor.
    map_cursors::Spread({starters, shops}, size);
}

}  // namespace nl
